#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx30 {

// This process's number, for seeds that must differ between processes.
uint32_t ProcessNumber();

// The folder of the running executable, with "/" between names on every
// system ("C:/Program Files/VX-30"); empty when the system cannot tell.
std::string ExecutableFolder();

// The arguments after the program's name, as UTF-8. POSIX systems hand them
// over as they are; Windows gives main() the ANSI code page's bytes, so they
// are taken again from the UTF-16 command line.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

} // namespace vx30

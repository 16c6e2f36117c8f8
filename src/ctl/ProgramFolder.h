#pragma once

#include <string>

namespace vx30::ctl {

// The folder that holds the running executable (where the program keeps its
// Record folder and finds its language file). Falls back to the folder of
// argv0, then to ".", when the system cannot tell.
std::string ProgramFolder(const char* argv0);

// path's folder: everything before the last "/", "/" for a file at the
// root, "." for a bare name.
std::string FolderOf(const std::string& path);

} // namespace vx30::ctl

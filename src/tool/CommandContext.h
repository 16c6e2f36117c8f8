#pragma once

#include "tool/CommandLine.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace vx30::tool {

// What every command runs with.
struct CommandContext {
    std::string ProgramFolder; // the executable's folder
    std::FILE* Out = stdout;
    std::FILE* Err = stderr;
};

// "vx30ctl: message" as one line on stderr. The message may quote a bar code
// or a file name: control characters in it are replaced (PrintableText).
void Complain(const CommandContext& context, const std::string& message);

// Complains about the command line with a pointer to --help, cleaned as
// above; returns ExitUsage.
int UsageError(const CommandContext& context, const std::string& command,
               const std::string& message);

// Writes all of text; false (errno set) when the stream refuses it.
bool WriteAll(std::FILE* stream, const std::string& text);

// Complains that standard output refused a write, with the system's reason;
// quiet for EPIPE: a reader that went away (`| head`) needs no line.
void ComplainOutputFailed(const CommandContext& context, int errorNumber);

// Writes text to standard output; when it is refused (a full disk, a closed
// pipe), complains as above and gives false: the caller exits with 1, since
// output that was lost is no success.
bool WriteOutput(const CommandContext& context, const std::string& text);

// The serial link as the command line gives it.
struct LinkOptions {
    std::string PortPath;
    uint8_t SlaveAddress = 6;
};

// --port PATH (required) and --slave N (1..254, default 6).
bool ReadLinkOptions(const ParsedArguments& arguments, LinkOptions& options, std::string& error);

} // namespace vx30::tool

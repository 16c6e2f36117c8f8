#pragma once

namespace vx30::tool {

// What vx30ctl tells the shell.
constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;    // anything not covered below: files, folders, bad input data
constexpr int ExitUsage = 2;      // the command line is wrong
constexpr int ExitLinkFailed = 3; // the port or the controller failed, or a transfer ended red
// params diff, where 1 says the parameters differ: a snapshot that cannot
// be read or used, or output that could not be written.
constexpr int ExitUnusableInput = 4;

} // namespace vx30::tool

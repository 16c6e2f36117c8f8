#pragma once

namespace vx30::ctl {

// What vx30ctl tells the shell.
constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;    // anything not covered below: files, folders, bad input data
constexpr int ExitUsage = 2;      // the command line is wrong
constexpr int ExitLinkFailed = 3; // the port or the controller failed, or a transfer ended red

} // namespace vx30::ctl

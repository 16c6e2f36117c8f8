#pragma once

#include "ctl/CommandContext.h"

#include <string>
#include <vector>

namespace vx30::ctl {

// The subcommands; each takes the arguments after its name and returns the
// exit status (ExitCodes.h).
int RunPorts(const std::vector<std::string>& arguments, const CommandContext& context);
int RunMonitor(const std::vector<std::string>& arguments, const CommandContext& context);
int RunLog(const std::vector<std::string>& arguments, const CommandContext& context);
int RunPicture(const std::vector<std::string>& arguments, const CommandContext& context);
int RunParams(const std::vector<std::string>& arguments, const CommandContext& context);
int RunExport(const std::vector<std::string>& arguments, const CommandContext& context);
int RunFrame(const std::vector<std::string>& arguments, const CommandContext& context);

// vx30ctl with its arguments (argv without the program name).
int RunVx30ctl(const std::vector<std::string>& arguments, const CommandContext& context);

} // namespace vx30::ctl

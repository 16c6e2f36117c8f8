#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vx30 {

// One subcommand of vx30-render: its word, a line for the overview and the
// function that runs it on the arguments after the word.
struct RenderCommand {
    const char* Name;
    const char* Summary;
    int (*Run)(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
};

const std::vector<RenderCommand>& RenderCommands();

// Dispatches on the first argument; returns the exit code.
int RunRenderCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err);

} // namespace vx30

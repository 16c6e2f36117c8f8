#include "ctl/Commands.h"

#include "ctl/UsageTexts.h"
#include "tool/ExitCodes.h"
#include "views/TypedFrame.h"

namespace vx30::ctl {

using namespace tool;

namespace {

int RunFrame(const ParsedArguments& arguments, const CommandContext& context) {
    if (arguments.Positional.size() != 1) {
        return UsageError(context, "frame", "give the frame as one hexadecimal text");
    }
    const TypedFrame frame = BuildTypedFrame(arguments.Positional[0]);
    if (!frame.Accepted) {
        return UsageError(context, "frame", frame.MemoLine);
    }
    // The console sends the CRC of nothing when asked; from a command line an
    // empty text is a mistake (an unset shell variable), not a frame.
    if (frame.Frame.Length <= 2) {
        return UsageError(context, "frame", "give at least one byte as two hexadecimal digits");
    }
    // The console's memo line: every byte as two digits and a blank.
    std::string line = frame.MemoLine;
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    line += '\n';
    return WriteOutput(context, line) ? ExitSuccess : ExitFailure;
}

} // namespace

Command FrameCommand() {
    return {"frame", FrameUsage, {}, RunFrame};
}

} // namespace vx30::ctl

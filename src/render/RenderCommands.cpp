#include "render/RenderCommands.h"

#include "render/CurveCommand.h"
#include "render/GaugeCommand.h"
#include "render/MeterCommand.h"
#include "render/RenderOutput.h"
#include "render/ReportCommand.h"
#include "render/SampleDayCommand.h"

#include <ostream>

namespace vx30 {

namespace {

void WriteOverview(std::ostream& stream) {
    stream << "usage: vx30-render COMMAND [options]   (COMMAND --help for its options)\n"
              "commands:\n";
    for (const RenderCommand& command : RenderCommands()) {
        stream << "  " << command.Name << "  " << command.Summary << "\n";
    }
}

} // namespace

// A new command is a file of its own, XCommand.h/.cpp, in the shape of the
// others: its options and their readers (RenderCommandLine.h) in ParseX,
// the work on parsed options, and RunX, which parses, works and reports
// (RenderOutput.h); then a row here.
const std::vector<RenderCommand>& RenderCommands() {
    static const std::vector<RenderCommand> commands = {
        {"gauge", "one gauge with a value, as a PNG", RunGaugeCommand},
        {"meter", "the whole meter page fed from given table entries, as a PNG", RunMeterCommand},
        {"curve", "the curve graph of one item from a day file, as a PNG", RunCurveCommand},
        {"sample-day", "a day file of plausible engine history with gaps", RunSampleDayCommand},
        {"report", "the service report of a connected controller, as a PDF", RunReportCommand},
    };
    return commands;
}

int RunRenderCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
    if (arguments.empty()) {
        WriteOverview(err);
        return RenderExitUsage;
    }
    if (arguments[0] == "-h" || arguments[0] == "--help") {
        WriteOverview(out);
        return RenderExitOk;
    }
    for (const RenderCommand& command : RenderCommands()) {
        if (arguments[0] == command.Name) {
            return command.Run({arguments.begin() + 1, arguments.end()}, out, err);
        }
    }
    err << "vx30-render: unknown command '" << arguments[0] << "'\n";
    WriteOverview(err);
    return RenderExitUsage;
}

} // namespace vx30

#include "render/SampleDayCommand.h"

#include "history/RecordFile.h"
#include "render/RenderCommandLine.h"
#include "render/RenderOptionValues.h"
#include "render/RenderOutput.h"
#include "render/SampleDay.h"

#include <memory>

namespace vx30 {

namespace {

std::string ReadSeed(const std::string& value, SampleDayOptions& options) {
    const auto number = ParseWholeNumber(value, 0, UINT32_MAX);
    if (!number) {
        return "--seed wants a whole number from 0 to 4294967295, not '" + value + "'";
    }
    options.Seed = static_cast<uint32_t>(*number);
    return {};
}

} // namespace

const char* SampleDayCommandUsage() {
    return "usage: vx30-render sample-day -o day.rec [--seed N]\n"
           "Writes a day file of made-up but plausible generator-set history with gaps:\n"
           "link up 07:50-12:20, 13:05-17:45 and 19:00-19:30, engine running 08:00-11:40,\n"
           "13:10-15:02 and 15:06-17:20. The same seed (default 1) gives the same file.\n";
}

std::string ParseSampleDayOptions(const std::vector<std::string>& arguments,
                                  SampleDayOptions& options, bool& helpAsked) {
    static const std::vector<OptionReader<SampleDayOptions>> readers = {
        OutputOption<SampleDayOptions>(),
        {{"--seed", false}, false, ReadSeed},
    };
    return ReadCommandLine(arguments, readers, options, helpAsked);
}

int RunSampleDayCommand(const std::vector<std::string>& arguments, std::ostream& out,
                        std::ostream& err) {
    SampleDayOptions options;
    bool helpAsked = false;
    const std::string error = ParseSampleDayOptions(arguments, options, helpAsked);
    if (const std::optional<int> exit =
            EndAfterOptions("sample-day", error, helpAsked, SampleDayCommandUsage(), out, err)) {
        return *exit;
    }
    // A day record is over a megabyte: not for the stack.
    auto record = std::make_unique<CurveRecord>();
    MakeSampleDay(*record, options.Seed);
    std::string writeError;
    if (!SaveRecordFile(options.Output, *record, &writeError)) {
        return ReportFailure("sample-day", "cannot write " + options.Output + ": " + writeError,
                             err);
    }
    return RenderExitOk;
}

} // namespace vx30

#include "ctl/Commands.h"

#include "ctl/EventFilterOptions.h"
#include "ctl/EventListing.h"
#include "ctl/ToolEventStore.h"
#include "ctl/UsageTexts.h"
#include "events/EventTime.h"
#include "tool/ExitCodes.h"
#include "tool/LanguageChoice.h"

#include <chrono>
#include <optional>
#include <sys/stat.h>

namespace vx30::ctl {

using namespace tool;

namespace {

struct EventsOptions {
    std::string StorePath;
    EventQuery Query;
    EventFormat Format = EventFormat::Text;
    LanguageChoice Language;
};

// The exit status when the command line is wrong.
std::optional<int> ReadEventsOptions(const ParsedArguments& arguments,
                                     const CommandContext& context, EventsOptions& options) {
    if (!arguments.Positional.empty()) {
        return UsageError(context, "events", "unexpected argument " + arguments.Positional[0]);
    }
    std::string error;
    if (!ReadEventStorePath(arguments, context.ProgramFolder, options.StorePath, error) ||
        !ReadEventQuery(arguments, CurrentEventTime().UtcMilliseconds, options.Query, error)) {
        return UsageError(context, "events", error);
    }
    const std::string format = arguments.Value("--format").value_or("text");
    if (format == "csv") {
        options.Format = EventFormat::Csv;
    } else if (format == "json") {
        options.Format = EventFormat::Json;
    } else if (format != "text") {
        return UsageError(context, "events", "--format is text, csv or json");
    }
    return ReadCommandLanguage(arguments, context, "events", options.Language);
}

// Lines go out in pieces of about this size: one write a line would cost
// more than the reading, one write in all would hold the whole listing.
constexpr size_t OutputPieceSize = 16 * 1024;
constexpr std::chrono::milliseconds OutputPieceTime{200};

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

int RunEvents(const ParsedArguments& arguments, const CommandContext& context) {
    EventsOptions options;
    if (const std::optional<int> exit = ReadEventsOptions(arguments, context, options)) {
        return *exit;
    }
    // Reading makes no store: a mistyped --events would otherwise leave an
    // empty one behind and list nothing as if all were well.
    if (!Exists(options.StorePath)) {
        Complain(context, "there is no event history " + options.StorePath);
        return ExitFailure;
    }
    EventStore store;
    const StoreOpenResult opened = store.Open(options.StorePath);
    if (!opened.Recording()) {
        Complain(context,
                 "cannot read the event history " + options.StorePath + ": " + opened.Error);
        return ExitFailure;
    }
    if (opened.Outcome == StoreOpenOutcome::SetAside) {
        // What it held is in the set-aside file, not in the new one.
        Complain(context, "the event history " + options.StorePath + " was damaged (" +
                              opened.Error + "); it was set aside as " + opened.SetAsidePath +
                              " and a new one begun");
        return ExitFailure;
    }
    ItemTextGrid itemTexts;
    FillItemGridTexts(options.Language, itemTexts);
    // Each line goes out as its event is read: the first at once, and
    // memory stays flat however many the history holds. A reader that goes
    // away (`| head`) ends the reading.
    bool written = options.Format != EventFormat::Csv || WriteOutput(context, EventCsvHeader());
    std::string out;
    auto lastFlush = std::chrono::steady_clock::now();
    bool first = true;
    const auto flush = [&] {
        written = written && WriteOutput(context, out);
        out.clear();
        lastFlush = std::chrono::steady_clock::now();
        return written;
    };
    const StoreStatus read =
        !written ? StoreStatus{} : store.QueryEach(options.Query, [&](const Event& event) {
            out += EventLine(event, options.Format, itemTexts, options.Language.LanguageIndex);
            // A filter that lets few events through still shows
            // each soon after it is found.
            const bool due = first || out.size() >= OutputPieceSize ||
                             std::chrono::steady_clock::now() - lastFlush >= OutputPieceTime;
            first = false;
            return !due || flush();
        });
    if (written) {
        flush();
    }
    if (!read.SetAsidePath.empty()) {
        Complain(context, "the event history " + options.StorePath + " was damaged (" + read.Error +
                              "); it was set aside as " + read.SetAsidePath +
                              " and a new one begun");
        return ExitFailure;
    }
    if (!read.Ok) {
        Complain(context, "cannot read the event history " + options.StorePath + ": " + read.Error);
        return ExitFailure;
    }
    return written ? ExitSuccess : ExitFailure;
}

} // namespace

Command EventsCommand() {
    return {"events",
            EventsUsage,
            {{"--events", true},
             {"--since", true},
             {"--until", true},
             {"--kind", true},
             {"--bar-code", true},
             {"--format", true},
             {"--language", true},
             {"--lang", true}},
            RunEvents};
}

} // namespace vx30::ctl

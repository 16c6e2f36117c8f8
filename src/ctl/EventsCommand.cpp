#include "ctl/Commands.h"

#include "ctl/EventFilterOptions.h"
#include "ctl/EventListing.h"
#include "ctl/ToolEventStore.h"
#include "ctl/UsageTexts.h"
#include "events/EventTime.h"
#include "tool/ExitCodes.h"
#include "tool/LanguageChoice.h"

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
    std::vector<Event> events;
    const StoreStatus read = store.Query(options.Query, events);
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
    ItemTextGrid itemTexts;
    FillItemGridTexts(options.Language, itemTexts);
    std::string out = options.Format == EventFormat::Csv ? EventCsvHeader() : std::string();
    for (const Event& event : events) {
        out += EventLine(event, options.Format, itemTexts, options.Language.LanguageIndex);
    }
    return WriteOutput(context, out) ? ExitSuccess : ExitFailure;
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

#include "ctl/Commands.h"

#include "ctl/LinkStart.h"
#include "ctl/ToolEventStore.h"
#include "ctl/UsageTexts.h"
#include "history/DayFileName.h"
#include "tool/DateTimeText.h"
#include "tool/ExitCodes.h"
#include "tool/LanguageChoice.h"
#include "tool/TickLoop.h"
#include "tool/ToolEvents.h"
#include "tool/UnattendedLog.h"
#include "views/PrintableText.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace vx30::ctl {

using namespace tool;

namespace {

struct LogOptions {
    LinkOptions Link;
    std::string Folder; // holds the Record folder
    std::string EventsPath;
    LanguageChoice Language;
};

// The exit status when the command line is wrong.
std::optional<int> ReadLogOptions(const ParsedArguments& arguments, const CommandContext& context,
                                  LogOptions& options) {
    if (!arguments.Positional.empty()) {
        return UsageError(context, "log", "unexpected argument " + arguments.Positional[0]);
    }
    std::string error;
    if (!ReadLinkOptions(arguments, options.Link, error)) {
        return UsageError(context, "log", error);
    }
    options.Folder = arguments.Value("--dir").value_or(context.ProgramFolder);
    if (options.Folder.empty()) {
        return UsageError(context, "log", "--dir needs a folder");
    }
    // The history lives beside the day files it goes with.
    if (!ReadEventStorePath(arguments, options.Folder, options.EventsPath, error)) {
        return UsageError(context, "log", error);
    }
    // The item names, to name an item the controller leaves out.
    return ReadCommandLanguage(arguments, context, "log", options.Language);
}

// A line for a person on stderr, after the time. It may name the
// controller's bar code: one clean line each.
void Note(const LinkSession& session, const CommandContext& context, const std::string& line) {
    std::fprintf(context.Err, "%s %s\n", DateTimeText(session.TimeSource().Now(), ' ').c_str(),
                 PrintableText(line).c_str());
    std::fflush(context.Err);
}

// The link's tick every 10 ms and the recorder's every 500 ms, until a
// stop signal.
void RunTicks(UnattendedLog& log) {
    using SteadyClock = std::chrono::steady_clock;
    auto nextRecordTick = SteadyClock::now() + std::chrono::milliseconds(RecordPeriodMs);
    RunPeriods(
        [&] {
            log.LinkTick();
            const auto now = SteadyClock::now();
            if (now >= nextRecordTick) {
                log.RecordTick();
                nextRecordTick += std::chrono::milliseconds(RecordPeriodMs);
                if (nextRecordTick < now) {
                    nextRecordTick = now + std::chrono::milliseconds(RecordPeriodMs);
                }
            }
            return false;
        },
        -1);
}

// How the log ended: the port would not open, or it ran until stopped.
struct LogOutcome {
    bool PortOpened = false;
    std::string PortError; // why not
    int32_t RecordedSeconds = 0;
    bool Saved = false;
    bool OnlyUnreadableDayFiles = false;
};

LogOutcome RecordUntilStopped(LinkSession& session, ToolEvents& events, const LogOptions& options,
                              const CommandContext& context) {
    LogOutcome outcome;
    outcome.PortOpened = session.OpenPort(options.Link.PortPath, outcome.PortError);
    if (!outcome.PortOpened) {
        return outcome;
    }
    SessionPortReopener reopener(session, options.Link.PortPath);
    UnattendedLog log(session, events, reopener,
                      [&](const std::string& line) { Note(session, context, line); });
    log.Start();
    RunTicks(log);
    outcome.RecordedSeconds = log.RecordedSeconds();
    outcome.Saved = log.Stop();
    outcome.OnlyUnreadableDayFiles = log.OnlyUnreadableDayFiles();
    return outcome;
}

int ReportLog(const LogOutcome& outcome, const LinkSession& session,
              const CommandContext& context) {
    const ProgramState& state = session.State();
    if (!outcome.PortOpened) {
        Complain(context, outcome.PortError);
        return ExitLinkFailed;
    }
    if (!outcome.Saved) {
        Complain(context, "the day file " + state.RecordFileName + " could not be saved (" +
                              state.SaveError + "); its last samples are lost");
        return ExitFailure;
    }
    if (outcome.OnlyUnreadableDayFiles) {
        Complain(context, "nothing was recorded: the day file " + state.RecordFileName +
                              " could not be read; it is left as it is");
        return ExitFailure;
    }
    if (!state.RecordFileName.empty()) {
        Note(session, context,
             "stopped; " + state.RecordFileName + " holds " +
                 std::to_string(outcome.RecordedSeconds) + " recorded seconds");
    } else {
        Note(session, context, "stopped before recording began");
    }
    return ExitSuccess;
}

int RunLog(const ParsedArguments& arguments, const CommandContext& context) {
    LogOptions options;
    if (const std::optional<int> exit = ReadLogOptions(arguments, context, options)) {
        return *exit;
    }
    // As the program does at start.
    if (!CreateRecordFolder(options.Folder)) {
        Complain(context, "cannot make the folder " + RecordFolderPath(options.Folder) + ": " +
                              std::strerror(errno));
        return ExitFailure;
    }
    LinkSession session(ToolSessionSetup(options.Folder));
    ToolEvents events(session);
    ToolEventHistory history(session, events, options.EventsPath, context);
    session.State().SlaveAddress = options.Link.SlaveAddress;
    FillItemGridTexts(options.Language, session.State().ItemTexts);
    const LogOutcome outcome = RecordUntilStopped(session, events, options, context);
    return history.Finish(ReportLog(outcome, session, context));
}

} // namespace

Command LogCommand() {
    return {"log",
            LogUsage,
            {{"--port", true}, {"--slave", true}, {"--dir", true}, {"--events", true}},
            RunLog};
}

} // namespace vx30::ctl

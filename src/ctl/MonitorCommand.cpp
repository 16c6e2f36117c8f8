#include "ctl/Commands.h"

#include "ctl/LinkStart.h"
#include "ctl/MonitorText.h"
#include "ctl/ToolEventStore.h"
#include "ctl/UsageTexts.h"
#include "link/LinkStates.h"
#include "platform/Console.h"
#include "session/LinkStopReason.h"
#include "tool/ExitCodes.h"
#include "tool/LanguageChoice.h"
#include "tool/MonitorJson.h"
#include "tool/OptionValues.h"
#include "tool/TickLoop.h"
#include "tool/ToolEvents.h"

#include <chrono>

namespace vx30::ctl {

using namespace tool;

namespace {

constexpr const char* ClearScreenAndHome = "\x1b[H\x1b[2J";

using SteadyClock = std::chrono::steady_clock;

int64_t MillisecondsLeft(SteadyClock::time_point start, double seconds) {
    if (seconds <= 0.0) {
        return -1;
    }
    const auto used =
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
    const auto limit = static_cast<int64_t>(seconds * 1000.0);
    return limit > used ? limit - used : 0;
}

struct MonitorOptions {
    LinkOptions Link;
    double Seconds = 0.0; // 0: until stopped
    bool Json = false;
    std::string EventsPath;
    LanguageChoice Language;
};

// The exit status when the command line is wrong.
std::optional<int> ReadMonitorOptions(const ParsedArguments& arguments,
                                      const CommandContext& context, MonitorOptions& options) {
    if (!arguments.Positional.empty()) {
        return UsageError(context, "monitor", "unexpected argument " + arguments.Positional[0]);
    }
    std::string error;
    if (!ReadLinkOptions(arguments, options.Link, error)) {
        return UsageError(context, "monitor", error);
    }
    if (const auto text = arguments.Value("--seconds");
        text && !ParseSeconds(*text, options.Seconds)) {
        return UsageError(context, "monitor", "--seconds takes a positive number of seconds");
    }
    const std::string format = arguments.Value("--format").value_or("text");
    if (format != "text" && format != "json") {
        return UsageError(context, "monitor", "--format is text or json");
    }
    options.Json = format == "json";
    if (!ReadEventStorePath(arguments, context.ProgramFolder, options.EventsPath, error)) {
        return UsageError(context, "monitor", error);
    }
    return ReadCommandLanguage(arguments, context, "monitor", options.Language);
}

// Shows one block a poll cycle: a JSON line, or the text block, redrawn in
// place on a terminal and one after the other elsewhere.
struct CycleOutput {
    bool Json = false;
    bool Terminal = false;
    int64_t BlocksShown = 0;
    std::string Block;
};

bool ShowCycle(CycleOutput& output, const ProgramState& state, const LocalDateTime& now,
               const CommandContext& context) {
    output.Block.clear();
    if (output.Json) {
        output.Block = MonitorJsonLine(state, now);
        output.Block += '\n';
    } else {
        if (output.Terminal) {
            output.Block += ClearScreenAndHome;
        } else if (output.BlocksShown > 0) {
            output.Block += '\n';
        }
        AppendMonitorText(output.Block, state, now);
    }
    ++output.BlocksShown;
    return WriteOutput(context, output.Block);
}

// How the watch ended.
struct MonitorOutcome {
    LinkStartEnd Start = LinkStartEnd::Polling;
    LoopEnd End = LoopEnd::Done;
    std::string Failure; // the link's, read before the disconnect
    bool PortLost = false;
    std::string PortLoss;
    bool OutputFailed = false;
    int64_t BlocksShown = 0;
};

// Connects and shows every poll cycle that has been read in full, until the
// time is up, a stop signal comes, the link fails or the output is refused.
MonitorOutcome WatchCycles(LinkSession& session, const MonitorOptions& options,
                           SteadyClock::time_point start, const CommandContext& context) {
    MonitorOutcome outcome;
    outcome.Start =
        StartLink(session, options.Link, context, MillisecondsLeft(start, options.Seconds));
    if (outcome.Start != LinkStartEnd::Polling) {
        return outcome;
    }
    const ProgramState& state = session.State();
    CycleOutput output;
    output.Json = options.Json;
    output.Terminal = !options.Json && IsTerminal(context.Out);
    int32_t cycleStart = state.CycleStartTime;
    outcome.End = RunPeriods(
        [&] {
            session.TickLink();
            if (session.PortLost()) {
                return true;
            }
            if (state.CommunicationState != LinkState::Polling) {
                return LinkGaveUp(state.CommunicationState);
            }
            if (state.CycleStartTime == cycleStart) {
                return false;
            }
            // A new cycle began: the one before it has been read in full.
            cycleStart = state.CycleStartTime;
            outcome.OutputFailed = !ShowCycle(output, state, session.TimeSource().Now(), context);
            return outcome.OutputFailed;
        },
        MillisecondsLeft(start, options.Seconds));
    outcome.BlocksShown = output.BlocksShown;
    outcome.Failure = LinkStopReason(state);
    outcome.PortLost = session.PortLost();
    EndLink(session);
    outcome.PortLoss = session.PortLossText();
    return outcome;
}

int ReportMonitor(const MonitorOutcome& outcome, const MonitorOptions& options,
                  const CommandContext& context) {
    // StartLink has told what went wrong.
    if (outcome.Start != LinkStartEnd::Polling) {
        return outcome.Start == LinkStartEnd::Stopped ? ExitSuccess : ExitLinkFailed;
    }
    if (outcome.OutputFailed) {
        return ExitFailure;
    }
    if (outcome.PortLost) {
        Complain(context, outcome.PortLoss);
        return ExitLinkFailed;
    }
    if (outcome.End == LoopEnd::Done) {
        Complain(context, options.Link.PortPath + ": " + outcome.Failure);
        return ExitLinkFailed;
    }
    if (outcome.End == LoopEnd::TimedOut && outcome.BlocksShown == 0) {
        Complain(context, options.Link.PortPath + ": no poll cycle completed in the time given");
        return ExitLinkFailed;
    }
    return ExitSuccess;
}

int RunMonitor(const ParsedArguments& arguments, const CommandContext& context) {
    const auto start = SteadyClock::now();
    MonitorOptions options;
    if (const std::optional<int> exit = ReadMonitorOptions(arguments, context, options)) {
        return *exit;
    }
    LinkSession session(ToolSessionSetup(context.ProgramFolder));
    ToolEvents events(session);
    ToolEventHistory history(session, events, options.EventsPath, context);
    session.State().LanguageIndex = options.Language.LanguageIndex;
    FillItemGridTexts(options.Language, session.State().ItemTexts);
    return history.Finish(
        ReportMonitor(WatchCycles(session, options, start, context), options, context));
}

} // namespace

Command MonitorCommand() {
    return {"monitor",
            MonitorUsage,
            {{"--port", true},
             {"--slave", true},
             {"--seconds", true},
             {"--format", true},
             {"--events", true},
             {"--language", true},
             {"--lang", true}},
            RunMonitor};
}

} // namespace vx30::ctl

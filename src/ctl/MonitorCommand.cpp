#include "ctl/Commands.h"

#include "ctl/ExitCodes.h"
#include "ctl/LanguageChoice.h"
#include "ctl/LinkFailure.h"
#include "ctl/LinkStart.h"
#include "ctl/MonitorJson.h"
#include "ctl/MonitorText.h"
#include "ctl/TickLoop.h"
#include "ctl/ToolEvents.h"
#include "ctl/UsageTexts.h"
#include "link/LinkStates.h"
#include "platform/Console.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace vx30::ctl {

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

} // namespace

int RunMonitor(const std::vector<std::string>& arguments, const CommandContext& context) {
    const auto start = SteadyClock::now();
    ParsedArguments parsed;
    std::string error;
    if (!ParseArguments(arguments,
                        {{"--port", true},
                         {"--slave", true},
                         {"--seconds", true},
                         {"--format", true},
                         {"--language", true},
                         {"--lang", true}},
                        parsed, error)) {
        return UsageError(context, "monitor", error);
    }
    if (parsed.Help) {
        return WriteOutput(context, MonitorUsage) ? ExitSuccess : ExitFailure;
    }
    if (!parsed.Positional.empty()) {
        return UsageError(context, "monitor", "unexpected argument " + parsed.Positional[0]);
    }
    LinkOptions link;
    if (!ReadLinkOptions(parsed, link, error)) {
        return UsageError(context, "monitor", error);
    }
    double seconds = 0.0;
    if (const auto text = parsed.Value("--seconds"); text && !ParseSeconds(*text, seconds)) {
        return UsageError(context, "monitor", "--seconds takes a positive number of seconds");
    }
    const std::string format = parsed.Value("--format").value_or("text");
    if (format != "text" && format != "json") {
        return UsageError(context, "monitor", "--format is text or json");
    }
    LanguageChoice language;
    if (const std::optional<int> exit = ReadCommandLanguage(parsed, context, "monitor", language)) {
        return *exit;
    }

    LinkSession session({context.ProgramFolder});
    ToolEvents events(session);
    ProgramState& state = session.State();
    state.LanguageIndex = language.LanguageIndex;
    FillItemGridTexts(language, state.ItemTexts);

    switch (StartLink(session, link, context, MillisecondsLeft(start, seconds))) {
    case LinkStartEnd::Polling:
        break;
    case LinkStartEnd::Stopped:
        return ExitSuccess;
    default:
        return ExitLinkFailed;
    }

    const bool json = format == "json";
    const bool terminal = !json && IsTerminal(context.Out);
    std::string block;
    int32_t cycleStart = state.CycleStartTime;
    int64_t blocksShown = 0;
    bool outputFailed = false;
    const LoopEnd end = RunPeriods(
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
            block.clear();
            const LocalDateTime now = session.TimeSource().Now();
            if (json) {
                AppendMonitorJson(block, state, now);
                block += '\n';
            } else {
                if (terminal) {
                    block += ClearScreenAndHome;
                } else if (blocksShown > 0) {
                    block += '\n';
                }
                AppendMonitorText(block, state, now);
            }
            ++blocksShown;
            if (!WriteOutput(context, block)) {
                outputFailed = true;
                return true;
            }
            return false;
        },
        MillisecondsLeft(start, seconds));

    // The link's failure is read where it stands, before the disconnect.
    const std::string failure = LinkFailureText(state);
    const bool portLost = session.PortLost();
    EndLink(session);
    if (outputFailed) {
        return ExitFailure;
    }
    if (portLost) {
        Complain(context, session.PortLossText());
        return ExitLinkFailed;
    }
    if (end == LoopEnd::Done) {
        Complain(context, link.PortPath + ": " + failure);
        return ExitLinkFailed;
    }
    if (end == LoopEnd::TimedOut && blocksShown == 0) {
        Complain(context, link.PortPath + ": no poll cycle completed in the time given");
        return ExitLinkFailed;
    }
    return ExitSuccess;
}

} // namespace vx30::ctl

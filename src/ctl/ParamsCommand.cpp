#include "ctl/Commands.h"

#include "ctl/ExitCodes.h"
#include "ctl/JsonText.h"
#include "ctl/LanguageChoice.h"
#include "ctl/LinkFailure.h"
#include "ctl/LinkStart.h"
#include "ctl/ParameterAssignments.h"
#include "ctl/ParameterTable.h"
#include "ctl/StopSignal.h"
#include "ctl/TextWidth.h"
#include "ctl/TickLoop.h"
#include "ctl/ToolEvents.h"
#include "ctl/UsageTexts.h"
#include "link/LinkStates.h"
#include "link/ParameterTransfer.h"
#include "link/ParameterUnits.h"
#include "views/PrintableText.h"

#include <optional>

namespace vx30::ctl {

namespace {

// Longest an Up Load may take: each of its four steps gives up after three
// tries of a second, and a controller that never confirms leaving its test
// mode would keep the link in the write for ever.
constexpr int64_t WriteLimitMs = 30000;
// After a stop signal during a write: time to leave the test mode.
constexpr int64_t LeaveTestModeGraceMs = 5000;

std::string MeaningText(const ParameterMeaning& meaning, int32_t value) {
    std::string text = ParameterValueText(meaning, value);
    const bool plainNumber = text == std::to_string(value);
    if (meaning.Unit[0] != '\0') {
        text += ' ';
        text += meaning.Unit;
    } else if (plainNumber) {
        text.clear();
    }
    return text;
}

void AppendParameterLine(std::string& out, const ProgramState& state, int32_t id,
                         const LanguageChoice& language) {
    const ParameterMeaning& meaning = MeaningOf(id);
    const int32_t value = state.ParameterList[id - 1].value;
    AppendRightAligned(out, std::to_string(id), 3);
    out += "  ";
    AppendPadded(out, PrintableText(ParameterName(meaning, language)), 30);
    AppendRightAligned(out, std::to_string(value), 11);
    const std::string text = PrintableText(MeaningText(meaning, value));
    if (!text.empty()) {
        out += "  ";
        out += text;
    }
    out += '\n';
}

std::string ParametersText(const ProgramState& state, const LanguageChoice& language) {
    std::string out = "VX-30  firmware " + PrintableText(state.Identity.FirmwareVersion) +
                      "  bar code " + PrintableText(state.Identity.BarcodeNo) + "  address " +
                      PrintableText(state.Identity.DeviceAddress) + "\n";
    out += " ID  ";
    AppendPadded(out, "Name", 30);
    AppendRightAligned(out, "Value", 11);
    out += "  Meaning\n";
    for (int32_t id = 1; id <= ParameterCount; ++id) {
        AppendParameterLine(out, state, id, language);
    }
    return out;
}

std::string ParametersJson(const ProgramState& state, const LanguageChoice& language) {
    std::string out = "{\"identity\":{\"firmware\":";
    AppendJsonString(out, state.Identity.FirmwareVersion);
    out += ",\"barcode\":";
    AppendJsonString(out, state.Identity.BarcodeNo);
    out += ",\"address\":";
    AppendJsonString(out, state.Identity.DeviceAddress);
    out += "},\"parameters\":[";
    for (int32_t id = 1; id <= ParameterCount; ++id) {
        const ParameterMeaning& meaning = MeaningOf(id);
        const int32_t value = state.ParameterList[id - 1].value;
        out += id == 1 ? "{\"id\":" : ",{\"id\":";
        out += std::to_string(id);
        out += ",\"name\":";
        AppendJsonString(out, ParameterName(meaning, language));
        out += ",\"value\":";
        out += std::to_string(value);
        out += ",\"text\":";
        AppendJsonString(out, ParameterValueText(meaning, value));
        out += ",\"unit\":";
        AppendJsonString(out, meaning.Unit);
        out += ",\"writable\":";
        out += meaning.Writable ? "true" : "false";
        out += '}';
    }
    out += "]}\n";
    return out;
}

// Connects and waits until the link polls; the exit code when it never got
// there.
std::optional<int> ConnectForParameters(LinkSession& session, const LinkOptions& link,
                                        const CommandContext& context) {
    switch (StartLink(session, link, context)) {
    case LinkStartEnd::Polling:
        break;
    case LinkStartEnd::Stopped:
        Complain(context, "stopped");
        return ExitFailure;
    default:
        return ExitLinkFailed;
    }
    return std::nullopt;
}

int ReadParameters(LinkSession& session, const LinkOptions& link, const std::string& format,
                   const LanguageChoice& language, const CommandContext& context) {
    if (const std::optional<int> exit = ConnectForParameters(session, link, context)) {
        return *exit;
    }
    // Polling is only reached once all 32 parameters have come.
    EndLink(session);
    const ProgramState& state = session.State();
    const std::string out =
        format == "json" ? ParametersJson(state, language) : ParametersText(state, language);
    return WriteOutput(context, out) ? ExitSuccess : ExitFailure;
}

int WriteParameters(LinkSession& session, const LinkOptions& link,
                    const std::vector<ParameterAssignment>& assignments,
                    const LanguageChoice& language, const CommandContext& context) {
    if (const std::optional<int> exit = ConnectForParameters(session, link, context)) {
        return *exit;
    }
    ProgramState& state = session.State();
    // The window's controls hold what the controller reported; the given
    // parameters change on top of that, so only they differ and go out.
    std::string startEngineHours;
    const ParameterUnits units{state.Settings, startEngineHours, "."};
    ParametersToUnits(units, state);
    for (const ParameterAssignment& assignment : assignments) {
        Parameter_to_Unit(units, assignment.Id - 1, assignment.Value);
    }
    if (!session.StartParameterWrite()) {
        EndLink(session);
        Complain(context, "the link would not take the parameter write");
        return ExitFailure;
    }
    ParameterWatch watch;
    const auto period = [&] {
        session.TickLink();
        watch = UpLoadWatch(state);
        return watch.StopWatching || session.PortLost();
    };
    LoopEnd end = RunPeriods(period, WriteLimitMs);
    if (end == LoopEnd::Stopped && !session.PortLost()) {
        // Leaving now could leave the controller in its test mode: let the
        // write run to its end for a moment longer, unless asked again.
        ClearStopRequest();
        end = RunPeriods(period, LeaveTestModeGraceMs);
        if (end != LoopEnd::Done) {
            EndLink(session);
            Complain(context, "stopped during the write; the controller may still be in test mode");
            return ExitLinkFailed;
        }
    }
    // The link's failure is read where it stands, before the disconnect.
    const bool gaveUp = LinkGaveUp(state.CommunicationState);
    const std::string failure = LinkFailureText(state);
    EndLink(session);
    if (session.PortLost()) {
        // Nothing more can reach the controller, so waiting out the write
        // would only delay the news.
        Complain(context, session.PortLossText() +
                              "; the write did not finish (the controller may still be in test "
                              "mode)");
        return ExitLinkFailed;
    }
    if (end == LoopEnd::TimedOut) {
        Complain(context, "the controller did not finish the write (it may still be in test mode)");
        return ExitLinkFailed;
    }
    if (gaveUp) {
        Complain(context, link.PortPath + ": " + failure);
        return ExitLinkFailed;
    }
    if (watch.Lamp != LampColour::Lime) {
        Complain(context, "the controller did not take the write");
        return ExitLinkFailed;
    }
    std::string out;
    for (const ParameterAssignment& assignment : assignments) {
        AppendParameterLine(out, state, assignment.Id, language);
    }
    const bool shown = WriteOutput(context, out);
    // A write that was acknowledged and read back can still show another
    // value; that is not what was asked for.
    for (const ParameterAssignment& assignment : assignments) {
        const int32_t now = state.ParameterList[assignment.Id - 1].value;
        if (now != assignment.Value) {
            Complain(context, "the controller holds " + std::to_string(now) + " for parameter " +
                                  std::to_string(assignment.Id) + ", not " +
                                  std::to_string(assignment.Value));
            return ExitLinkFailed;
        }
    }
    // The controller took the write, but whoever reads the output did not
    // get the values it holds now.
    return shown ? ExitSuccess : ExitFailure;
}

} // namespace

int RunParams(const ParsedArguments& parsed, const CommandContext& context) {
    std::string error;
    const std::vector<std::string>& words = parsed.Positional;
    if (words.empty() || (words[0] != "read" && words[0] != "write")) {
        return UsageError(context, "params", "say read or write");
    }
    const bool reading = words[0] == "read";
    std::vector<ParameterAssignment> assignments;
    if (reading && words.size() > 1) {
        return UsageError(context, "params", "unexpected argument " + words[1]);
    }
    if (!reading) {
        if (words.size() < 2) {
            return UsageError(context, "params", "write needs at least one ID=VALUE");
        }
        if (!ParseParameterAssignments({words.begin() + 1, words.end()}, assignments, error)) {
            return UsageError(context, "params", error);
        }
    }
    const std::string format = parsed.Value("--format").value_or("text");
    if (format != "text" && format != "json") {
        return UsageError(context, "params", "--format is text or json");
    }
    if (!reading && parsed.Has("--format")) {
        return UsageError(context, "params", "--format belongs to params read");
    }
    LinkOptions link;
    if (!ReadLinkOptions(parsed, link, error)) {
        return UsageError(context, "params", error);
    }
    LanguageChoice language;
    if (const std::optional<int> exit = ReadCommandLanguage(parsed, context, "params", language)) {
        return *exit;
    }
    LinkSession session({context.ProgramFolder});
    ToolEvents events(session);
    if (reading) {
        return ReadParameters(session, link, format, language, context);
    }
    return WriteParameters(session, link, assignments, language, context);
}

Command ParamsCommand() {
    return {"params",
            ParamsUsage,
            {{"--port", true},
             {"--slave", true},
             {"--format", true},
             {"--language", true},
             {"--lang", true}},
            RunParams};
}

} // namespace vx30::ctl

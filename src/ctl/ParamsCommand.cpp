#include "ctl/Commands.h"

#include "ctl/ExitCodes.h"
#include "ctl/LanguageChoice.h"
#include "ctl/LinkStart.h"
#include "ctl/ParameterAssignments.h"
#include "ctl/ParameterListing.h"
#include "ctl/ParameterWrite.h"
#include "ctl/ToolEvents.h"
#include "ctl/UsageTexts.h"

#include <optional>

namespace vx30::ctl {

namespace {

struct ParamsOptions {
    bool Reading = true;
    std::vector<ParameterAssignment> Assignments; // for a write
    bool Json = false;
    LinkOptions Link;
    LanguageChoice Language;
};

// read, or write and its ID=VALUE words.
bool ReadWords(const std::vector<std::string>& words, ParamsOptions& options, std::string& error) {
    if (words.empty() || (words[0] != "read" && words[0] != "write")) {
        error = "say read or write";
        return false;
    }
    options.Reading = words[0] == "read";
    if (options.Reading && words.size() > 1) {
        error = "unexpected argument " + words[1];
        return false;
    }
    if (!options.Reading && words.size() < 2) {
        error = "write needs at least one ID=VALUE";
        return false;
    }
    return options.Reading ||
           ParseParameterAssignments({words.begin() + 1, words.end()}, options.Assignments, error);
}

// The exit status when the command line is wrong.
std::optional<int> ReadParamsOptions(const ParsedArguments& arguments,
                                     const CommandContext& context, ParamsOptions& options) {
    std::string error;
    if (!ReadWords(arguments.Positional, options, error)) {
        return UsageError(context, "params", error);
    }
    const std::string format = arguments.Value("--format").value_or("text");
    if (format != "text" && format != "json") {
        return UsageError(context, "params", "--format is text or json");
    }
    if (!options.Reading && arguments.Has("--format")) {
        return UsageError(context, "params", "--format belongs to params read");
    }
    options.Json = format == "json";
    if (!ReadLinkOptions(arguments, options.Link, error)) {
        return UsageError(context, "params", error);
    }
    return ReadCommandLanguage(arguments, context, "params", options.Language);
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

int ReadParameters(LinkSession& session, const ParamsOptions& options,
                   const CommandContext& context) {
    if (const std::optional<int> exit = ConnectForParameters(session, options.Link, context)) {
        return *exit;
    }
    // Polling is only reached once all 32 parameters have come.
    EndLink(session);
    const ProgramState& state = session.State();
    const std::string out = options.Json ? ParametersJson(state, options.Language)
                                         : ParametersText(state, options.Language);
    return WriteOutput(context, out) ? ExitSuccess : ExitFailure;
}

// Prints the written parameters as the controller holds them now. A write
// that was acknowledged and read back can still show another value; that is
// not what was asked for.
int ShowWritten(const ParamsOptions& options, const ProgramState& state,
                const CommandContext& context) {
    std::string out;
    for (const ParameterAssignment& assignment : options.Assignments) {
        AppendParameterLine(out, state, assignment.Id, options.Language);
    }
    const bool shown = WriteOutput(context, out);
    for (const ParameterAssignment& assignment : options.Assignments) {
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

int ReportWrite(const ParameterWriteOutcome& outcome, const ParamsOptions& options,
                const ProgramState& state, const CommandContext& context) {
    switch (outcome.End) {
    case ParameterWriteEnd::Done:
        return ShowWritten(options, state, context);
    case ParameterWriteEnd::NotTaken:
        Complain(context, "the link would not take the parameter write");
        return ExitFailure;
    case ParameterWriteEnd::StoppedInWrite:
        Complain(context, "stopped during the write; the controller may still be in test mode");
        break;
    case ParameterWriteEnd::PortLost:
        // Nothing more can reach the controller, so waiting out the write
        // would only delay the news.
        Complain(context, outcome.Reason +
                              "; the write did not finish (the controller may still be in test "
                              "mode)");
        break;
    case ParameterWriteEnd::TimedOut:
        Complain(context, "the controller did not finish the write (it may still be in test mode)");
        break;
    case ParameterWriteEnd::LinkGaveUp:
        Complain(context, outcome.Reason);
        break;
    case ParameterWriteEnd::Refused:
        Complain(context, "the controller did not take the write");
        break;
    }
    return ExitLinkFailed;
}

int WriteParameters(LinkSession& session, const ParamsOptions& options,
                    const CommandContext& context) {
    if (const std::optional<int> exit = ConnectForParameters(session, options.Link, context)) {
        return *exit;
    }
    const ParameterWriteOutcome outcome =
        WriteOnLink(session, options.Assignments, options.Link.PortPath);
    return ReportWrite(outcome, options, session.State(), context);
}

int RunParams(const ParsedArguments& arguments, const CommandContext& context) {
    ParamsOptions options;
    if (const std::optional<int> exit = ReadParamsOptions(arguments, context, options)) {
        return *exit;
    }
    LinkSession session(ToolSessionSetup(context.ProgramFolder));
    ToolEvents events(session);
    return options.Reading ? ReadParameters(session, options, context)
                           : WriteParameters(session, options, context);
}

} // namespace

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

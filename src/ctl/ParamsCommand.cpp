#include "ctl/Commands.h"

#include "ctl/LinkStart.h"
#include "ctl/ParameterAssignments.h"
#include "ctl/ParameterListing.h"
#include "ctl/ParameterSnapshot.h"
#include "ctl/ParameterWrite.h"
#include "ctl/ToolEventStore.h"
#include "ctl/UsageTexts.h"
#include "events/EventTime.h"
#include "platform/FileReplace.h"
#include "tool/ExitCodes.h"
#include "tool/LanguageChoice.h"
#include "tool/ToolEvents.h"

#include <optional>

namespace vx30::ctl {

using namespace tool;

namespace {

enum class ParamsAction { Read, Write, Diff };

struct ParamsOptions {
    ParamsAction Action = ParamsAction::Read;
    std::vector<ParameterAssignment> Assignments; // for a write of ID=VALUE words
    bool Json = false;
    std::string OutPath;              // read: the snapshot file to write
    std::string FromPath;             // write: the snapshot to restore
    bool DryRun = false;              // write --from: say what would go out, send nothing
    std::vector<std::string> Compare; // diff: one or two snapshot files
    std::string EventsPath;           // for a write
    LinkOptions Link;
    bool NeedsLink = true;
    LanguageChoice Language;
};

// read, write and its ID=VALUE words, or diff and its files.
bool ReadWords(const std::vector<std::string>& words, ParamsOptions& options, std::string& error) {
    if (words.empty() || (words[0] != "read" && words[0] != "write" && words[0] != "diff")) {
        error = "say read, write or diff";
        return false;
    }
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (words[0] == "read") {
        options.Action = ParamsAction::Read;
        if (!rest.empty()) {
            error = "unexpected argument " + rest[0];
            return false;
        }
        return true;
    }
    if (words[0] == "diff") {
        options.Action = ParamsAction::Diff;
        if (rest.empty() || rest.size() > 2) {
            error = "diff compares A.json with B.json or with the controller on --port";
            return false;
        }
        options.Compare = rest;
        return true;
    }
    options.Action = ParamsAction::Write;
    if (!options.FromPath.empty()) {
        if (!rest.empty()) {
            error = "write takes --from FILE or ID=VALUE, not both";
            return false;
        }
        return true;
    }
    if (rest.empty()) {
        error = "write needs at least one ID=VALUE";
        return false;
    }
    return ParseParameterAssignments(rest, options.Assignments, error);
}

// The options that belong to one action only, and whether the link is
// needed at all.
bool CheckActionOptions(const ParsedArguments& arguments, ParamsOptions& options,
                        std::string& error) {
    const bool reading = options.Action == ParamsAction::Read;
    const bool writing = options.Action == ParamsAction::Write;
    if (!reading && arguments.Has("--format")) {
        error = "--format belongs to params read";
        return false;
    }
    if (!reading && arguments.Has("--out")) {
        error = "--out belongs to params read";
        return false;
    }
    if (reading && arguments.Has("--format") && arguments.Has("--out")) {
        error = "--format and --out do not go together";
        return false;
    }
    if (!writing && arguments.Has("--events")) {
        error = "--events belongs to params write";
        return false;
    }
    if (!writing && (arguments.Has("--from") || arguments.Has("--dry-run"))) {
        error = std::string(arguments.Has("--from") ? "--from" : "--dry-run") +
                " belongs to params write";
        return false;
    }
    if (arguments.Has("--dry-run") && options.FromPath.empty()) {
        error = "--dry-run goes with --from FILE";
        return false;
    }
    if (options.Action == ParamsAction::Diff && options.Compare.size() == 2) {
        options.NeedsLink = false;
        if (arguments.Has("--port") || arguments.Has("--slave")) {
            error = "diff of two files needs no --port";
            return false;
        }
    }
    if (const auto out = arguments.Value("--out")) {
        if (out->empty()) {
            error = "--out needs a file";
            return false;
        }
        options.OutPath = *out;
    }
    options.DryRun = arguments.Has("--dry-run");
    return true;
}

// The exit status when the command line is wrong.
std::optional<int> ReadParamsOptions(const ParsedArguments& arguments,
                                     const CommandContext& context, ParamsOptions& options) {
    std::string error;
    if (const auto from = arguments.Value("--from")) {
        if (from->empty()) {
            return UsageError(context, "params", "--from needs a file");
        }
        options.FromPath = *from;
    }
    if (!ReadWords(arguments.Positional, options, error)) {
        return UsageError(context, "params", error);
    }
    const std::string format = arguments.Value("--format").value_or("text");
    if (format != "text" && format != "json") {
        return UsageError(context, "params", "--format is text or json");
    }
    if (!CheckActionOptions(arguments, options, error)) {
        return UsageError(context, "params", error);
    }
    options.Json = format == "json";
    if (!ReadEventStorePath(arguments, context.ProgramFolder, options.EventsPath, error)) {
        return UsageError(context, "params", error);
    }
    if (options.NeedsLink && !ReadLinkOptions(arguments, options.Link, error)) {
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

// Writes the snapshot file atomically, as every file the tool makes.
int SaveSnapshot(const ParameterSnapshot& snapshot, const ParamsOptions& options,
                 const CommandContext& context) {
    const std::string text = SnapshotFileText(snapshot, options.Language);
    const FileReplaceResult saved = ReplaceFile(options.OutPath, text.data(), text.size());
    if (!saved.Ok) {
        Complain(context, "cannot write " + options.OutPath + ": " + saved.Error);
        return ExitFailure;
    }
    return ExitSuccess;
}

int ReadParameters(LinkSession& session, const ParamsOptions& options,
                   const CommandContext& context) {
    // Refused before the link is taken for nothing.
    if (!options.OutPath.empty()) {
        const FileReplaceResult replaceable = CheckReplaceable(options.OutPath);
        if (!replaceable.Ok) {
            Complain(context, "cannot write " + options.OutPath + ": " + replaceable.Error);
            return ExitFailure;
        }
    }
    if (const std::optional<int> exit = ConnectForParameters(session, options.Link, context)) {
        return *exit;
    }
    // Polling is only reached once all 32 parameters have come.
    EndLink(session);
    const ProgramState& state = session.State();
    if (!options.OutPath.empty()) {
        const ParameterSnapshot snapshot = SnapshotOf(state, EventTimeText(CurrentEventTime()));
        if (const int32_t unread = FirstUnreadWritable(snapshot)) {
            Complain(context, "parameter " + std::to_string(unread) +
                                  " was not read from the controller; nothing is saved");
            return ExitLinkFailed;
        }
        return SaveSnapshot(snapshot, options, context);
    }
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

int WriteParameters(LinkSession& session, ParamsOptions& options, const CommandContext& context) {
    ParameterSnapshot wanted;
    std::string error;
    if (!options.FromPath.empty() && !ReadSnapshotFile(options.FromPath, wanted, error)) {
        Complain(context, error + "; nothing is written");
        return ExitFailure;
    }
    if (const std::optional<int> exit = ConnectForParameters(session, options.Link, context)) {
        return *exit;
    }
    if (!options.FromPath.empty()) {
        const ProgramState& state = session.State();
        const std::string model = ModelOf(state.Identity.BarcodeNo);
        if (wanted.Model != model) {
            EndLink(session);
            Complain(context, options.FromPath + " holds the parameters of a " + wanted.Model +
                                  ", the controller on " + options.Link.PortPath + " is a " +
                                  model + "; nothing is written");
            return ExitFailure;
        }
        // Only what differs goes out; the Up Load keeps the rest as the
        // controller holds it.
        options.Assignments.clear();
        const std::vector<ParameterDifference> differences =
            SnapshotDifferences(SnapshotOf(state, std::string()), wanted);
        std::string lines;
        for (const ParameterDifference& difference : differences) {
            options.Assignments.push_back({difference.Id, difference.To});
            lines += DifferenceLine(difference, options.Language);
        }
        if (options.DryRun || differences.empty()) {
            EndLink(session);
            return WriteOutput(context, options.DryRun ? lines : std::string()) ? ExitSuccess
                                                                                : ExitFailure;
        }
    }
    const ParameterWriteOutcome outcome =
        WriteOnLink(session, options.Assignments, options.Link.PortPath);
    return ReportWrite(outcome, options, session.State(), context);
}

// ExitSuccess when equal, ExitFailure when they differ, as diff does;
// anything else is trouble.
int DiffParameters(LinkSession& session, const ParamsOptions& options,
                   const CommandContext& context) {
    ParameterSnapshot first;
    ParameterSnapshot second;
    std::string error;
    if (!ReadSnapshotFile(options.Compare[0], first, error) ||
        (options.Compare.size() == 2 && !ReadSnapshotFile(options.Compare[1], second, error))) {
        Complain(context, error);
        return ExitUnusableInput;
    }
    if (options.Compare.size() == 1) {
        if (const std::optional<int> exit = ConnectForParameters(session, options.Link, context)) {
            return *exit == ExitFailure ? ExitUnusableInput : *exit;
        }
        EndLink(session);
        second = SnapshotOf(session.State(), std::string());
    }
    std::string lines;
    const std::vector<ParameterDifference> differences = SnapshotDifferences(first, second);
    for (const ParameterDifference& difference : differences) {
        lines += DifferenceLine(difference, options.Language);
    }
    if (!WriteOutput(context, lines)) {
        return ExitUnusableInput;
    }
    return differences.empty() ? ExitSuccess : ExitFailure;
}

int RunParams(const ParsedArguments& arguments, const CommandContext& context) {
    ParamsOptions options;
    if (const std::optional<int> exit = ReadParamsOptions(arguments, context, options)) {
        return *exit;
    }
    LinkSession session(ToolSessionSetup(context.ProgramFolder));
    ToolEvents events(session);
    if (options.Action == ParamsAction::Read) {
        return ReadParameters(session, options, context);
    }
    if (options.Action == ParamsAction::Diff) {
        return DiffParameters(session, options, context);
    }
    if (options.DryRun) {
        // Nothing is written, so there is nothing for the history either.
        return WriteParameters(session, options, context);
    }
    ToolEventHistory history(session, events, options.EventsPath, context);
    return history.Finish(WriteParameters(session, options, context));
}

} // namespace

Command ParamsCommand() {
    return {"params",
            ParamsUsage,
            {{"--port", true},
             {"--slave", true},
             {"--format", true},
             {"--events", true},
             {"--out", true},
             {"--from", true},
             {"--dry-run", false},
             {"--language", true},
             {"--lang", true}},
            RunParams};
}

} // namespace vx30::ctl

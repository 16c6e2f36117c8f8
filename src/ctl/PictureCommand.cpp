#include "ctl/Commands.h"

#include "ctl/LinkStart.h"
#include "ctl/PictureRedText.h"
#include "ctl/ProgressLine.h"
#include "ctl/UsageTexts.h"
#include "link/LinkStates.h"
#include "picture/CoverBitmapRead.h"
#include "picture/CoverBitmapWrite.h"
#include "platform/FileReplace.h"
#include "session/LinkStopReason.h"
#include "tool/ExitCodes.h"
#include "tool/LanguageChoice.h"
#include "tool/TickLoop.h"
#include "tool/ToolEvents.h"

namespace vx30::ctl {

using namespace tool;

namespace {

struct PictureOptions {
    PictureCommandAction Action = PictureCommandAction::Default;
    std::string File; // the bitmap; empty for default
    LinkOptions Link;
    LanguageChoice Language;
};

// The action and its file; false with the complaint otherwise.
bool ReadAction(const std::vector<std::string>& words, PictureOptions& options,
                std::string& error) {
    if (words.empty()) {
        error = "say upload, download or default";
        return false;
    }
    if (words[0] == "upload") {
        options.Action = PictureCommandAction::Upload;
    } else if (words[0] == "download") {
        options.Action = PictureCommandAction::Download;
    } else if (words[0] == "default") {
        options.Action = PictureCommandAction::Default;
    } else {
        error = "unknown action " + words[0];
        return false;
    }
    const size_t wordsExpected = options.Action == PictureCommandAction::Default ? 1 : 2;
    if (words.size() < wordsExpected) {
        error = words[0] + " needs a bitmap file";
        return false;
    }
    if (words.size() > wordsExpected) {
        error = "unexpected argument " + words[wordsExpected];
        return false;
    }
    options.File = wordsExpected == 2 ? words[1] : std::string();
    return true;
}

// The exit status when the command line is wrong.
std::optional<int> ReadPictureOptions(const ParsedArguments& arguments,
                                      const CommandContext& context, PictureOptions& options) {
    std::string error;
    if (!ReadAction(arguments.Positional, options, error) ||
        !ReadLinkOptions(arguments, options.Link, error)) {
        return UsageError(context, "picture", error);
    }
    return ReadCommandLanguage(arguments, context, "picture", options.Language);
}

// Reads the bitmap to upload, or makes sure the downloaded one can be
// written: found out now rather than after the whole transfer (a folder
// that cannot be written, a FIFO or device in the file's place). The exit
// status when the file will not do.
std::optional<int> PrepareFile(const PictureOptions& options, ProgramState& state,
                               const CommandContext& context) {
    const std::string& file = options.File;
    if (options.Action == PictureCommandAction::Upload) {
        const CoverBitmapResult read = ReadCoverBitmap(file, state.CoverPicture);
        if (read.Status == CoverBitmapStatus::Unreadable) {
            Complain(context, file + ": " + read.Error);
            return ExitFailure;
        }
        if (read.Status == CoverBitmapStatus::WrongFormat) {
            Complain(context, file + ": " +
                                  ChosenText(options.Language, "LoadPicture->Message",
                                             CoverBitmapFormatWarning));
            return ExitFailure;
        }
        state.PictureLoaded = true;
    } else if (options.Action == PictureCommandAction::Download) {
        const FileReplaceResult target = CheckReplaceable(file);
        if (!target.Ok) {
            Complain(context, file + ": cannot write there: " + target.Error);
            return ExitFailure;
        }
    }
    return std::nullopt;
}

bool StartAction(PictureCommandAction action, LinkSession& session) {
    switch (action) {
    case PictureCommandAction::Upload:
        return session.StartPictureUpload();
    case PictureCommandAction::Download:
        return session.StartPictureDownload();
    case PictureCommandAction::Default:
        return session.StartDefaultPicture();
    }
    return false;
}

enum class TransferEnd {
    Done,         // ended lime
    NotConnected, // StartLink has said why
    StoppedEarly, // a stop signal before the transfer began
    NotTaken,     // the link refused the action
    PortLost,     // Reason: what became of the port
    Cancelled,    // a stop signal during the transfer
    LinkGaveUp,   // Reason: the link's failure
    Red,          // Reason: why the action ended red
};

struct TransferOutcome {
    TransferEnd End = TransferEnd::Done;
    std::string Reason;
};

// The transfer from the connect to the disconnect, with the progress line.
TransferOutcome Transfer(LinkSession& session, ToolEvents& events, const PictureOptions& options,
                         const CommandContext& context) {
    switch (StartLink(session, options.Link, context)) {
    case LinkStartEnd::Polling:
        break;
    case LinkStartEnd::Stopped:
        return {TransferEnd::StoppedEarly, ""};
    default:
        return {TransferEnd::NotConnected, ""};
    }
    ProgressLine progress(context.Err);
    events.OnProgress = [&](int32_t blocks) { progress.Show(blocks); };
    if (!StartAction(options.Action, session)) {
        EndLink(session);
        return {TransferEnd::NotTaken, ""};
    }
    const ProgramState& state = session.State();
    const LoopEnd end = RunPeriods(
        [&] {
            session.TickLink();
            return state.PictureAction == Picture::None || LinkGaveUp(state.CommunicationState) ||
                   session.PortLost();
        },
        -1);
    progress.Finish();
    if (session.PortLost()) {
        EndLink(session);
        return {TransferEnd::PortLost, session.PortLossText()};
    }
    if (end == LoopEnd::Stopped) {
        session.CancelPictureAction();
        EndLink(session);
        return {TransferEnd::Cancelled, ""};
    }
    // The link's failure is read where it stands, before the disconnect.
    const bool gaveUp = LinkGaveUp(state.CommunicationState);
    const std::string failure = LinkStopReason(state);
    const bool lime = state.PictureState == LampColour::Lime;
    EndLink(session);
    if (gaveUp) {
        return {TransferEnd::LinkGaveUp, options.Link.PortPath + ": " + failure};
    }
    if (!lime) {
        return {TransferEnd::Red, PictureRedText(options.Action, state)};
    }
    return {TransferEnd::Done, ""};
}

// Complains about a transfer that did not end lime; writes the downloaded
// picture of one that did.
int ReportPicture(const TransferOutcome& outcome, const PictureOptions& options,
                  const ProgramState& state, const CommandContext& context) {
    switch (outcome.End) {
    case TransferEnd::Done:
        break;
    case TransferEnd::NotConnected:
        return ExitLinkFailed;
    case TransferEnd::StoppedEarly:
        Complain(context, "stopped before the transfer began");
        return ExitLinkFailed;
    case TransferEnd::NotTaken:
        Complain(context, "the link would not take the picture action");
        return ExitFailure;
    case TransferEnd::Cancelled:
        Complain(context, "cancelled");
        return ExitLinkFailed;
    case TransferEnd::PortLost:
    case TransferEnd::LinkGaveUp:
    case TransferEnd::Red:
        Complain(context, outcome.Reason);
        return ExitLinkFailed;
    }
    if (options.Action == PictureCommandAction::Download) {
        const CoverBitmapWriteResult written = WriteCoverBitmap(options.File, state.CoverPicture);
        if (!written.Ok) {
            Complain(context, options.File + ": " + written.Error);
            return ExitFailure;
        }
    }
    return ExitSuccess;
}

int RunPicture(const ParsedArguments& arguments, const CommandContext& context) {
    PictureOptions options;
    if (const std::optional<int> exit = ReadPictureOptions(arguments, context, options)) {
        return *exit;
    }
    LinkSession session(ToolSessionSetup(context.ProgramFolder));
    ToolEvents events(session);
    if (const std::optional<int> exit = PrepareFile(options, session.State(), context)) {
        return *exit;
    }
    const TransferOutcome outcome = Transfer(session, events, options, context);
    return ReportPicture(outcome, options, session.State(), context);
}

} // namespace

Command PictureCommand() {
    return {"picture",
            PictureUsage,
            {{"--port", true}, {"--slave", true}, {"--language", true}, {"--lang", true}},
            RunPicture};
}

} // namespace vx30::ctl

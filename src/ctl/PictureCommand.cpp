#include "ctl/Commands.h"

#include "ctl/ExitCodes.h"
#include "ctl/LanguageChoice.h"
#include "ctl/LinkFailure.h"
#include "ctl/LinkStart.h"
#include "ctl/ProgramFolder.h"
#include "ctl/ProgressLine.h"
#include "ctl/TickLoop.h"
#include "ctl/ToolEvents.h"
#include "ctl/UsageTexts.h"
#include "link/LinkStates.h"
#include "link/LinkTiming.h"
#include "link/PictureTransfer.h"
#include "picture/CoverBitmapRead.h"
#include "picture/CoverBitmapWrite.h"
#include "platform/FileReplace.h"

namespace vx30::ctl {

namespace {

enum class PictureCommandAction { Upload, Download, Default };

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

// Why an action ended red with the link still polling: its request went
// without the answer it waited for PictureSendLimit times in a row.
std::string RedText(PictureCommandAction action, const ProgramState& state) {
    const std::string tries = std::to_string(PictureSendLimit) + " requests in a row";
    const std::string block = std::to_string(PictureBlock(state) + 1);
    const std::string done = std::to_string(PictureBlock(state)) + " of 160 blocks";
    switch (action) {
    case PictureCommandAction::Upload:
        if (PictureStage(state) == PictureStages::First) {
            return "the transfer failed: " + tries + " to write block " + block +
                   " went unconfirmed (" + done + " confirmed)";
        }
        return "the transfer failed: " + tries + " to write the picture marker went unconfirmed (" +
               done + " confirmed)";
    case PictureCommandAction::Download:
        // Only an answer that read the marker tells that there is no
        // picture; a lossy line leaves the same five tries unanswered.
        if (PictureStage(state) == PictureStages::First && state.PictureMarkerEmpty) {
            return "the controller holds no picture of its own to download";
        }
        if (PictureStage(state) == PictureStages::First) {
            return "the transfer failed: the controller did not answer " + tries +
                   " for its picture marker";
        }
        return "the transfer failed: the controller did not answer " + tries + " for block " +
               block + " (" + done + " received)";
    case PictureCommandAction::Default:
        return "the transfer failed: " + tries +
               " to switch to the built-in picture went unconfirmed";
    }
    return "the transfer failed";
}

} // namespace

int RunPicture(const ParsedArguments& parsed, const CommandContext& context) {
    std::string error;
    const std::vector<std::string>& words = parsed.Positional;
    if (words.empty()) {
        return UsageError(context, "picture", "say upload, download or default");
    }
    PictureCommandAction action;
    if (words[0] == "upload") {
        action = PictureCommandAction::Upload;
    } else if (words[0] == "download") {
        action = PictureCommandAction::Download;
    } else if (words[0] == "default") {
        action = PictureCommandAction::Default;
    } else {
        return UsageError(context, "picture", "unknown action " + words[0]);
    }
    const size_t wordsExpected = action == PictureCommandAction::Default ? 1 : 2;
    if (words.size() < wordsExpected) {
        return UsageError(context, "picture", words[0] + " needs a bitmap file");
    }
    if (words.size() > wordsExpected) {
        return UsageError(context, "picture", "unexpected argument " + words[wordsExpected]);
    }
    LinkOptions link;
    if (!ReadLinkOptions(parsed, link, error)) {
        return UsageError(context, "picture", error);
    }
    LanguageChoice language;
    if (const std::optional<int> exit = ReadCommandLanguage(parsed, context, "picture", language)) {
        return *exit;
    }

    LinkSession session({context.ProgramFolder});
    ToolEvents events(session);
    ProgramState& state = session.State();
    const std::string file = wordsExpected == 2 ? words[1] : std::string();
    if (action == PictureCommandAction::Upload) {
        const CoverBitmapResult read = ReadCoverBitmap(file, state.CoverPicture);
        if (read.Status == CoverBitmapStatus::Unreadable) {
            Complain(context, file + ": " + read.Error);
            return ExitFailure;
        }
        if (read.Status == CoverBitmapStatus::WrongFormat) {
            Complain(context,
                     file + ": " +
                         ChosenText(language, "LoadPicture->Message", CoverBitmapFormatWarning));
            return ExitFailure;
        }
        state.PictureLoaded = true;
    } else if (action == PictureCommandAction::Download) {
        // Found out now rather than after the whole transfer: a folder that
        // cannot be written, or a FIFO or device in the file's place.
        const FileReplaceResult target = CheckReplaceable(file);
        if (!target.Ok) {
            Complain(context, file + ": cannot write there: " + target.Error);
            return ExitFailure;
        }
    }

    switch (StartLink(session, link, context)) {
    case LinkStartEnd::Polling:
        break;
    case LinkStartEnd::Stopped:
        Complain(context, "stopped before the transfer began");
        return ExitLinkFailed;
    default:
        return ExitLinkFailed;
    }

    ProgressLine progress(context.Err);
    events.OnProgress = [&](int32_t blocks) { progress.Show(blocks); };
    if (!StartAction(action, session)) {
        EndLink(session);
        Complain(context, "the link would not take the picture action");
        return ExitFailure;
    }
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
        Complain(context, session.PortLossText());
        return ExitLinkFailed;
    }
    if (end == LoopEnd::Stopped) {
        session.CancelPictureAction();
        EndLink(session);
        Complain(context, "cancelled");
        return ExitLinkFailed;
    }
    const bool gaveUp = LinkGaveUp(state.CommunicationState);
    const std::string failure = LinkFailureText(state);
    const bool lime = state.PictureState == LampColour::Lime;
    EndLink(session);
    if (gaveUp) {
        Complain(context, link.PortPath + ": " + failure);
        return ExitLinkFailed;
    }
    if (!lime) {
        Complain(context, RedText(action, state));
        return ExitLinkFailed;
    }
    if (action == PictureCommandAction::Download) {
        const CoverBitmapWriteResult written = WriteCoverBitmap(file, state.CoverPicture);
        if (!written.Ok) {
            Complain(context, file + ": " + written.Error);
            return ExitFailure;
        }
    }
    return ExitSuccess;
}

Command PictureCommand() {
    return {"picture",
            PictureUsage,
            {{"--port", true}, {"--slave", true}, {"--language", true}, {"--lang", true}},
            RunPicture};
}

} // namespace vx30::ctl

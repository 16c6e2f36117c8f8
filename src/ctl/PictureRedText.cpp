#include "ctl/PictureRedText.h"

#include "link/LinkTiming.h"
#include "link/PictureTransfer.h"

namespace vx30::ctl {

std::string PictureRedText(PictureCommandAction action, const ProgramState& state) {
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

} // namespace vx30::ctl

#pragma once

#include "link/LinkStates.h"

#include <cstdint>

namespace vx30 {

// Fill colours of the program's status circles (PictureState on the cover
// picture page, ConnectState in the settings windows).
enum class LampColour : uint8_t {
    Green, // RGB 0,128,0: idle, or an action has started
    Lime,  // RGB 0,255,0: the last action finished well
    Red,   // RGB 255,0,0: the last action failed or was cancelled
};

// The link supervisor's fields of the main window. All start at zero.
struct LinkFields {
    LinkState CommunicationState = LinkState::Closed;
    LinkState ShownState = LinkState::Closed; // the state the link indicator last showed
    PollStep CommunicationStep = PollStep::Parameters;
    int32_t DecodeStep = 0; // receive framing step 0..3
    UploadStep UploadParaStep = UploadStep::EnterTestMode;
    Picture PictureAction = Picture::None;
    bool AwaitingReply = false;
    int32_t RetryCount = 0;
    int32_t EchoMatches = 0;
    int32_t LastSendTime = 0;   // process clock, ms
    int32_t CycleStartTime = 0; // process clock, ms
    // During the echo handshake the two random bytes; in state 5 the same
    // bytes serve as PictureStage (0) and PictureBlock (1).
    uint8_t EchoBytes[2] = {0, 0};
    bool ParaTransferOk = false;
    bool PictureLoaded = false;
    bool LinkTimerRunning = false;   // Timer2
    int32_t WriteParameterCount = 0; // k of the last WriteParameters build

    // The cover picture page's lamp.
    LampColour PictureState = LampColour::Green;
    // Picture requests sent since the last accepted picture answer; the cycle
    // restart clears RetryCount, so a picture the controller never confirms
    // is counted here to end the action.
    int32_t PictureRetryCount = 0;
    // The request awaiting its answer is a picture request.
    bool PictureRequestSent = false;
    // The running download's marker read was answered, without the user
    // picture's marker: the controller holds no picture of its own. A
    // download that ends red without it never got the marker's answer.
    bool PictureMarkerEmpty = false;
};

// Position inside a picture action: 0 first stage, 1 second stage, 2 finished.
inline uint8_t& PictureStage(LinkFields& link) {
    return link.EchoBytes[0];
}
inline uint8_t PictureStage(const LinkFields& link) {
    return link.EchoBytes[0];
}

// Blocks transferred so far (0..160), which is also the next block's number.
inline uint8_t& PictureBlock(LinkFields& link) {
    return link.EchoBytes[1];
}
inline uint8_t PictureBlock(const LinkFields& link) {
    return link.EchoBytes[1];
}

} // namespace vx30

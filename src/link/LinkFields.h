#pragma once

#include <cstdint>

namespace vx30 {

// The link supervisor's fields of the main window. All start at zero.
struct LinkFields {
    int32_t CommunicationState = 0; // 0..7
    int32_t ShownState = 0;         // the state the link indicator last showed
    int32_t CommunicationStep = 0;  // poll step 0..6 in state 5
    int32_t DecodeStep = 0;         // receive framing step 0..3
    int32_t UploadParaStep = 0;     // parameter write step 0..3 in state 7
    int32_t PictureAction = 0;      // 0 none, 1 download, 2 upload, 3 default picture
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
    bool LinkTimerRunning = false; // Timer2
    int32_t WriteParameterCount = 0; // k of the last WriteParameters build
};

} // namespace vx30

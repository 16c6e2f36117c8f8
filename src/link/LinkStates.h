#pragma once

#include <cstdint>

namespace vx30 {

// CommunicationState values. Timer2 runs in the odd states.
namespace LinkState {
constexpr int32_t Closed = 0;     // port closed or link not started
constexpr int32_t Connecting = 1; // echo handshake
constexpr int32_t ConnectFailed = 2;
constexpr int32_t ReadingIdentity = 3; // all 32 parameters
constexpr int32_t IdentityFailed = 4;
constexpr int32_t Polling = 5;
constexpr int32_t PollFailed = 6;
constexpr int32_t WritingParameters = 7;
} // namespace LinkState

// CommunicationStep values in state 5.
namespace PollStep {
constexpr int32_t Parameters = 0; // 22, 23, 29
constexpr int32_t ByteItems = 1;
constexpr int32_t WordItems = 2;
constexpr int32_t DWordItems = 3;
constexpr int32_t Adtc = 4;
constexpr int32_t Picture = 5;
constexpr int32_t Wait = 6;
} // namespace PollStep

// UploadParaStep values in state 7.
namespace UploadStep {
constexpr int32_t EnterTestMode = 0;
constexpr int32_t Write = 1;
constexpr int32_t ReadBack = 2;
constexpr int32_t LeaveTestMode = 3;
} // namespace UploadStep

// PictureAction values.
namespace Picture {
constexpr int32_t None = 0;
constexpr int32_t Download = 1; // controller to PC
constexpr int32_t Upload = 2;   // PC to controller
constexpr int32_t Default = 3;  // the controller's built-in picture
} // namespace Picture

// PictureStage values.
namespace PictureStages {
constexpr uint8_t First = 0;
constexpr uint8_t Second = 1;
constexpr uint8_t Finished = 2;
} // namespace PictureStages

} // namespace vx30

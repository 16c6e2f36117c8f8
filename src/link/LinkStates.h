#pragma once

#include <cstdint>

namespace vx30 {

// CommunicationState. The link timer runs in the odd states.
enum class LinkState : int32_t {
    Closed = 0,     // port closed or link not started
    Connecting = 1, // echo handshake
    ConnectFailed = 2,
    ReadingIdentity = 3, // all 32 parameters
    IdentityFailed = 4,
    Polling = 5,
    PollFailed = 6,
    WritingParameters = 7,
};

// CommunicationStep in state 5.
enum class PollStep : int32_t {
    Parameters = 0, // 22, 23, 29
    ByteItems = 1,
    WordItems = 2,
    DWordItems = 3,
    Adtc = 4,
    Picture = 5,
    Wait = 6,
};

// UploadParaStep in state 7.
enum class UploadStep : int32_t {
    EnterTestMode = 0,
    Write = 1,
    ReadBack = 2,
    LeaveTestMode = 3,
};

// PictureAction.
enum class Picture : int32_t {
    None = 0,
    Download = 1, // controller to PC
    Upload = 2,   // PC to controller
    Default = 3,  // the controller's built-in picture
};

// PictureStage values. They share their byte with an echo byte, so they stay
// plain numbers.
namespace PictureStages {
constexpr uint8_t First = 0;
constexpr uint8_t Second = 1;
constexpr uint8_t Finished = 2;
} // namespace PictureStages

// The number the state is known by on the diagnostics page and in messages.
template <typename Step> constexpr int32_t StepNumber(Step step) {
    return static_cast<int32_t>(step);
}

// The link is at work: connecting, reading, polling or writing (the odd
// states), so the link indicator animates.
constexpr bool LinkActive(LinkState state) {
    return (StepNumber(state) & 1) != 0;
}

// The link stopped in one of the states it gives up in; the stop image
// restarts it from there.
constexpr bool LinkGaveUp(LinkState state) {
    return state == LinkState::ConnectFailed || state == LinkState::IdentityFailed ||
           state == LinkState::PollFailed;
}

// Not running at all: closed, or given up.
constexpr bool LinkStopped(LinkState state) {
    return !LinkActive(state);
}

} // namespace vx30

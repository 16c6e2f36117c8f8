#pragma once

#include <cstdint>

namespace vx30 {

// Reply time-outs and retry limits of the link states.
constexpr uint32_t ConnectTimeoutMs = 1000;        // state 1, echo
constexpr uint32_t IdentityTimeoutMs = 1000;       // state 3
constexpr uint32_t PollTimeoutMs = 500;            // state 5
constexpr uint32_t ParameterWriteTimeoutMs = 1000; // state 7
constexpr uint32_t PollCycleMs = 500;              // shortest poll cycle
constexpr int32_t ConnectSendLimit = 5;
constexpr int32_t IdentitySendLimit = 5;
constexpr int32_t PollSendLimit = 10;
constexpr int32_t ParameterWriteSendLimit = 3;
// Unconfirmed picture requests after which a picture action gives up.
constexpr int32_t PictureSendLimit = 5;
constexpr int32_t EchoMatchesNeeded = 3;

// At least ms have passed from since to now on the process clock. The
// counter wraps; the difference taken in unsigned 32 bits stays right
// across the wrap.
inline bool TimeReached(int32_t now, int32_t since, uint32_t ms) {
    return static_cast<uint32_t>(now) - static_cast<uint32_t>(since) >= ms;
}

} // namespace vx30

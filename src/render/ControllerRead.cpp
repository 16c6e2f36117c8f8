/*
 * Reads a controller once by driving a LinkSession from a blocking loop. It opens the port,
 * connects, then ticks the link every 10 ms until the data is complete, the port or link fails, or
 * the time limit passes. Completion needs at least one whole poll cycle after polling begins, plus
 * as many valid trouble code records as parameter 23 reports, capped at the capacity. A scoped
 * event hook drops recording for the whole run, and every path that opened the port disconnects
 * before returning.
 */
#include "render/ControllerRead.h"

#include "link/LinkStates.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ProtocolConstants.h"
#include "session/LinkStopReason.h"

#include <chrono>
#include <thread>

namespace vx30 {

namespace {

constexpr auto TickPeriod = std::chrono::milliseconds(10); // the link timer

// The report only reads: recording, which the connect arms as in the
// program, is dropped at once so that the disconnect writes no day file.
class ReadOnlyEvents final : public SessionEvents {
public:
    // Registers itself on construction and unregisters in the destructor, so the session never
    // keeps a pointer to a destroyed hook. Copying is barred because a copy would unregister the
    // original.
    explicit ReadOnlyEvents(LinkSession& session) : session_(session) { session_.SetEvents(this); }
    ~ReadOnlyEvents() override { session_.SetEvents(nullptr); }
    ReadOnlyEvents(const ReadOnlyEvents&) = delete;
    ReadOnlyEvents& operator=(const ReadOnlyEvents&) = delete;

    void RecordingArmed(const ArmResult&) override { session_.State().RecordArmed = false; }

private:
    LinkSession& session_;
};

// Every record the controller holds (parameter 23, at most 100) is in.
bool AllCodesRead(const ProgramState& state) {
    // Parameter ids are 1-based, hence the - 1. A count that has not been read yet means not done.
    const ParameterEntry& held = state.ParameterList[ParameterId::AdtcRecordCount - 1];
    if (!held.valid) {
        return false;
    }
    // Clamped to 0..AdtcCapacity. For example, a held value of 150 wants 100 records, and -3 wants
    // none.
    const int32_t wanted =
        held.value < 0 ? 0 : (held.value > AdtcCapacity ? AdtcCapacity : held.value);
    return CountValidAdtc(state) >= wanted;
}

} // namespace

ControllerRead ReadControllerOnce(LinkSession& session, const std::string& port,
                                  uint8_t slaveAddress, int64_t limitMs) {
    ControllerRead result;
    ProgramState& state = session.State();
    // Declared before Connect so the hook is in place when recording is armed. It is destroyed at
    // return, after Disconnect.
    ReadOnlyEvents events(session);
    state.SlaveAddress = slaveAddress;
    // When the port fails to open, the function returns without connecting or disconnecting, and
    // result.Error is filled by OpenPort.
    if (!session.OpenPort(port, result.Error)) {
        result.End = ControllerReadEnd::PortFailed;
        return result;
    }
    session.Connect();

    using SteadyClock = std::chrono::steady_clock;
    const auto start = SteadyClock::now();
    auto next = start;
    bool polling = false;
    int32_t cycleStart = 0;
    int cyclesRead = 0;
    while (true) {
        session.TickLink();
        if (session.PortLost()) {
            result.End = ControllerReadEnd::PortFailed;
            result.Error = session.PortLossText();
            break;
        }
        if (LinkGaveUp(state.CommunicationState)) {
            result.End = ControllerReadEnd::LinkFailed;
            result.Error = port + ": " + LinkStopReason(state);
            break;
        }
        // The first polling tick only notes the cycle start. A cycle counts as read when
        // CycleStartTime changes, because the previous one is then finished.
        if (state.CommunicationState == LinkState::Polling) {
            if (!polling) {
                polling = true;
                cycleStart = state.CycleStartTime;
            } else if (state.CycleStartTime != cycleStart) {
                // A new cycle began: the one before it was read in full.
                cycleStart = state.CycleStartTime;
                ++cyclesRead;
            }
            // Leaving through this break keeps End at its default, Read, with an empty Error.
            if (cyclesRead > 0 && AllCodesRead(state)) {
                break;
            }
        }
        const auto now = SteadyClock::now();
        // The limit is checked after the completion tests, so a read that completes on the last
        // tick still ends as Read. The message says which stage had not been reached.
        if (now - start >= std::chrono::milliseconds(limitMs)) {
            result.End = ControllerReadEnd::TimedOut;
            result.Error = port + (polling ? ": the trouble codes were not all read in time"
                                           : ": the link did not come up in time");
            break;
        }
        // Deadlines advance by a fixed step so ticks do not drift. After an overrun the schedule
        // restarts from now instead of firing a burst of catch-up ticks.
        next += TickPeriod;
        if (next < now) {
            next = now;
        }
        std::this_thread::sleep_until(next);
    }
    session.Disconnect();
    return result;
}

} // namespace vx30

#include "ctl/ParameterWrite.h"

#include "ctl/LinkStart.h"
#include "link/LinkStates.h"
#include "link/ParameterTransfer.h"
#include "link/ParameterUnits.h"
#include "session/LinkStopReason.h"
#include "tool/StopSignal.h"
#include "tool/TickLoop.h"

namespace vx30::ctl {

using namespace tool;

namespace {

// Longest an Up Load may take: each of its four steps gives up after three
// tries of a second, and a controller that never confirms leaving its test
// mode would keep the link in the write for ever.
constexpr int64_t WriteLimitMs = 30000;
// After a stop signal during a write: time to leave the test mode.
constexpr int64_t LeaveTestModeGraceMs = 5000;

} // namespace

ParameterWriteOutcome WriteOnLink(LinkSession& session,
                                  const std::vector<ParameterAssignment>& assignments,
                                  const std::string& portPath) {
    ProgramState& state = session.State();
    // The window's controls hold what the controller reported; the given
    // parameters change on top of that, so only they differ and go out.
    std::string startEngineHours;
    const ParameterUnits units{state.Settings, startEngineHours, "."};
    ParametersToUnits(units, state);
    for (const ParameterAssignment& assignment : assignments) {
        Parameter_to_Unit(units, assignment.Id - 1, assignment.Value);
    }
    if (!session.StartParameterWrite()) {
        EndLink(session);
        return {ParameterWriteEnd::NotTaken, ""};
    }
    ParameterWatch watch;
    const auto period = [&] {
        session.TickLink();
        watch = UpLoadWatch(state);
        return watch.StopWatching || session.PortLost();
    };
    LoopEnd end = RunPeriods(period, WriteLimitMs);
    if (end == LoopEnd::Stopped && !session.PortLost()) {
        // Leaving now could leave the controller in its test mode: let the
        // write run to its end for a moment longer, unless asked again.
        ClearStopRequest();
        end = RunPeriods(period, LeaveTestModeGraceMs);
        if (end != LoopEnd::Done) {
            EndLink(session);
            return {ParameterWriteEnd::StoppedInWrite, ""};
        }
    }
    // The link's failure is read where it stands, before the disconnect.
    const bool gaveUp = LinkGaveUp(state.CommunicationState);
    const std::string failure = LinkStopReason(state);
    EndLink(session);
    if (session.PortLost()) {
        return {ParameterWriteEnd::PortLost, session.PortLossText()};
    }
    if (end == LoopEnd::TimedOut) {
        return {ParameterWriteEnd::TimedOut, ""};
    }
    if (gaveUp) {
        return {ParameterWriteEnd::LinkGaveUp, portPath + ": " + failure};
    }
    return {watch.Lamp == LampColour::Lime ? ParameterWriteEnd::Done : ParameterWriteEnd::Refused,
            ""};
}

} // namespace vx30::ctl

#include "ctl/LinkStart.h"

#include "link/LinkStates.h"
#include "session/LinkStopReason.h"
#include "tool/TickLoop.h"
#include "tool/ToolEvents.h"

namespace vx30::ctl {

using namespace tool;

SessionSetup ToolSessionSetup(const std::string& programFolder) {
    SessionSetup setup;
    setup.ProgramFolder = programFolder;
    return setup;
}

LinkStartEnd StartLink(LinkSession& session, const LinkOptions& options,
                       const CommandContext& context, int64_t limitMs) {
    ProgramState& state = session.State();
    state.SlaveAddress = options.SlaveAddress;
    std::string error;
    if (!session.OpenPort(options.PortPath, error)) {
        Complain(context, error);
        return LinkStartEnd::PortFailed;
    }
    session.Connect();
    const LoopEnd end = RunPeriods(
        [&] {
            session.TickLink();
            return state.CommunicationState == LinkState::Polling ||
                   LinkGaveUp(state.CommunicationState) || session.PortLost();
        },
        limitMs);
    if (session.PortLost()) {
        Complain(context, session.PortLossText());
        EndLink(session);
        return LinkStartEnd::PortFailed;
    }
    if (end == LoopEnd::Stopped) {
        EndLink(session);
        return LinkStartEnd::Stopped;
    }
    if (end == LoopEnd::TimedOut) {
        Complain(context, options.PortPath + ": the link did not come up in time");
        EndLink(session);
        return LinkStartEnd::TimedOut;
    }
    if (state.CommunicationState != LinkState::Polling) {
        Complain(context, options.PortPath + ": " + LinkStopReason(state));
        EndLink(session);
        return LinkStartEnd::LinkFailed;
    }
    return LinkStartEnd::Polling;
}

void EndLink(LinkSession& session) {
    session.Disconnect();
}

} // namespace vx30::ctl

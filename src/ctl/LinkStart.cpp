#include "ctl/LinkStart.h"

#include "ctl/LinkFailure.h"
#include "ctl/TickLoop.h"
#include "link/LinkEntries.h"
#include "link/LinkStates.h"
#include "link/LinkSupervisor.h"

namespace vx30::ctl {

LinkStartEnd StartLink(LinkSession& session, const LinkOptions& options,
                       const CommandContext& context, int64_t limitMs) {
    ProgramState& state = session.State();
    state.SlaveAddress = options.SlaveAddress;
    std::string error;
    if (!session.OpenPort(options.PortPath, error)) {
        Complain(context, error);
        return LinkStartEnd::PortFailed;
    }
    ConnectLink(session.Context());
    const LoopEnd end = RunPeriods(
        [&] {
            Timer2Timer(session.Context());
            return state.CommunicationState == LinkState::Polling || LinkGaveUp(state) ||
                   session.PortLost();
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
        Complain(context, options.PortPath + ": " + LinkFailureText(state));
        EndLink(session);
        return LinkStartEnd::LinkFailed;
    }
    return LinkStartEnd::Polling;
}

void EndLink(LinkSession& session) {
    DisconnectLink(session.Context());
}

} // namespace vx30::ctl

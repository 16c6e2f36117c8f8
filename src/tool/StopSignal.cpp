#include "tool/StopSignal.h"

#include "platform/StopRequest.h"

namespace vx30::tool {

void InstallStopSignals() {
    InstallStopRequestHandlers(InterruptedCalls::Fail);
}

bool StopRequested() {
    return vx30::StopRequested();
}

void ClearStopRequest() {
    vx30::ClearStopRequest();
}

} // namespace vx30::tool

#include "views/AdtcAlert.h"

#include "protocol/LiveTableOps.h"
#include "protocol/ProtocolConstants.h"

namespace vx30 {

bool AdtcAlertOn(const LiveTables& tables) {
    return ParameterValue(tables, ParameterId::AdtcAlert) != 0;
}

bool AdtcRowHighlighted(const LiveTables& tables, int row) {
    return row == 1 && ParameterValue(tables, ParameterId::AdtcAlert) == 1;
}

AdtcBoxStep NextAdtcBoxStep(const LiveTables& tables, bool& AdtcBoxShown) {
    if (AdtcAlertOn(tables)) {
        AdtcBoxShown = true;
        return AdtcBoxStep::DrawAlerting;
    }
    if (AdtcBoxShown) {
        AdtcBoxShown = false;
        return AdtcBoxStep::DrawIdle;
    }
    return AdtcBoxStep::Leave;
}

AdtcGridStep NextAdtcGridStep(const LiveTables& tables, bool& AdtcGridShown) {
    if (AdtcAlertOn(tables)) {
        AdtcGridShown = true;
        return AdtcGridStep::FollowNewest;
    }
    if (AdtcGridShown) {
        AdtcGridShown = false;
        return AdtcGridStep::Repaint;
    }
    return AdtcGridStep::Leave;
}

} // namespace vx30

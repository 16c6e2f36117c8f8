#pragma once

#include "protocol/LiveTables.h"

namespace vx30 {

// The controller signals a new trouble code through parameter 29. Any value
// but 0 makes the message box alert, lets a click on the box or a page
// background open the trouble code page (the window's click handler) and keeps that
// page on row 1; only the value 1 paints row 1 red.
bool AdtcAlertOn(const LiveTables& tables);
bool AdtcRowHighlighted(const LiveTables& tables, int row);

// What the message box refresh step does this time.
enum class AdtcBoxStep {
    Leave,        // nothing to do: no alert, and the box is already idle
    DrawAlerting, // rebuild the string info, draw the box red, hand cursor over it
    DrawIdle,     // the alert just ended: draw the box idle once, default cursor
};

// Decides the step and updates AdtcBoxShown (the box was last drawn
// alerting), which starts false.
AdtcBoxStep NextAdtcBoxStep(const LiveTables& tables, bool& AdtcBoxShown);

// What the trouble code page does on a clock or demo tick while it is shown.
enum class AdtcGridStep {
    Leave,
    FollowNewest, // scroll so row 1 is the top row, select row 1, repaint
    Repaint,      // the alert just ended: repaint once
};

// Decides the step and updates AdtcGridShown (the page was last refreshed
// for an alert), which starts false.
AdtcGridStep NextAdtcGridStep(const LiveTables& tables, bool& AdtcGridShown);

} // namespace vx30

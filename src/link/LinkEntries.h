#pragma once

#include "history/Recorder.h"
#include "link/LinkContext.h"

namespace vx30 {

// What other windows call to start and stop the link.

// The RS-232 Setting window connected and the port is open: the echo
// handshake starts (state 1) with Timer2, the live tables and the live
// record are emptied, and demo mode ends. A picture action still pending is
// ended with the red lamp.
void ConnectLink(LinkContext& link);

// The connect button while connected, and CloseSerialPort: the port is
// closed, the link goes to state 0, Timer2 stops and recording ends (the day
// file saved when recording was armed). The window sets its own lamp (green
// after a disconnect, red after CloseSerialPort). Returns the day file's
// save.
DaySave DisconnectLink(LinkContext& link);
DaySave CloseSerialPort(LinkContext& link);

// What the window does after a click on the stop image.
enum class StopImageAction {
    None,            // the link is running
    OpenRs232Window, // state 0: the RS-232 Setting window, as from the menu
    Restarted,       // states 2, 4, 6: the link starts again at the echo
};

// Image_StopClick: leaves demo mode (emptying FirmwareVersion), then by
// state opens the port window or restarts the link. A restart keeps the port
// as it is and keeps the live tables.
StopImageAction Image_StopClick(LinkContext& link);

} // namespace vx30

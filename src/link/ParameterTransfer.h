#pragma once

#include "link/LinkContext.h"

#include <cstdint>

namespace vx30 {

// The Display and Unit Setting window's transfers, run by the link
// supervisor: Down Load re-reads all 32 parameters (state 3); Up Load
// writes the settings that differ from ParameterList inside the
// controller's test mode (state 7, UploadParaStep 0..3) and reads them back.

// Both act only while the link timer runs and the link is polling (state 5),
// and return whether they did. A transfer started on a stopped link would
// leave the link in a running state with no timer to run it, out of reach of
// the stop image; one started while connecting would write against a
// parameter table not read yet, and one started during a write would leave
// the controller in its test mode.
bool StartParameterRead(LinkFields& link);
bool StartParameterWrite(LinkFields& link);

// State 7 of the supervisor's send phase: the time-out, then the request of
// UploadParaStep. Returns whether a request was built.
bool ParameterWriteStep(LinkContext& link, int32_t now);

// Answers while the state is 7: TestMode (37), WriteParameters (31), and
// the read-back of all parameters (30). The reply is at the ring's read
// position and has been decoded into the tables already.
void HandleTestModeAnswer(LinkContext& link);
void HandleWriteParametersAnswer(LinkContext& link);
void HandleParameterReadBack(LinkContext& link);

// What the window's 500 ms watchers do next.
struct ParameterWatch {
    bool StopWatching = false;           // stop the watching timer
    LampColour Lamp = LampColour::Green; // ConnectState, when StopWatching
    bool RefreshControls = false;        // Parameter_to_Unit for every valid entry
};

// The watcher after a Down Load: red once the link has stopped or failed,
// lime with the controls refreshed once it polls again, else keep waiting.
ParameterWatch DownLoadWatch(const LinkFields& link);

// The watcher after an Up Load: as above, but lime only when ParaTransferOk.
ParameterWatch UpLoadWatch(const LinkFields& link);

} // namespace vx30

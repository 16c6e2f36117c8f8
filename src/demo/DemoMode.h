#pragma once

#include "link/ProgramState.h"

#include <cstdint>

namespace vx30 {

// Demo mode may start only while the link is stopped or has failed
// (CommunicationState 0, 2 or 6).
bool DemoModeAllowed(const LinkFields& link);

enum class DemoClick { Ignored, Entered, Left };

// The "Enter Demo Mode" / "Stop Demo Mode" menu item. Entering marks every
// item-table entry valid and shows "Demo Mode" as the firmware version; the
// wave continues where an earlier run left it. The window then starts or
// stops Timer4 to match DemoTimerRunning and sets the caption anew.
DemoClick EnterDemoMode1Click(ProgramState& state);

// Leaving demo mode from the RS-232 Setting menu item and the stop image:
// demo off, Timer4 stopped, the firmware-version box emptied.
void LeaveDemoMode(ProgramState& state);

// Caption of the menu item in a language (1 Traditional Chinese, 2
// Simplified Chinese, anything else English), UTF-8.
const char* DemoMenuCaption(uint8_t languageIndex, bool demoMode);

} // namespace vx30

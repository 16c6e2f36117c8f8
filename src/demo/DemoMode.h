#pragma once

#include "demo/DemoFields.h"
#include "protocol/LiveTables.h"
#include "views/ItemTexts.h"

#include <cstdint>

namespace vx30 {

enum class DemoToggle { Ignored, Entered, Left };

// Enters demo mode, or leaves it when it is on; the caller has checked that
// the link lets demo mode run (DemoModeAllowed). Entering marks every
// item-table entry valid and shows "Demo Mode" as the firmware version; the
// wave continues where an earlier run left it. The window then starts or
// stops its demo timer to match DemoTimerRunning and sets the caption anew.
DemoToggle ToggleDemoMode(DemoFields& demo, IdentityTexts& identity, LiveTables& tables);

// Leaving demo mode when the link is to start: demo off, its timer stopped,
// the firmware-version box emptied.
void LeaveDemoMode(DemoFields& demo, IdentityTexts& identity);

// Caption of the menu item in a language (1 Traditional Chinese, 2
// Simplified Chinese, anything else English), UTF-8.
const char* DemoMenuCaption(uint8_t languageIndex, bool demoMode);

} // namespace vx30

#include "demo/DemoMode.h"

namespace vx30 {

DemoToggle ToggleDemoMode(DemoFields& demo, IdentityTexts& identity, LiveTables& tables) {
    if (demo.DemoMode) {
        LeaveDemoMode(demo, identity);
        return DemoToggle::Left;
    }
    demo.DemoMode = true;
    demo.DemoTimerRunning = true;
    identity.FirmwareVersion = "Demo Mode";
    identity.BarcodeNo.clear();
    identity.DeviceAddress.clear();
    for (ByteItemEntry& entry : tables.J1939ByteItems) {
        entry.valid = 1;
    }
    for (WordItemEntry& entry : tables.J1939WordItems) {
        entry.valid = 1;
    }
    for (DWordItemEntry& entry : tables.J1939DWordItems) {
        entry.valid = 1;
    }
    return DemoToggle::Entered;
}

void LeaveDemoMode(DemoFields& demo, IdentityTexts& identity) {
    demo.DemoMode = false;
    demo.DemoTimerRunning = false;
    identity.FirmwareVersion.clear();
}

const char* DemoMenuCaption(uint8_t languageIndex, bool demoMode) {
    switch (languageIndex) {
    case 1:
        return demoMode ? "停止展示模式" : "進入展示模式";
    case 2:
        return demoMode ? "停止展示模式" : "进入展示模式";
    default:
        return demoMode ? "Stop Demo Mode" : "Enter Demo Mode";
    }
}

} // namespace vx30

#include "demo/DemoMode.h"

namespace vx30 {

bool DemoModeAllowed(const LinkFields& link) {
    return link.CommunicationState == 0 || link.CommunicationState == 2 ||
           link.CommunicationState == 6;
}

DemoClick EnterDemoMode1Click(ProgramState& state) {
    if (!DemoModeAllowed(state)) {
        return DemoClick::Ignored;
    }
    if (state.DemoMode) {
        state.DemoMode = false;
        state.DemoTimerRunning = false;
        state.Identity.FirmwareVersion.clear();
        return DemoClick::Left;
    }
    state.DemoMode = true;
    state.DemoTimerRunning = true;
    state.Identity.FirmwareVersion = "Demo Mode";
    state.Identity.BarcodeNo.clear();
    state.Identity.DeviceAddress.clear();
    for (ByteItemEntry& entry : state.J1939ByteItems) {
        entry.valid = 1;
    }
    for (WordItemEntry& entry : state.J1939WordItems) {
        entry.valid = 1;
    }
    for (DWordItemEntry& entry : state.J1939DWordItems) {
        entry.valid = 1;
    }
    return DemoClick::Entered;
}

void LeaveDemoMode(ProgramState& state) {
    state.DemoMode = false;
    state.DemoTimerRunning = false;
    state.Identity.FirmwareVersion.clear();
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

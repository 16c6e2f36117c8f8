#include "demo/DemoMode.h"

#include "session/LinkSession.h"

#include <gtest/gtest.h>

namespace vx30 {
namespace {

// The menu item on a program state, as the session runs it.
DemoToggle Toggle(ProgramState& state) {
    if (!DemoModeAllowed(state.CommunicationState)) {
        return DemoToggle::Ignored;
    }
    return ToggleDemoMode(state, state.Identity, state);
}

TEST(DemoMode, AllowedOnlyWhileTheLinkIsStoppedOrFailed) {
    for (int s = 0; s <= 7; ++s) {
        ProgramState state;
        state.CommunicationState = static_cast<LinkState>(s);
        const bool allowed = s == 0 || s == 2 || s == 6;
        EXPECT_EQ(DemoModeAllowed(state.CommunicationState), allowed) << s;
        EXPECT_EQ(Toggle(state), allowed ? DemoToggle::Entered : DemoToggle::Ignored) << s;
        EXPECT_EQ(state.DemoMode, allowed) << s;
        EXPECT_EQ(state.DemoTimerRunning, allowed) << s;
    }
}

TEST(DemoMode, EnteringShowsDemoIdentityAndMarksEveryItemValid) {
    ProgramState state;
    state.Identity = {"2.10", "VX3012345678", "6"};
    ASSERT_EQ(Toggle(state), DemoToggle::Entered);
    EXPECT_EQ(state.Identity.FirmwareVersion, "Demo Mode");
    EXPECT_EQ(state.Identity.BarcodeNo, "");
    EXPECT_EQ(state.Identity.DeviceAddress, "");
    for (const auto& e : state.J1939ByteItems) {
        EXPECT_EQ(e.valid, 1);
    }
    for (const auto& e : state.J1939WordItems) {
        EXPECT_EQ(e.valid, 1);
    }
    for (const auto& e : state.J1939DWordItems) {
        EXPECT_EQ(e.valid, 1);
    }
}

TEST(DemoMode, LeavingAndReenteringContinuesTheWave) {
    ProgramState state;
    Toggle(state);
    state.DemoPhase = 150;
    state.DemoRising = false;
    EXPECT_EQ(Toggle(state), DemoToggle::Left);
    EXPECT_FALSE(state.DemoMode);
    EXPECT_FALSE(state.DemoTimerRunning);
    EXPECT_EQ(state.Identity.FirmwareVersion, "");
    EXPECT_EQ(Toggle(state), DemoToggle::Entered);
    EXPECT_EQ(state.DemoPhase, 150.0f);
    EXPECT_FALSE(state.DemoRising);
}

TEST(DemoMode, TheMenuItemDoesNothingWhilePollingOrWriting) {
    for (const LinkState s : {LinkState::Polling, LinkState::WritingParameters}) {
        ProgramState state;
        Toggle(state); // entered while stopped
        state.CommunicationState = s;
        EXPECT_EQ(Toggle(state), DemoToggle::Ignored);
        EXPECT_TRUE(state.DemoMode);
        EXPECT_EQ(state.Identity.FirmwareVersion, "Demo Mode");
    }
}

TEST(DemoMode, LeaveDemoModeFromElsewhereEmptiesTheFirmwareBox) {
    for (const bool on : {true, false}) {
        ProgramState state;
        state.Identity.FirmwareVersion = "2.10";
        if (on) {
            Toggle(state);
        }
        LeaveDemoMode(state, state.Identity);
        EXPECT_FALSE(state.DemoMode);
        EXPECT_FALSE(state.DemoTimerRunning);
        EXPECT_EQ(state.Identity.FirmwareVersion, "");
    }
}

TEST(DemoMenuCaption, ByLanguage) {
    const struct {
        uint8_t language;
        const char* enter;
        const char* stop;
    } cases[] = {
        {0, "Enter Demo Mode", "Stop Demo Mode"},   {1, "進入展示模式", "停止展示模式"},
        {2, "进入展示模式", "停止展示模式"},        {3, "Enter Demo Mode", "Stop Demo Mode"},
        {255, "Enter Demo Mode", "Stop Demo Mode"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(DemoMenuCaption(c.language, false), c.enter) << int(c.language);
        EXPECT_STREQ(DemoMenuCaption(c.language, true), c.stop) << int(c.language);
    }
}

} // namespace
} // namespace vx30

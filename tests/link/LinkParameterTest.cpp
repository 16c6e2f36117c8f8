/*
 * Checks the parameter transfers a polling link can start: Up Load writes the settings that differ
 * from the controller's table between entering and leaving test mode, and Down Load reads the
 * identity again. The fixture connects, fills the settings from the controller's reported values,
 * and remembers in `from` how many frames had been sent. Tests then compare the TestMode,
 * WriteParameters and ReadParameters frames sent after that point. UpLoadWatch and DownLoadWatch
 * turn the link state into a lamp colour, a stop flag and a refresh flag. The last tests check
 * which table index feeds which settings control, and how values are shown as text.
 */
#include "LinkRig.h"

#include "link/ParameterTransfer.h"
#include "link/ParameterUnits.h"
#include "protocol/ProtocolConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace vx30::linktest {
namespace {

// The settings window after it opened: its controls show what the
// controller reported.
void ShowControllerValues(LinkRig& rig, std::string& hours) {
    // The third field is the decimal separator used for the hours text, as the "," case further
    // down shows.
    ParametersToUnits({rig.state.Settings, hours, "."}, rig.state);
}

bool BackToPolling(const LinkRig& rig) {
    return rig.state.CommunicationState == LinkState::Polling;
}

// Byte 5 of each TestMode request is its step. In these tests 2 comes first and 3 closes the Up
// Load, so 2 enters test mode and 3 leaves it.
std::vector<uint8_t> TestModeSteps(const LinkRig& rig, size_t from) {
    std::vector<uint8_t> d1;
    for (const SentFrame& frame : rig.SentSince(from, FunctionCode::TestMode)) {
        d1.push_back(frame.Frame[5]);
    }
    return d1;
}

// Only the full 32-parameter read counts. This keeps a read-back apart from the shorter poll
// reads.
size_t FullReadsSince(const LinkRig& rig, size_t from) {
    size_t n = 0;
    for (const SentFrame& frame : rig.SentSince(from, FunctionCode::ReadParameters)) {
        n += frame.Count() == 32 ? 1 : 0;
    }
    return n;
}

class LinkParameterWrite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.ConnectAndPoll());
        // After this the settings match the controller, so any setting a test changes is the only
        // difference that Up Load writes.
        ShowControllerValues(rig, hours);
    }

    // Starts an Up Load and runs until the link polls again.
    void UpLoad() {
        // Taken before the start, so SentSince skips the handshake and earlier polls.
        from = rig.tap.Sent.size();
        ASSERT_TRUE(rig.session.StartParameterWrite());
        EXPECT_EQ(rig.state.CommunicationState, LinkState::WritingParameters);
        // While the write runs, the watcher keeps watching.
        EXPECT_FALSE(UpLoadWatch(rig.state).StopWatching);
        ASSERT_TRUE(rig.RunUntil([&] { return BackToPolling(rig); }, 10000));
    }

    LinkRig rig;
    std::string hours;
    size_t from = 0;
};

TEST_F(LinkParameterWrite, NothingChangedEntersAndLeavesTestModeWithoutAWrite) {
    UpLoad();
    // Test mode is entered and left even when there is nothing to write.
    EXPECT_EQ(TestModeSteps(rig, from), std::vector<uint8_t>({2, 3}));
    EXPECT_TRUE(rig.SentSince(from, FunctionCode::WriteParameters).empty());
    // No write means no read-back.
    EXPECT_EQ(FullReadsSince(rig, from), 0u);
    EXPECT_TRUE(rig.state.ParaTransferOk);
    const ParameterWatch watch = UpLoadWatch(rig.state);
    EXPECT_TRUE(watch.StopWatching);
    EXPECT_EQ(watch.Lamp, LampColour::Lime);
    EXPECT_TRUE(watch.RefreshControls);
}

TEST_F(LinkParameterWrite, OneChangedSettingIsWrittenAndReadBack) {
    rig.state.Settings.LCDBrightness = 8;
    UpLoad();
    const auto writes = rig.SentSince(from, FunctionCode::WriteParameters);
    ASSERT_EQ(writes.size(), 1u);
    // Skips the 4 header bytes and the 2 CRC bytes. What remains is count 1, ID 1, and the value 8
    // as four bytes, low byte first. ParameterList index 0 travels as ID 1.
    EXPECT_EQ(Bytes(writes[0].Frame.begin() + 4, writes[0].Frame.end() - 2),
              Bytes({1, 1, 8, 0, 0, 0}));
    EXPECT_EQ(TestModeSteps(rig, from), std::vector<uint8_t>({2, 3}));
    // A successful write is followed by one full read of all 32 parameters.
    EXPECT_EQ(FullReadsSince(rig, from), 1u);
    EXPECT_EQ(rig.model.Parameter(1), 8);
    EXPECT_EQ(rig.state.ParameterList[0].value, 8);
    EXPECT_FALSE(rig.model.InTestMode());
    EXPECT_TRUE(rig.state.ParaTransferOk);
    EXPECT_EQ(UpLoadWatch(rig.state).Lamp, LampColour::Lime);
    EXPECT_EQ(rig.events.Identity, 2); // shown again after the read-back
    // Each brightness step is ten percent.
    EXPECT_EQ(LcdBrightnessText(8), "80 %");
    // Polling resumes and a new Up Load finds nothing to write.
    rig.RunFor(1000);
    EXPECT_EQ(rig.state.CommunicationState, LinkState::Polling);
    UpLoad();
    EXPECT_TRUE(rig.SentSince(from, FunctionCode::WriteParameters).empty());
}

TEST_F(LinkParameterWrite, APartialAcknowledgementFailsAfterThreeTries) {
    rig.model.Faults().ShortWriteAck = true; // takes one parameter fewer than sent
    rig.state.Settings.J1939_Request_Time = 9;
    rig.state.Settings.SpeedUnit = 1;
    rig.state.Settings.LCDBrightness = 2;
    UpLoad();

    const auto writes = rig.SentSince(from, FunctionCode::WriteParameters);
    ASSERT_EQ(writes.size(), 3u);
    // Pairs in the order of the IDs, not of the editing.
    EXPECT_EQ(writes[0].Count(), 3);
    // Each pair is one ID byte and four value bytes, so the IDs sit at bytes 5, 10 and 15.
    // LCDBrightness (index 0) is ID 1, SpeedUnit (index 5) is ID 6, and J1939_Request_Time (index
    // 31) is ID 32.
    EXPECT_EQ(writes[0].Frame[5], 1);
    EXPECT_EQ(writes[0].Frame[10], 6);
    EXPECT_EQ(writes[0].Frame[15], 32);
    for (size_t i = 1; i < writes.size(); ++i) {
        // A short acknowledgement counts as a failed try, which is repeated after the 1000 ms
        // time-out.
        EXPECT_EQ(writes[i].Time - writes[i - 1].Time, LinkRig::AfterTimeout(1000));
    }
    // Test mode is still left after the write fails.
    EXPECT_EQ(TestModeSteps(rig, from), std::vector<uint8_t>({2, 3}));
    EXPECT_EQ(FullReadsSince(rig, from), 0u);
    EXPECT_FALSE(rig.state.ParaTransferOk);
    const ParameterWatch watch = UpLoadWatch(rig.state);
    EXPECT_TRUE(watch.StopWatching);
    EXPECT_EQ(watch.Lamp, LampColour::Red);
}

TEST_F(LinkParameterWrite, AControllerStuckInTestModeKeepsTheLinkInStateSeven) {
    rig.model.Faults().StuckTestMode = true;
    // MaxSpeed is table index 13, so it is written as ID 14.
    rig.state.Settings.MaxSpeed = 120;
    from = rig.tap.Sent.size();
    ASSERT_TRUE(rig.session.StartParameterWrite());
    rig.RunFor(8000);

    EXPECT_EQ(rig.state.CommunicationState, LinkState::WritingParameters);
    EXPECT_EQ(rig.state.UploadParaStep, UploadStep::LeaveTestMode);
    EXPECT_EQ(rig.model.Parameter(14), 120);
    const auto d1 = TestModeSteps(rig, from);
    // One enter, then a leave request sent again and again, because the controller never confirms
    // that it left.
    ASSERT_GE(d1.size(), 7u);
    EXPECT_EQ(d1[0], 2);
    EXPECT_EQ(std::count(d1.begin(), d1.end(), 3), static_cast<long>(d1.size() - 1));
    // The link sends no polls while it stays in WritingParameters.
    EXPECT_EQ(rig.SentSince(from, FunctionCode::ReadByteItems).size(), 0u); // no polls
    EXPECT_FALSE(UpLoadWatch(rig.state).StopWatching);

    // The user ends it by disconnecting.
    rig.session.Disconnect();
    // Disconnect moves the link out of WritingParameters, so the watcher stops and shows red.
    const ParameterWatch watch = UpLoadWatch(rig.state);
    EXPECT_TRUE(watch.StopWatching);
    EXPECT_EQ(watch.Lamp, LampColour::Red);
}

TEST_F(LinkParameterWrite, APollReadStillOnItsWayIsNoReadBack) {
    // Up Load pressed while the poll read of 22, 23, 29 awaits its answer.
    ASSERT_TRUE(rig.RunToCycleStart());
    // RunToCycleStart leaves the poll read out on the line with its answer still pending.
    ASSERT_TRUE(LinkRig::IsPollRead(rig.tap.Sent.back()));
    rig.state.Settings.FuelTank = 250;
    UpLoad();

    EXPECT_EQ(TestModeSteps(rig, from), std::vector<uint8_t>({2, 3}));
    EXPECT_EQ(rig.SentSince(from, FunctionCode::WriteParameters).size(), 1u);
    // The poll read's late answer is not taken as the read-back, so exactly one full read follows
    // the write.
    EXPECT_EQ(FullReadsSince(rig, from), 1u);
    // FuelTank is index 1, written as ID 2.
    EXPECT_EQ(rig.model.Parameter(2), 250);
    EXPECT_TRUE(rig.state.ParaTransferOk);
}

TEST(LinkParameterRead, DownLoadReadsTheIdentityAgainAndReturnsToPolling) {
    LinkRig rig;
    ASSERT_TRUE(rig.ConnectAndPoll());
    rig.RunFor(1200);
    // ID 13 is table index 12, the MaxRPM control.
    rig.model.SetParameter(13, 4000);
    const size_t from = rig.tap.Sent.size();

    ASSERT_TRUE(rig.session.StartParameterRead());
    // Down Load reuses the identity step of the handshake.
    EXPECT_EQ(rig.state.CommunicationState, LinkState::ReadingIdentity);
    EXPECT_FALSE(DownLoadWatch(rig.state).StopWatching);
    ASSERT_TRUE(rig.RunUntil([&] { return BackToPolling(rig); }, 5000));

    // A single full read answers the Down Load.
    EXPECT_EQ(FullReadsSince(rig, from), 1u);
    EXPECT_EQ(rig.state.CommunicationStep, PollStep::Parameters);
    EXPECT_EQ(rig.events.Armed.size(), 2u); // recording armed again
    const ParameterWatch watch = DownLoadWatch(rig.state);
    EXPECT_TRUE(watch.StopWatching);
    EXPECT_EQ(watch.Lamp, LampColour::Lime);
    EXPECT_TRUE(watch.RefreshControls);

    std::string hours;
    ShowControllerValues(rig, hours);
    EXPECT_EQ(rig.state.Settings.MaxRPM, 4000);
    // This value comes from the simulated controller; the test did not change it.
    EXPECT_EQ(rig.state.Settings.J1939_Device_Address, 46);
    EXPECT_EQ(hours, "1200"); // 24000 units of 0.05 h
}

TEST(LinkParameterRead, ADownLoadThatGoesUnansweredStopsInStateFour) {
    LinkRig rig;
    ASSERT_TRUE(rig.ConnectAndPoll());
    rig.model.Faults().Silent = true;
    ASSERT_TRUE(rig.session.StartParameterRead());
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.state.LinkTimerRunning; }, 10000));
    EXPECT_EQ(rig.state.CommunicationState, LinkState::IdentityFailed);
    EXPECT_EQ(DownLoadWatch(rig.state).Lamp, LampColour::Red);
    EXPECT_TRUE(DownLoadWatch(rig.state).StopWatching);
}

TEST(LinkParameterEntries, TransfersStartOnlyFromPolling) {
    // Walks every state from 0 to 7, with the timer both stopped and running. Only a running timer
    // in Polling lets a transfer start.
    for (int32_t n = 0; n <= 7; ++n) {
        const auto s = static_cast<LinkState>(n);
        for (const bool timer : {false, true}) {
            LinkFields fields;
            fields.CommunicationState = s;
            fields.LinkTimerRunning = timer;
            const bool allowed = timer && s == LinkState::Polling;
            LinkFields down = fields;
            EXPECT_EQ(StartParameterRead(down), allowed) << s << timer;
            EXPECT_EQ(down.CommunicationState, allowed ? LinkState::ReadingIdentity : s);
            LinkFields up = fields;
            // Non-default values show that a refused start leaves these fields alone and an
            // allowed one resets them.
            up.ParaTransferOk = true;
            up.UploadParaStep = UploadStep::LeaveTestMode;
            EXPECT_EQ(StartParameterWrite(up), allowed) << s << timer;
            EXPECT_EQ(up.CommunicationState, allowed ? LinkState::WritingParameters : s);
            // An allowed Up Load clears ParaTransferOk until the write succeeds.
            EXPECT_EQ(up.ParaTransferOk, !allowed);
            EXPECT_EQ(up.UploadParaStep,
                      allowed ? UploadStep::EnterTestMode : UploadStep::LeaveTestMode);
        }
    }
}

TEST(LinkParameterEntries, WatchersFollowTheLinkState) {
    struct Case {
        LinkState state;
        bool ok;
        bool stop;
        LampColour down;
        LampColour up;
    };
    // The watch stops in every state except Connecting, ReadingIdentity and WritingParameters. In
    // Polling the Up Load lamp follows ParaTransferOk, while the Down Load lamp is lime either
    // way.
    const Case cases[] = {
        {LinkState::Closed, true, true, LampColour::Red, LampColour::Red},
        {LinkState::Connecting, true, false, LampColour::Green, LampColour::Green},
        {LinkState::ConnectFailed, true, true, LampColour::Red, LampColour::Red},
        {LinkState::ReadingIdentity, true, false, LampColour::Green, LampColour::Green},
        {LinkState::IdentityFailed, true, true, LampColour::Red, LampColour::Red},
        {LinkState::Polling, true, true, LampColour::Lime, LampColour::Lime},
        {LinkState::Polling, false, true, LampColour::Lime, LampColour::Red},
        {LinkState::PollFailed, true, true, LampColour::Red, LampColour::Red},
        {LinkState::WritingParameters, true, false, LampColour::Green, LampColour::Green},
    };
    for (const Case& c : cases) {
        LinkFields fields;
        fields.CommunicationState = c.state;
        fields.ParaTransferOk = c.ok;
        const ParameterWatch down = DownLoadWatch(fields);
        const ParameterWatch up = UpLoadWatch(fields);
        EXPECT_EQ(down.StopWatching, c.stop) << c.state;
        EXPECT_EQ(up.StopWatching, c.stop) << c.state;
        EXPECT_EQ(down.Lamp, c.down) << c.state;
        EXPECT_EQ(up.Lamp, c.up) << c.state << c.ok;
        // Controls are refreshed only once the link is back in Polling.
        EXPECT_EQ(down.RefreshControls, c.state == LinkState::Polling);
        EXPECT_EQ(up.RefreshControls, c.state == LinkState::Polling);
    }
}

TEST(LinkParameterUnits, EachEntryGoesToItsControl) {
    struct Case {
        int32_t index;
        int32_t ParameterSettings::*setting;
    };
    // Index 3 is missing here because it goes to the hours text, not to a settings field.
    const Case cases[] = {
        {0, &ParameterSettings::LCDBrightness},
        {1, &ParameterSettings::FuelTank},
        {2, &ParameterSettings::ServiceHour},
        {4, &ParameterSettings::BeepOnOff},
        {5, &ParameterSettings::SpeedUnit},
        {6, &ParameterSettings::DistanceUnit},
        {7, &ParameterSettings::PressureUnit},
        {8, &ParameterSettings::VolumeUnit},
        {9, &ParameterSettings::TemperatureUnit},
        {10, &ParameterSettings::LanguageSelectSetting},
        {11, &ParameterSettings::QuadAdjust},
        {12, &ParameterSettings::MaxRPM},
        {13, &ParameterSettings::MaxSpeed},
        {14, &ParameterSettings::RecordGraphicTimeRange},
        {29, &ParameterSettings::J1939_Device_Address},
        {30, &ParameterSettings::J1939_Request},
        {31, &ParameterSettings::J1939_Request_Time},
    };
    for (const Case& c : cases) {
        ParameterSettings settings;
        // Starts non-empty so the test can show that only index 3 writes the hours text.
        std::string hours = "kept";
        EXPECT_TRUE(Parameter_to_Unit({settings, hours, "."}, c.index, 1000 + c.index));
        EXPECT_EQ(settings.*c.setting, 1000 + c.index) << c.index;
        EXPECT_EQ(hours, "kept");
        // No other control moved.
        ParameterSettings expected;
        expected.*c.setting = 1000 + c.index;
        // Comparing the whole struct with one set by hand shows that no other field changed.
        EXPECT_EQ(std::memcmp(&settings, &expected, sizeof settings), 0) << c.index;
    }
    ParameterSettings settings;
    std::string hours;
    // Negative, out-of-range, and unmapped indexes (15 to 28, and 32 and above) are refused and
    // change nothing.
    for (int32_t index : {-1, 15, 21, 28, 32, 1000}) {
        EXPECT_FALSE(Parameter_to_Unit({settings, hours, "."}, index, 77)) << index;
    }
    const ParameterSettings untouched;
    EXPECT_EQ(std::memcmp(&settings, &untouched, sizeof settings), 0);
    // Index 3 is hours in units of 0.05. 12345 × 0.05 = 617.25, written with the given ","
    // separator.
    EXPECT_TRUE(Parameter_to_Unit({settings, hours, ","}, 3, 12345));
    EXPECT_EQ(hours, "617,25");
}

TEST(LinkParameterUnits, OnlyValidEntriesAreShown) {
    LiveTables tables;
    tables.ParameterList[0] = {1, 9};
    tables.ParameterList[1] = {0, 300}; // not reported: the control keeps its value
    // Same hours value as above, this time reaching the text through the table with the "."
    // separator.
    tables.ParameterList[3] = {1, 12345};
    ParameterSettings settings;
    settings.FuelTank = 100;
    std::string hours;
    ParametersToUnits({settings, hours, "."}, tables);
    EXPECT_EQ(settings.LCDBrightness, 9);
    EXPECT_EQ(settings.FuelTank, 100);
    EXPECT_EQ(hours, "617.25");
    // A single unit is 0.05 h.
    EXPECT_EQ(StartEngineHourText(1, "."), "0.05");
    EXPECT_EQ(LcdBrightnessText(0), "0 %");
    EXPECT_EQ(LcdBrightnessText(10), "100 %");
}

} // namespace
} // namespace vx30::linktest

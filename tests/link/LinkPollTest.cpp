#include "LinkRig.h"

#include "protocol/ItemRowTable.h"
#include "protocol/ProtocolConstants.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vx30::linktest {
namespace {

sim::ModelSettings WithCodes(int32_t count, bool alert = false) {
    sim::ModelSettings settings;
    settings.TroubleCodeCount = count;
    settings.Alert = alert;
    return settings;
}

// The codes sent in each poll cycle from the next cycle start on; a cycle
// begins with the poll read of parameters 22, 23, 29.
std::vector<std::vector<uint8_t>> Cycles(const LinkRig& rig, size_t from,
                                         std::vector<int32_t>* starts = nullptr) {
    std::vector<std::vector<uint8_t>> cycles;
    for (size_t i = from; i < rig.tap.Sent.size(); ++i) {
        const SentFrame& frame = rig.tap.Sent[i];
        if (LinkRig::IsPollRead(frame)) {
            cycles.emplace_back();
            if (starts != nullptr) {
                starts->push_back(frame.Time);
            }
        }
        if (!cycles.empty()) {
            cycles.back().push_back(frame.Code());
        }
    }
    return cycles;
}

struct CycleCase {
    const char* name;
    sim::ModelSettings settings;
    // Requests of the first cycle after the identity, and of every later one.
    std::vector<uint8_t> first;
    std::vector<uint8_t> later;
};

class LinkPollCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(LinkPollCycle, OneCycleEveryHalfSecondWhenAnswered) {
    LinkRig rig(GetParam().settings);
    ASSERT_TRUE(rig.ConnectAndPoll());
    const size_t from = rig.tap.Sent.size();
    rig.RunFor(3000);

    std::vector<int32_t> starts;
    const auto cycles = Cycles(rig, from, &starts);
    ASSERT_EQ(cycles.size(), 6u);
    EXPECT_EQ(cycles[0], GetParam().first);
    for (size_t i = 1; i < cycles.size(); ++i) {
        EXPECT_EQ(cycles[i], GetParam().later) << "cycle " << i;
        EXPECT_EQ(starts[i] - starts[i - 1], 500) << "cycle " << i;
    }
    EXPECT_EQ(rig.state.CommunicationState, LinkState::Polling);
    EXPECT_EQ(rig.state.ADTC_Number, GetParam().settings.TroubleCodeCount);
}

INSTANTIATE_TEST_SUITE_P(
    Controllers, LinkPollCycle,
    ::testing::Values(CycleCase{"noTroubleCodes", WithCodes(0), {30, 34, 35, 36}, {30, 34, 35, 36}},
                      // The missing records are read once, in the first cycle.
                      CycleCase{"fiveCodes", WithCodes(5), {30, 34, 35, 36, 38}, {30, 34, 35, 36}},
                      // The alert's record is read in every cycle.
                      CycleCase{
                          "alert", WithCodes(5, true), {30, 34, 35, 36, 38}, {30, 34, 35, 36, 38}}),
    [](const ::testing::TestParamInfo<CycleCase>& param) { return param.param.name; });

TEST(LinkPoll, FortyFiveMissingRecordsTakeThreeRequestsInOneCycle) {
    LinkRig rig(WithCodes(45));
    ASSERT_TRUE(rig.ConnectAndPoll());
    const size_t from = rig.tap.Sent.size();
    rig.RunFor(1000);

    const auto requests = rig.SentSince(from, FunctionCode::ReadAdtc);
    ASSERT_EQ(requests.size(), 3u);
    const int32_t counts[] = {20, 20, 5};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(requests[i].Count(), counts[i]);
        EXPECT_EQ(requests[i].Frame[5], 1 + 20 * i); // first record asked for
    }
    const auto cycles = Cycles(rig, from);
    ASSERT_GE(cycles.size(), 2u);
    EXPECT_EQ(cycles[0], std::vector<uint8_t>({30, 34, 35, 36, 38, 38, 38}));
    EXPECT_EQ(cycles[1], std::vector<uint8_t>({30, 34, 35, 36}));
    EXPECT_EQ(rig.state.ADTC_Number, 45);
    EXPECT_EQ(rig.events.AdtcCount.back(), "Number of ADTC : 45");
    for (int32_t r = 0; r < 45; ++r) {
        EXPECT_TRUE(rig.state.AdtcList[r].valid) << r;
    }
}

TEST(LinkPoll, TroubleCodesAreDroppedWhenTheControllerHoldsNone) {
    LinkRig rig(WithCodes(4));
    ASSERT_TRUE(rig.ConnectAndPoll());
    ASSERT_TRUE(rig.RunUntil([&] { return rig.state.ADTC_Number == 4; }, 1000));
    const size_t shown = rig.events.AdtcCount.size();

    rig.model.FillTroubleCodes(0); // parameters 22 and 23 read 0
    ASSERT_TRUE(rig.RunToCycleStart());
    rig.RunFor(100);

    EXPECT_EQ(rig.state.ADTC_Number, 0);
    EXPECT_EQ(rig.state.ADTC_Pt, 0);
    for (const AdtcEntry& entry : rig.state.AdtcList) {
        EXPECT_FALSE(entry.valid);
    }
    ASSERT_EQ(rig.events.AdtcCount.size(), shown + 1);
    EXPECT_EQ(rig.events.AdtcCount.back(), "Number of ADTC : 0");
    // Nothing held, nothing dropped: no more repaints.
    rig.RunFor(1000);
    EXPECT_EQ(rig.events.AdtcCount.size(), shown + 1);
}

// The controller cleared codes and closed up the rest: its record count
// fell below ours. Our records no longer match its numbering; they are
// dropped and read anew, so the page shows what the controller holds.
TEST(LinkPoll, TroubleCodesAreReadAnewWhenTheControllerClearsSome) {
    const struct {
        const char* Name;
        int32_t Held;
        std::vector<std::pair<uint32_t, uint8_t>> Cleared; // SPN, FMI
    } cases[] = {
        {"one of six", 6, {{100, 1}}},
        {"the newest", 6, {{190, 16}}},
        {"two of forty-five", 45, {{110, 0}, {629, 12}}},
        {"from a full list", 100, {{96, 18}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        LinkRig rig(WithCodes(c.Held));
        ASSERT_TRUE(rig.ConnectAndPoll());
        ASSERT_TRUE(rig.RunUntil([&] { return rig.state.ADTC_Number == c.Held; }, 3000));
        for (const auto& [spn, fmi] : c.Cleared) {
            ASSERT_GT(rig.model.RemoveTroubleCode(spn, fmi), 0);
        }
        const int32_t held = rig.model.Codes().Held();
        ASSERT_LT(held, c.Held);
        ASSERT_TRUE(rig.RunToCycleStart());
        ASSERT_TRUE(rig.RunUntil([&] { return rig.state.ADTC_Number == held; }, 3000));
        rig.RunFor(1000);

        EXPECT_EQ(rig.state.ADTC_Number, held);
        EXPECT_EQ(rig.events.AdtcCount.back(), "Number of ADTC : " + std::to_string(held));
        for (int32_t r = 1; r <= AdtcCapacity; ++r) {
            const AdtcEntry& entry = rig.state.AdtcList[r - 1];
            ASSERT_EQ(entry.valid != 0, r <= held) << "record " << r;
            if (r <= held) {
                const sim::TroubleCode code = rig.model.Codes().Record(r);
                EXPECT_EQ(entry.record.Spn, code.Spn) << "record " << r;
                EXPECT_EQ(entry.record.Fmi, code.Fmi) << "record " << r;
                EXPECT_EQ(entry.record.OccurrenceCount, code.OccurrenceCount) << "record " << r;
            }
        }
    }
}

// All 100 records held: new codes overwrite the oldest records, round and
// round. Each round past record 100 is read too, not only the records up to it.
TEST(LinkPoll, AFullListIsFollowedRoundTheEndOfItsRecords) {
    LinkRig rig(WithCodes(100));
    ASSERT_TRUE(rig.ConnectAndPoll());
    ASSERT_TRUE(rig.RunUntil([&] { return rig.state.ADTC_Number == 100; }, 5000));
    uint32_t spn = 2000;
    for (const int added : {3, 60, 45, 1}) {
        SCOPED_TRACE(std::to_string(added) + " added");
        for (int i = 0; i < added; ++i) {
            sim::TroubleCode code;
            code.Spn = spn++;
            code.OccurrenceCount = 1;
            rig.model.AddTroubleCode(code, false);
        }
        ASSERT_TRUE(rig.RunToCycleStart());
        rig.RunFor(3000);
        EXPECT_EQ(rig.state.ADTC_Number, 100);
        for (int32_t r = 1; r <= AdtcCapacity; ++r) {
            ASSERT_TRUE(rig.state.AdtcList[r - 1].valid) << "record " << r;
            EXPECT_EQ(rig.state.AdtcList[r - 1].record.Spn, rig.model.Codes().Record(r).Spn)
                << "record " << r;
        }
    }
}

TEST(LinkPoll, EveryItemReplyRefreshesItsRowsOfTheItemList) {
    LinkRig rig(WithCodes(0));
    ASSERT_TRUE(rig.ConnectAndPoll());
    ASSERT_TRUE(rig.RunToCycleStart());
    rig.RunFor(490);
    EXPECT_EQ(rig.events.Items,
              std::vector<ItemTable>({ItemTable::Byte, ItemTable::Word, ItemTable::DWord}));
    // Engine speed and coolant temperature have value texts now.
    EXPECT_NE(rig.state.ItemTexts.Cells[SpnToRow(190)][1], "");
    EXPECT_NE(rig.state.ItemTexts.Cells[SpnToRow(110)][1], "");
    EXPECT_EQ(rig.state.J1939WordItems[15].valid, 1);
}

// Polls that never complete: each step is sent ten times, one time-out
// apart, and then the link stops in state 6 with the day file saved.
struct PollFailureCase {
    const char* name;
    std::function<void(LinkRig&)> spoil;
    uint8_t repeatedCode;
};

class LinkPollFailure : public ::testing::TestWithParam<PollFailureCase> {};

TEST_P(LinkPollFailure, TenSendsHalfASecondApartThenStateSix) {
    LinkRig rig(WithCodes(0));
    ASSERT_TRUE(rig.ConnectAndPoll());
    ASSERT_TRUE(rig.RunToCycleStart());
    rig.RunFor(200); // into the wait step
    const size_t from = rig.Built.size();
    GetParam().spoil(rig);
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.state.LinkTimerRunning; }, 10000));

    EXPECT_EQ(rig.state.CommunicationState, LinkState::PollFailed);
    const auto sends = rig.BuiltSince(from, GetParam().repeatedCode);
    ASSERT_EQ(sends.size(), 10u);
    for (size_t i = 1; i < sends.size(); ++i) {
        EXPECT_EQ(sends[i].Time - sends[i - 1].Time, LinkRig::AfterTimeout(500));
    }
    // About five seconds after the step began.
    const int32_t stoppedAfter = rig.Now() - sends[0].Time;
    EXPECT_GE(stoppedAfter, 5000);
    EXPECT_LE(stoppedAfter, 5200);

    EXPECT_FALSE(rig.state.RecordArmed);
    ASSERT_FALSE(rig.events.Disarmed.empty());
    EXPECT_EQ(rig.events.Disarmed.back(), DaySave::Saved);
    struct stat info {};
    ASSERT_EQ(stat(rig.state.RecordFileName.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 1123200);
    EXPECT_EQ(rig.events.Timer.back(), false);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LinkPollFailure,
    ::testing::Values(
        // Step 1 never complete: ten ReadByteItems, then state 6.
        PollFailureCase{"byteRepliesMissAnSpn",
                        [](LinkRig& rig) { rig.model.Faults().OmitSpn = 110; },
                        FunctionCode::ReadByteItems},
        PollFailureCase{"controllerFallsSilent",
                        [](LinkRig& rig) { rig.model.Faults().Silent = true; },
                        FunctionCode::ReadParameters},
        // The poll closes the vanished device; later requests go nowhere.
        PollFailureCase{"adapterPulled", [](LinkRig& rig) { rig.port.SetVanished(true); },
                        FunctionCode::ReadParameters}),
    [](const ::testing::TestParamInfo<PollFailureCase>& param) { return param.param.name; });

TEST(LinkPoll, ASpnMissingFromOneReplyOnlyCostsOneResend) {
    LinkRig rig(WithCodes(0));
    ASSERT_TRUE(rig.ConnectAndPoll());
    ASSERT_TRUE(rig.RunToCycleStart());
    rig.model.Faults().OmitSpn = 96;
    const size_t from = rig.tap.Sent.size();
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.SentSince(from, 34).empty(); }, 1000));
    rig.RunFor(20);
    // The entry stays invalid and keeps its old value until the resend.
    EXPECT_FALSE(rig.state.J1939ByteItems[7].valid);
    rig.model.Faults().OmitSpn = -1;
    rig.RunFor(2000);
    EXPECT_EQ(rig.SentSince(from, FunctionCode::ReadByteItems).size(), 4u);
    EXPECT_EQ(rig.state.CommunicationState, LinkState::Polling);
    EXPECT_TRUE(rig.state.J1939ByteItems[7].valid);
}

} // namespace
} // namespace vx30::linktest

// What a session records of its link: the session against the in-memory
// controller on a clock that moves with the ticks, recording into a real
// store file.

#include "StoreFixture.h"
#include "link/LinkRig.h"
#ifndef _WIN32
#include "support/FileSizeLimit.h" // a file-size limit stands in for a full disk
#endif

#include "link/ParameterUnits.h"
#include "session/LinkStopReason.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vx30::eventstest {
namespace {

using linktest::LinkRig;

class StoreReports final : public SessionEvents {
public:
    void EventStoreReported(const AppendResult& result) override { Reports.push_back(result); }
    std::vector<AppendResult> Reports;
};

sim::ModelSettings WithCodes(int32_t count, bool alert = false) {
    sim::ModelSettings settings;
    settings.TroubleCodeCount = count;
    settings.Alert = alert;
    return settings;
}

class SessionHistory {
public:
    explicit SessionHistory(const sim::ModelSettings& settings = WithCodes(0)) : rig(settings) {
        path = rig.folder.File(EventStoreFileName);
        EXPECT_TRUE(store.Open(path).Recording());
        rig.session.SetEventStore(&store);
        rig.session.SetEvents(&reports);
    }

    std::vector<Event> Of(std::initializer_list<EventKind> kinds) {
        EventQuery query;
        query.NewestFirst = false;
        query.Kinds = kinds;
        std::vector<Event> events;
        EXPECT_TRUE(store.Query(query, events).Ok);
        return events;
    }

    // Runs until the trouble-code events of the store number n.
    bool RunUntilCodeEvents(size_t n) {
        return rig.RunUntil(
            [&] {
                return Of({EventKind::CodeAppeared, EventKind::CodeCleared,
                           EventKind::CodeCountChanged})
                           .size() >= n;
            },
            5000);
    }

    std::vector<Event> CodeEvents() {
        return Of({EventKind::CodeAppeared, EventKind::CodeCleared, EventKind::CodeCountChanged});
    }

    LinkRig rig;
    std::string path;
    EventStore store;
    StoreReports reports;
};

std::vector<std::string> Codes(const std::vector<Event>& events) {
    std::vector<std::string> codes;
    for (const Event& event : events) {
        codes.push_back(std::string(EventKindName(event.Kind)) + " " +
                        std::to_string(event.Code.Spn) + "/" + std::to_string(event.Code.Fmi) +
                        " x" + std::to_string(event.Code.Occurrences));
    }
    return codes;
}

sim::TroubleCode Code(uint32_t spn, uint8_t fmi, uint8_t occurrences) {
    sim::TroubleCode code;
    code.Spn = spn;
    code.Fmi = fmi;
    code.OccurrenceCount = occurrences;
    code.LampStatus = 0x04;
    return code;
}

TEST(SessionHistory, LinkUpWithTheControllersIdentityAndLinkDownWithTheReason) {
    SessionHistory history;
    const int64_t before = CurrentEventTime().UtcMilliseconds;
    ASSERT_TRUE(history.rig.ConnectAndPoll());
    std::vector<Event> up = history.Of({EventKind::LinkUp});
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].BarCode, "VX3024060017");
    EXPECT_EQ(up[0].Firmware, "2.10");
    EXPECT_GE(up[0].Time.UtcMilliseconds, before);
    EXPECT_LE(up[0].Time.UtcMilliseconds, CurrentEventTime().UtcMilliseconds);

    // The controller falls silent: the link gives up, and says why.
    history.rig.model.Faults().Silent = true;
    ASSERT_TRUE(history.rig.RunUntil(
        [&] { return history.rig.state.CommunicationState == LinkState::PollFailed; }, 60000));
    std::vector<Event> down = history.Of({EventKind::LinkDown});
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].BarCode, "VX3024060017");
    EXPECT_EQ(down[0].Text, "the controller stopped answering");

    // Up again with the stop image, then closed by the user.
    history.rig.model.Faults().Silent = false;
    ASSERT_EQ(history.rig.session.Restart(), LinkRestart::Restarted);
    ASSERT_TRUE(history.rig.RunUntil(
        [&] { return history.rig.state.CommunicationState == LinkState::Polling; }, 5000));
    history.rig.session.Disconnect();
    down = history.Of({EventKind::LinkDown});
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[1].Text, "the link is closed");
    EXPECT_EQ(history.Of({EventKind::LinkUp}).size(), 2u);
    EXPECT_TRUE(history.reports.Reports.empty());
}

TEST(SessionHistory, ALinkThatNeverCameUpRecordsNothing) {
    SessionHistory history;
    history.rig.model.Faults().Silent = true;
    history.rig.session.Connect();
    ASSERT_TRUE(history.rig.RunUntil(
        [&] { return history.rig.state.CommunicationState == LinkState::ConnectFailed; }, 60000));
    history.rig.session.Disconnect();
    EXPECT_TRUE(AllEvents(history.store).empty());
}

TEST(SessionHistory, TroubleCodesAppearCountUpAndClearAsTheControllerHasThem) {
    SessionHistory history(WithCodes(3));
    LinkRig& rig = history.rig;
    ASSERT_TRUE(rig.ConnectAndPoll());
    ASSERT_TRUE(history.RunUntilCodeEvents(3));
    EXPECT_EQ(Codes(history.CodeEvents()),
              (std::vector<std::string>{"code-appeared 100/1 x2", "code-appeared 110/0 x1",
                                        "code-appeared 168/4 x1"}));
    const Event first = history.CodeEvents()[0];
    EXPECT_EQ(first.BarCode, "VX3024060017");
    EXPECT_EQ(first.Code.LampStatus, 0x05);
    EXPECT_EQ(first.Code.EngineHoursRaw, rig.model.Codes().Record(2).EngineHours);

    rig.model.AddTroubleCode(Code(190, 16, 1), false);
    ASSERT_TRUE(history.RunUntilCodeEvents(4));
    rig.model.AddTroubleCode(Code(110, 0, 2), false);
    ASSERT_TRUE(history.RunUntilCodeEvents(5));
    rig.model.RemoveTroubleCode(100, 1);
    ASSERT_TRUE(history.RunUntilCodeEvents(6));
    rig.RunFor(3000); // unchanged reads add nothing
    std::vector<std::string> codes = Codes(history.CodeEvents());
    EXPECT_EQ(std::vector<std::string>(codes.begin() + 3, codes.end()),
              (std::vector<std::string>{"code-appeared 190/16 x1", "code-count-changed 110/0 x2",
                                        "code-cleared 100/1 x2"}));
    EXPECT_EQ(history.CodeEvents()[4].Code.PreviousOccurrences, 1);

    // Connected again, and by another program run on the same store: the
    // codes still held are not new.
    rig.session.Disconnect();
    rig.port.Reopen();
    ASSERT_TRUE(rig.ConnectAndPoll());
    rig.RunFor(2000);
    rig.session.Disconnect();
    history.store.Close();
    EventStore again;
    ASSERT_TRUE(again.Open(history.path).Recording());
    rig.session.SetEventStore(&again);
    rig.model.RemoveTroubleCode(168, 4); // cleared while nobody watched
    rig.port.Reopen();
    ASSERT_TRUE(rig.ConnectAndPoll());
    rig.RunFor(2000);
    EventQuery query;
    query.NewestFirst = false;
    query.Kinds = {EventKind::CodeAppeared, EventKind::CodeCleared, EventKind::CodeCountChanged};
    std::vector<Event> events;
    ASSERT_TRUE(again.Query(query, events).Ok);
    codes = Codes(events);
    ASSERT_EQ(codes.size(), 7u);
    EXPECT_EQ(codes.back(), "code-cleared 168/4 x1");
    rig.session.SetEventStore(nullptr);
}

// The controller clears a code while the program reads its records: the
// record count read at the start of the cycle names a record that is empty
// by the time it is asked for, and the records already held have moved.
// Such a read is not the controller's list and must give no events.
struct ClearedMidReadCase {
    const char* Name;
    uint32_t ClearedSpn; // the code cleared as the records are asked for
    uint8_t ClearedFmi;
    std::vector<std::string> Expected; // the events after the first three
};

void PrintTo(const ClearedMidReadCase& c, std::ostream* out) {
    *out << c.Name;
}

class SessionHistoryClearedMidRead : public testing::TestWithParam<ClearedMidReadCase> {};

TEST_P(SessionHistoryClearedMidRead, GivesOnlyTheRealChanges) {
    const ClearedMidReadCase& c = GetParam();
    SessionHistory history(WithCodes(3));
    LinkRig& rig = history.rig;
    ASSERT_TRUE(rig.ConnectAndPoll());
    ASSERT_TRUE(history.RunUntilCodeEvents(3));
    rig.RunFor(2000);

    bool armed = false;
    rig.tap.rewrite = [&](linktest::Bytes& frame) {
        if (armed && frame.size() > 1 && frame[1] == 38) {
            armed = false;
            rig.model.RemoveTroubleCode(c.ClearedSpn, c.ClearedFmi);
        }
        return true;
    };
    rig.model.AddTroubleCode(Code(190, 16, 1), false);
    armed = true;
    ASSERT_TRUE(rig.RunUntil([&] { return !armed; }, 5000));
    rig.RunFor(5000);

    const std::vector<std::string> codes = Codes(history.CodeEvents());
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(codes.begin() + 3, codes.end()), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    SessionHistory, SessionHistoryClearedMidRead,
    testing::Values(
        ClearedMidReadCase{
            "TheOldestCode", 110, 0, {"code-cleared 110/0 x1", "code-appeared 190/16 x1"}},
        ClearedMidReadCase{
            "AMiddleCode", 100, 1, {"code-cleared 100/1 x2", "code-appeared 190/16 x1"}},
        ClearedMidReadCase{"TheNewCodeItself", 190, 16, {}}),
    [](const testing::TestParamInfo<ClearedMidReadCase>& param) {
        return std::string(param.param.Name);
    });

// Two named links to controllers that share a bar code, recording into one
// store (the gateway): each link's events carry its name, and a code one of
// them holds is never cleared or raised again by the other's reads.
TEST(SessionHistory, NamedLinksOfOneBarCodeKeepTheirOwnCodes) {
    LinkRig withCodes(WithCodes(3));
    LinkRig withoutCodes(WithCodes(0));
    ASSERT_EQ(withCodes.state.Identity.BarcodeNo, withoutCodes.state.Identity.BarcodeNo);
    EventStore store;
    ASSERT_TRUE(store.Open(withCodes.folder.File(EventStoreFileName)).Recording());
    withCodes.session.SetEventStore(&store);
    withCodes.session.SetEventController("gen-a");
    withoutCodes.session.SetEventStore(&store);
    withoutCodes.session.SetEventController("gen-b");

    ASSERT_TRUE(withCodes.ConnectAndPoll());
    withCodes.RunFor(3000);
    ASSERT_TRUE(withoutCodes.ConnectAndPoll());
    withoutCodes.RunFor(3000);
    withCodes.RunFor(3000);

    std::vector<std::string> seen;
    for (const Event& event : AllEvents(store)) {
        seen.push_back(event.Controller + " " + std::string(EventKindName(event.Kind)));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"gen-a link-up", "gen-a code-appeared",
                                              "gen-a code-appeared", "gen-a code-appeared",
                                              "gen-b link-up"}));
    withCodes.session.SetEventStore(nullptr);
    withoutCodes.session.SetEventStore(nullptr);
}

TEST(SessionHistory, AFullListReadOverSeveralRequestsIsRecordedOnceComplete) {
    for (const bool alert : {false, true}) {
        SCOPED_TRACE(alert ? "with an alert" : "without an alert");
        SessionHistory history(WithCodes(100, alert));
        ASSERT_TRUE(history.rig.ConnectAndPoll());
        ASSERT_TRUE(history.RunUntilCodeEvents(10));
        history.rig.RunFor(5000);
        // Ten distinct codes among the 100 records (the sample set, counted up).
        const std::vector<Event> events = history.CodeEvents();
        ASSERT_EQ(events.size(), 10u);
        for (const Event& event : events) {
            EXPECT_EQ(event.Kind, EventKind::CodeAppeared);
            EXPECT_GE(event.Code.Occurrences, 10); // the newest record of each code
        }
    }
}

TEST(SessionHistory, NewCodesInAFullListAreRecordedRoundTheEnd) {
    SessionHistory history(WithCodes(100));
    ASSERT_TRUE(history.rig.ConnectAndPoll());
    ASSERT_TRUE(history.RunUntilCodeEvents(10));
    for (uint32_t spn = 2000; spn < 2003; ++spn) {
        history.rig.model.AddTroubleCode(Code(spn, 1, 1), false); // records 1, 2, 3
    }
    ASSERT_TRUE(history.RunUntilCodeEvents(13));
    history.rig.RunFor(3000);
    const std::vector<std::string> codes = Codes(history.CodeEvents());
    EXPECT_EQ(std::vector<std::string>(codes.begin() + 10, codes.end()),
              (std::vector<std::string>{"code-appeared 2000/1 x1", "code-appeared 2001/1 x1",
                                        "code-appeared 2002/1 x1"}));
}

TEST(SessionHistory, AParameterWriteRecordsEachValueBeforeAfterAndReadBack) {
    for (const bool shortAck : {false, true}) {
        SCOPED_TRACE(shortAck ? "acknowledged short" : "acknowledged");
        SessionHistory history;
        LinkRig& rig = history.rig;
        ASSERT_TRUE(rig.ConnectAndPoll());
        std::string hours;
        ParametersToUnits({rig.state.Settings, hours, "."}, rig.state);
        const int32_t brightness = rig.state.ParameterList[0].value;
        const int32_t maxRpm = rig.state.ParameterList[12].value;
        rig.state.Settings.LCDBrightness = brightness == 8 ? 7 : 8;
        rig.state.Settings.MaxRPM = maxRpm + 500;
        rig.model.Faults().ShortWriteAck = shortAck;
        ASSERT_TRUE(rig.session.StartParameterWrite());
        ASSERT_TRUE(rig.RunUntil([&] { return rig.state.CommunicationState == LinkState::Polling; },
                                 30000));

        const std::vector<Event> writes = history.Of({EventKind::ParameterWrite});
        ASSERT_EQ(writes.size(), 1u);
        const Event& write = writes[0];
        EXPECT_EQ(write.Outcome, shortAck ? ActionOutcome::Failed : ActionOutcome::Succeeded);
        ASSERT_EQ(write.Parameters.size(), 2u);
        EXPECT_EQ(write.Parameters[0].Id, 1);
        EXPECT_EQ(write.Parameters[0].OldValue, brightness);
        EXPECT_EQ(write.Parameters[0].NewValue, rig.state.Settings.LCDBrightness);
        EXPECT_EQ(write.Parameters[1].Id, 13);
        EXPECT_EQ(write.Parameters[1].OldValue, maxRpm);
        EXPECT_EQ(write.Parameters[1].NewValue, maxRpm + 500);
        for (const ParameterChange& change : write.Parameters) {
            EXPECT_EQ(change.Acknowledged, !shortAck);
            EXPECT_EQ(change.ReadBack, !shortAck);
            if (!shortAck) {
                EXPECT_EQ(change.ReadBackValue, change.NewValue);
                EXPECT_EQ(rig.model.Parameter(change.Id), change.NewValue);
            }
        }
        // A write with nothing to send records nothing.
        ParametersToUnits({rig.state.Settings, hours, "."}, rig.state);
        ASSERT_TRUE(rig.session.StartParameterWrite());
        ASSERT_TRUE(rig.RunUntil([&] { return rig.state.CommunicationState == LinkState::Polling; },
                                 30000));
        EXPECT_EQ(history.Of({EventKind::ParameterWrite}).size(), 1u);
    }
}

TEST(SessionHistory, PictureActionsWithTheirBlocksAndOutcome) {
    SessionHistory history;
    LinkRig& rig = history.rig;
    ASSERT_TRUE(rig.ConnectAndPoll());
    const auto finished = [&] { return rig.state.PictureAction == Picture::None; };

    ASSERT_TRUE(rig.session.StartPictureDownload());
    ASSERT_TRUE(rig.RunUntil(finished, 30000));
    rig.state.PictureLoaded = true;
    ASSERT_TRUE(rig.session.StartPictureUpload());
    ASSERT_TRUE(rig.RunUntil(finished, 30000));
    // Cancelled after two blocks.
    ASSERT_TRUE(rig.session.StartPictureDownload());
    ASSERT_TRUE(rig.RunUntil([&] { return PictureBlock(rig.state) == 2; }, 5000));
    ASSERT_TRUE(rig.session.CancelPictureAction());
    // Replaced by another after three.
    rig.state.PictureLoaded = true; // a download blanks it
    ASSERT_TRUE(rig.session.StartPictureUpload());
    ASSERT_TRUE(rig.RunUntil([&] { return PictureBlock(rig.state) == 3; }, 5000));
    ASSERT_TRUE(rig.session.StartDefaultPicture());
    ASSERT_TRUE(rig.RunUntil([&] { return rig.state.PictureState == LampColour::Lime; }, 5000));
    // The controller holds no picture of its own now: nothing to download.
    ASSERT_TRUE(rig.session.StartPictureDownload());
    ASSERT_TRUE(rig.RunUntil(finished, 30000));
    rig.session.Disconnect();

    const std::vector<Event> pictures = history.Of(
        {EventKind::PictureDownload, EventKind::PictureUpload, EventKind::PictureDefault});
    std::vector<std::string> got;
    for (const Event& event : pictures) {
        got.push_back(std::string(EventKindName(event.Kind)) + " " + std::to_string(event.Blocks) +
                      " " + (event.Outcome == ActionOutcome::Succeeded ? "lime" : "red"));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"picture-download 160 lime", "picture-upload 160 lime",
                                             "picture-download 2 red", "picture-upload 3 red",
                                             "picture-default 0 lime", "picture-download 0 red"}));
}

TEST(SessionHistory, APictureActionTheLinkStopsEndsBeforeTheLinkDown) {
    SessionHistory history;
    LinkRig& rig = history.rig;
    ASSERT_TRUE(rig.ConnectAndPoll());
    ASSERT_TRUE(rig.session.StartPictureDownload());
    ASSERT_TRUE(rig.RunUntil([&] { return PictureBlock(rig.state) == 5; }, 5000));
    rig.session.Disconnect();
    const std::vector<Event> all = AllEvents(history.store);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].Kind, EventKind::PictureDownload);
    EXPECT_EQ(all[1].Blocks, 5);
    EXPECT_EQ(all[1].Outcome, ActionOutcome::Failed);
    EXPECT_EQ(all[2].Kind, EventKind::LinkDown);
}

TEST(SessionHistory, DemoModeRecordsNothing) {
    SessionHistory history;
    ASSERT_EQ(history.rig.session.ToggleDemo(), DemoToggle::Entered);
    for (int i = 0; i < 50; ++i) {
        history.rig.session.TickDemo();
        history.rig.clock.Advance(1000);
    }
    EXPECT_TRUE(AllEvents(history.store).empty());
}

#ifndef _WIN32
// A full disk while the link runs: the link goes on, the front end hears it
// once, and the events go in once there is room again.
TEST(SessionHistory, AFullDiskKeepsTheLinkRunningAndTheEventsWaiting) {
    SessionHistory history(WithCodes(2));
    LinkRig& rig = history.rig;
    {
        support::FileSizeLimit full(
            static_cast<rlim_t>(std::max(SizeOf(history.path + "-wal"), SizeOf(history.path))));
        ASSERT_TRUE(rig.ConnectAndPoll());
        rig.RunFor(3000);
        rig.model.AddTroubleCode(Code(190, 16, 1), false);
        rig.RunFor(3000);
        EXPECT_EQ(rig.state.CommunicationState, LinkState::Polling);
        EXPECT_EQ(history.store.Pending(), 4u); // link up, two codes, one more
        ASSERT_EQ(history.reports.Reports.size(), 1u);
        EXPECT_EQ(history.reports.Reports[0].Outcome, AppendOutcome::Queued);
        EXPECT_NE(history.reports.Reports[0].Error.find("cannot write to"), std::string::npos);
        EXPECT_TRUE(AllEvents(history.store).empty());
    }
    // The record timer tries again every few seconds.
    for (int i = 0; i < 12 && history.store.Pending() > 0; ++i) {
        rig.session.TickRecorder();
        rig.RunFor(500);
    }
    EXPECT_EQ(history.store.Pending(), 0u);
    ASSERT_EQ(history.reports.Reports.size(), 2u);
    EXPECT_EQ(history.reports.Reports[1].Outcome, AppendOutcome::Written);
    EXPECT_EQ(Codes(history.CodeEvents()),
              (std::vector<std::string>{"code-appeared 100/1 x2", "code-appeared 110/0 x1",
                                        "code-appeared 190/16 x1"}));
}
#endif // Windows has no file-size limit to fill the disk with

} // namespace
} // namespace vx30::eventstest

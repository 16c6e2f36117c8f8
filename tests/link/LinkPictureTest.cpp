/*
 * Tests the cover-picture actions that run between the polls. Download reads the two-byte marker
 * at 0x06FE and then each 60-byte block from 0x0700. Upload writes every block and then the
 * marker. Default writes only a marker of 0, 0. The helpers pick the memory read and write
 * requests out of the sent frames and build the block sequence the tests expect. The tests then
 * cover giving up after five unconfirmed requests, the link stopping, cancelling, late block
 * answers, and which link states let the buttons act and why a refusal is given.
 */
#include "LinkRig.h"

#include "protocol/ReplyBytes.h"

#include "link/LinkDispatch.h"
#include "link/PictureTransfer.h"
#include "protocol/ProtocolConstants.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vx30::linktest {
namespace {

// The action returns to None both on success and when it gives up.
bool Finished(const LinkRig& rig) {
    return rig.state.PictureAction == Picture::None;
}

// Copies n bytes of the simulated controller's memory from the given address.
Bytes Controller(const LinkRig& rig, uint16_t address, int32_t n) {
    const uint8_t* memory = rig.model.Memory() + address;
    return Bytes(memory, memory + n);
}

Bytes CoverBytes(const ProgramState& state) {
    return Bytes(state.CoverPicture, state.CoverPicture + CoverPictureSize);
}

// Picture requests in the order sent: (code, count, address).
struct PictureRequest {
    uint8_t code;
    uint8_t count;
    uint16_t address;
    // Lets the vector comparisons below compare whole request lists.
    bool operator==(const PictureRequest& other) const {
        return code == other.code && count == other.count && address == other.address;
    }
};

std::vector<PictureRequest> PictureRequests(const LinkRig& rig, size_t from) {
    std::vector<PictureRequest> requests;
    for (size_t i = from; i < rig.tap.Sent.size(); ++i) {
        const SentFrame& frame = rig.tap.Sent[i];
        if (frame.Code() == FunctionCode::ReadMemory || frame.Code() == FunctionCode::WriteMemory) {
            // Poll frames use other function codes, so they are skipped here.
            requests.push_back({frame.Code(), frame.Count(), frame.Address()});
        }
    }
    return requests;
}

std::vector<PictureRequest> Blocks(uint8_t code) {
    std::vector<PictureRequest> blocks;
    for (int32_t b = 0; b < PictureBlockCount; ++b) {
        // One request per block, each 60 bytes from 0x0700 upward. The last block, 159, starts at
        // 0x0700 + 60 × 159 = 0x2C44.
        blocks.push_back({code, 60, static_cast<uint16_t>(0x0700 + 60 * b)});
    }
    return blocks;
}

size_t PollReadsSince(const LinkRig& rig, size_t from) {
    size_t n = 0;
    for (size_t i = from; i < rig.tap.Sent.size(); ++i) {
        n += LinkRig::IsPollRead(rig.tap.Sent[i]) ? 1 : 0;
    }
    return n;
}

// Inclusive, so Counting(160) gives 161 values: a progress report at the start and one after each
// of the 160 blocks.
std::vector<int32_t> Counting(int32_t last) {
    std::vector<int32_t> values;
    for (int32_t v = 0; v <= last; ++v) {
        values.push_back(v);
    }
    return values;
}

TEST(LinkPicture, DownloadReadsTheMarkerThenEveryBlockInOrder) {
    LinkRig rig;
    ASSERT_TRUE(rig.ConnectAndPoll());
    // Filled with a non-zero byte so the blanking at the start of the download can be seen.
    std::memset(rig.state.CoverPicture, 0xA5, CoverPictureSize);
    rig.state.PictureLoaded = true;
    const size_t from = rig.tap.Sent.size();

    ASSERT_TRUE(rig.session.StartPictureDownload());
    EXPECT_FALSE(rig.state.PictureLoaded);
    EXPECT_EQ(CoverBytes(rig.state), Bytes(CoverPictureSize, 0)); // blanked and shown
    EXPECT_EQ(rig.events.Cover, 1);
    ASSERT_TRUE(rig.RunUntil([&] { return Finished(rig); }, 30000));

    auto expected = Blocks(FunctionCode::ReadMemory);
    // The marker read comes before the first block read.
    expected.insert(expected.begin(), {FunctionCode::ReadMemory, 2, 0x06FE});
    EXPECT_TRUE(PictureRequests(rig, from) == expected);
    EXPECT_EQ(CoverBytes(rig.state), Controller(rig, 0x0700, CoverPictureSize));
    EXPECT_EQ(rig.state.PictureState, LampColour::Lime);
    // The lamp turns green when the action starts and lime when it finishes.
    EXPECT_EQ(rig.events.Lamps, std::vector<LampColour>({LampColour::Green, LampColour::Lime}));
    EXPECT_EQ(rig.events.Progress, Counting(160));
    EXPECT_EQ(rig.events.Cover, 2);
    EXPECT_EQ(PictureStage(rig.state), PictureStages::Finished);
    EXPECT_FALSE(rig.state.PictureLoaded);
    // The polls went on between the picture frames.
    EXPECT_GE(PollReadsSince(rig, from), 5u);
    EXPECT_EQ(rig.state.CommunicationState, LinkState::Polling);
}

TEST(LinkPicture, UploadWritesEveryBlockThenTheMarker) {
    sim::ModelSettings settings;
    settings.UserPicture = false;
    LinkRig rig(settings);
    ASSERT_TRUE(rig.ConnectAndPoll());
    for (int32_t i = 0; i < CoverPictureSize; ++i) {
        // Each byte differs from its neighbours, so a block written to the wrong address would
        // show in the comparison.
        rig.state.CoverPicture[i] = static_cast<uint8_t>(i * 7 + i / 40);
    }
    rig.state.PictureLoaded = true;
    const size_t from = rig.tap.Sent.size();

    ASSERT_TRUE(rig.session.StartPictureUpload());
    ASSERT_TRUE(rig.RunUntil([&] { return Finished(rig); }, 30000));

    auto expected = Blocks(FunctionCode::WriteMemory);
    EXPECT_EQ(expected.back().address, 0x2C44);
    expected.push_back({FunctionCode::WriteMemory, 2, 0x06FE});
    EXPECT_TRUE(PictureRequests(rig, from) == expected);
    EXPECT_EQ(rig.SentSince(from, FunctionCode::WriteMemory).back().Frame[9], 200);
    EXPECT_EQ(rig.SentSince(from, FunctionCode::WriteMemory).back().Frame[10], 115);
    EXPECT_EQ(Controller(rig, 0x0700, CoverPictureSize), CoverBytes(rig.state));
    // The controller starts without a user picture here, so only the upload can have set one.
    EXPECT_TRUE(rig.model.HoldsUserPicture());
    EXPECT_EQ(rig.state.PictureState, LampColour::Lime);
    EXPECT_EQ(rig.events.Progress, Counting(160));
    EXPECT_TRUE(rig.state.PictureLoaded); // the file's picture can go again
    EXPECT_GE(PollReadsSince(rig, from), 5u);
}

TEST(LinkPicture, DefaultWritesTheBuiltInMarker) {
    LinkRig rig;
    ASSERT_TRUE(rig.ConnectAndPoll());
    ASSERT_TRUE(rig.model.HoldsUserPicture());
    const size_t from = rig.tap.Sent.size();

    ASSERT_TRUE(rig.session.StartDefaultPicture());
    ASSERT_TRUE(rig.RunUntil([&] { return Finished(rig); }, 2000));
    // Extra time shows that the default action sends nothing after its single marker write.
    rig.RunFor(2000);

    const auto requests = rig.SentSince(from, FunctionCode::WriteMemory);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Count(), 2);
    EXPECT_EQ(requests[0].Address(), 0x06FE);
    EXPECT_EQ(requests[0].Frame[9], 0);
    EXPECT_EQ(requests[0].Frame[10], 0);
    EXPECT_FALSE(rig.model.HoldsUserPicture());
    EXPECT_EQ(rig.state.PictureState, LampColour::Lime);
    // The default action writes no blocks and so reports no progress.
    EXPECT_TRUE(rig.events.Progress.empty());
    EXPECT_EQ(rig.state.CommunicationState, LinkState::Polling);
    EXPECT_GE(PollReadsSince(rig, from), 3u);
}

// A picture request the controller never confirms ends its action after
// five tries, with the red lamp; the polls go on.
struct GiveUpCase {
    const char* name;
    // Sets whether the simulated controller starts with a user picture.
    bool userPicture;
    uint8_t lostCode; // requests of this code never reach the controller; 0 none
    // The button function that starts the action.
    bool (*start)(LinkContext&);
    // The request the stalled action keeps sending, expected five times.
    PictureRequest repeated;
    bool markerEmpty; // the red end is known to come from a marker reading 0, 0
};

class LinkPictureGiveUp : public ::testing::TestWithParam<GiveUpCase> {};

TEST_P(LinkPictureGiveUp, FiveUnconfirmedRequestsEndTheActionRed) {
    sim::ModelSettings settings;
    settings.UserPicture = GetParam().userPicture;
    LinkRig rig(settings);
    if (GetParam().lostCode != 0) {
        const uint8_t lost = GetParam().lostCode;
        // Drops every frame of the lost code, while the polls, which use other codes, still pass.
        rig.tap.rewrite = [lost](Bytes& frame) { return frame[1] != lost; };
    }
    ASSERT_TRUE(rig.ConnectAndPoll());
    rig.state.PictureLoaded = true;
    const size_t from = rig.tap.Sent.size();

    ASSERT_TRUE(GetParam().start(rig.link));
    ASSERT_TRUE(rig.RunUntil([&] { return Finished(rig); }, 20000));

    // The action never gets past its first request.
    EXPECT_TRUE(PictureRequests(rig, from) == std::vector<PictureRequest>(5, GetParam().repeated));
    EXPECT_EQ(rig.state.PictureState, LampColour::Red);
    EXPECT_EQ(rig.events.Lamps.back(), LampColour::Red);
    EXPECT_EQ(rig.state.PictureMarkerEmpty, GetParam().markerEmpty);
    // A failed picture action leaves the link polling.
    EXPECT_EQ(rig.state.CommunicationState, LinkState::Polling);
    const size_t after = rig.tap.Sent.size();
    rig.RunFor(2000);
    // After giving up, no further picture request is sent.
    EXPECT_TRUE(PictureRequests(rig, after).empty());
    EXPECT_GE(PollReadsSince(rig, after), 3u);
}

INSTANTIATE_TEST_SUITE_P(Controllers, LinkPictureGiveUp,
                         ::testing::Values(
                             // The marker reads 0, 0: the controller holds no picture to download.
                             GiveUpCase{"noPictureToDownload",
                                        false,
                                        0,
                                        StartPictureDownload,
                                        {FunctionCode::ReadMemory, 2, 0x06FE},
                                        true},
                             // The same five unanswered marker reads, but
                             // no answer said the controller holds none.
                             GiveUpCase{"downloadLostOnTheLine",
                                        true,
                                        FunctionCode::ReadMemory,
                                        StartPictureDownload,
                                        {FunctionCode::ReadMemory, 2, 0x06FE},
                                        false},
                             GiveUpCase{"uploadLostOnTheLine",
                                        true,
                                        FunctionCode::WriteMemory,
                                        StartPictureUpload,
                                        {FunctionCode::WriteMemory, 60, 0x0700},
                                        false},
                             GiveUpCase{"defaultLostOnTheLine",
                                        true,
                                        FunctionCode::WriteMemory,
                                        StartDefaultPicture,
                                        {FunctionCode::WriteMemory, 2, 0x06FE},
                                        false}),
                         [](const ::testing::TestParamInfo<GiveUpCase>& param) {
                             return param.param.name;
                         });

TEST(LinkPicture, APendingActionEndsRedWhenTheLinkStops) {
    // Runs once with the link stopped by silence and PollFailed, and once by Disconnect.
    for (const bool disconnect : {false, true}) {
        LinkRig rig;
        ASSERT_TRUE(rig.ConnectAndPoll());
        ASSERT_TRUE(rig.session.StartPictureDownload());
        // Stops mid-transfer, once at least three blocks have been taken.
        ASSERT_TRUE(rig.RunUntil([&] { return PictureBlock(rig.state) >= 3; }, 5000));
        if (disconnect) {
            rig.session.Disconnect();
        } else {
            rig.model.Faults().Silent = true;
            ASSERT_TRUE(rig.RunUntil([&] { return !rig.state.LinkTimerRunning; }, 10000));
            EXPECT_EQ(rig.state.CommunicationState, LinkState::PollFailed);
        }
        EXPECT_EQ(rig.state.PictureAction, Picture::None) << disconnect;
        EXPECT_EQ(rig.state.PictureState, LampColour::Red) << disconnect;
        EXPECT_EQ(rig.events.Lamps.back(), LampColour::Red) << disconnect;

        // Started again, the link does not take the old transfer up.
        rig.model.Faults().Silent = false;
        // Disconnect closed the port, so it must be reopened before Connect. The PollFailed branch
        // only needs Restart.
        if (disconnect) {
            rig.port.Reopen();
            rig.session.Connect();
        } else {
            EXPECT_EQ(rig.session.Restart(), LinkRestart::Restarted);
        }
        const size_t from = rig.tap.Sent.size();
        ASSERT_TRUE(
            rig.RunUntil([&] { return rig.state.CommunicationState == LinkState::Polling; }, 5000));
        rig.RunFor(2000);
        // No picture request follows, so the stopped action is not resumed.
        EXPECT_TRUE(PictureRequests(rig, from).empty()) << disconnect;
    }
}

TEST(LinkPicture, AFifthTryLeftUnansweredEndsTheActionAtTheNextPictureStep) {
    // The fifth marker read was on its way when an Up Load took the link; its
    // time-out passed in state 7, so the picture step finds the count spent.
    LinkRig rig;
    ASSERT_TRUE(rig.ConnectAndPoll());
    ASSERT_TRUE(rig.session.StartPictureDownload());
    // Five tries already spent, with the poll cycle set to the picture step.
    rig.state.PictureRetryCount = 5;
    rig.state.CommunicationStep = PollStep::Picture;
    const size_t from = rig.tap.Sent.size();
    // A single tick is enough for the picture step to find the count spent.
    rig.Tick();
    EXPECT_TRUE(PictureRequests(rig, from).empty());
    EXPECT_EQ(rig.state.PictureAction, Picture::None);
    EXPECT_EQ(rig.state.PictureState, LampColour::Red);
    // Instead of sending, the cycle moves on to its wait step.
    EXPECT_EQ(rig.state.CommunicationStep, PollStep::Wait);
}

TEST(LinkPicture, CancelEndsTheActionAndIgnoresItsLateAnswer) {
    LinkRig rig;
    ASSERT_TRUE(rig.ConnectAndPoll());
    ASSERT_TRUE(rig.session.StartPictureDownload());
    // Cancelled the moment the request for block 2 is on the line.
    ASSERT_TRUE(rig.RunUntil(
        [&] {
            // The block 2 request is the read at 0x0700 + 60 × 2.
            return !rig.tap.Sent.empty() &&
                   rig.tap.Sent.back().Code() == FunctionCode::ReadMemory &&
                   rig.tap.Sent.back().Address() == 0x0700 + 120;
        },
        5000));
    ASSERT_TRUE(rig.session.CancelPictureAction());
    EXPECT_EQ(rig.state.PictureState, LampColour::Red);
    rig.RunFor(1000);

    // The late answer for block 2 neither advances the block count nor fills its bytes.
    EXPECT_EQ(PictureBlock(rig.state), 2);
    EXPECT_EQ(Bytes(rig.state.CoverPicture + 120, rig.state.CoverPicture + 180), Bytes(60, 0));
    // Block 1, answered before the cancel, stays stored.
    EXPECT_EQ(Bytes(rig.state.CoverPicture + 60, rig.state.CoverPicture + 120),
              Controller(rig, 0x0700 + 60, 60));
    EXPECT_FALSE(rig.session.CancelPictureAction()); // nothing pending any more
    EXPECT_EQ(rig.events.Lamps.back(), LampColour::Red);
}

TEST(LinkPicture, ALateBlockIsStoredButNotCounted) {
    LinkRig rig;
    rig.state.CommunicationState = LinkState::Polling;
    rig.state.PictureAction = Picture::Download;
    // Sets up a download that is awaiting block 6, with one retry counted.
    PictureStage(rig.state) = PictureStages::Second;
    PictureBlock(rig.state) = 6;
    rig.state.AwaitingReply = true;
    rig.state.RetryCount = 1;

    // Count 60, then the address low byte first: 0x0700 + 300 = 0x082C.
    Bytes block5 = {60, 0x2C, 0x08, 0, 0}; // 0x0700 + 60 * 5
    block5.insert(block5.end(), 60, 0x5C);
    test::PlaceReply(rig.state.RxRing, test::Reply(FunctionCode::ReadMemory, block5));
    // DispatchReply takes the reply placed in RxRing and routes it to the picture handler.
    DispatchReply(rig.link);

    // Block 5 lands at offset 300, but the awaited block, the retry count and the progress stay as
    // they were.
    EXPECT_EQ(Bytes(rig.state.CoverPicture + 300, rig.state.CoverPicture + 360), Bytes(60, 0x5C));
    EXPECT_EQ(PictureBlock(rig.state), 6);
    EXPECT_TRUE(rig.state.AwaitingReply);
    EXPECT_EQ(rig.state.RetryCount, 1);
    EXPECT_TRUE(rig.events.Progress.empty());

    // 0x0700 + 360 = 0x0868.
    Bytes block6 = {60, 0x68, 0x08, 0, 0}; // the block awaited
    block6.insert(block6.end(), 60, 0x66);
    test::PlaceReply(rig.state.RxRing, test::Reply(FunctionCode::ReadMemory, block6));
    DispatchReply(rig.link);
    // Only the awaited block advances the count, clears AwaitingReply and reports progress.
    EXPECT_EQ(PictureBlock(rig.state), 7);
    EXPECT_FALSE(rig.state.AwaitingReply);
    EXPECT_EQ(rig.events.Progress, std::vector<int32_t>({7}));
}

TEST(LinkPicture, ButtonsActOnlyWhilePolling) {
    LinkRig rig;
    rig.state.PictureLoaded = true;
    using Click = bool (*)(LinkContext&);
    const Click starts[] = {StartPictureDownload, StartPictureUpload, StartDefaultPicture};
    // Link timer stopped, in every state; and running but not polling.
    for (int32_t n = 0; n <= 7; ++n) {
        const auto s = static_cast<LinkState>(n);
        rig.state.CommunicationState = s;
        // First pass: the timer is stopped, so every click is refused in every state.
        rig.state.LinkTimerRunning = false;
        for (Click click : starts) {
            EXPECT_FALSE(click(rig.link)) << "state " << s;
        }
        // Second pass: the timer runs in every state except Polling, which keeps it stopped so
        // both passes refuse there.
        rig.state.LinkTimerRunning = s != LinkState::Polling;
        for (Click click : starts) {
            EXPECT_FALSE(click(rig.link)) << "state " << s;
        }
    }
    EXPECT_EQ(rig.state.PictureAction, Picture::None);
    EXPECT_FALSE(rig.session.CancelPictureAction());
    EXPECT_TRUE(rig.events.Lamps.empty());
    // Refused clicks leave the loaded flag as it was.
    EXPECT_TRUE(rig.state.PictureLoaded);

    rig.state.CommunicationState = LinkState::Polling;
    rig.state.LinkTimerRunning = true;
    rig.state.PictureLoaded = false;
    EXPECT_FALSE(rig.session.StartPictureUpload());  // nothing loaded from a file
    EXPECT_FALSE(rig.session.CancelPictureAction()); // nothing pending
    EXPECT_TRUE(rig.session.StartDefaultPicture());
    // A start while another action is pending takes over from it.
    EXPECT_TRUE(rig.session.StartPictureDownload()); // replaces the running action
    EXPECT_EQ(rig.state.PictureAction, Picture::Download);
    EXPECT_TRUE(rig.session.CancelPictureAction());
    EXPECT_EQ(rig.state.PictureAction, Picture::None);
    // One green for each started action and one red for the cancel.
    EXPECT_EQ(rig.events.Lamps,
              std::vector<LampColour>({LampColour::Green, LampColour::Green, LampColour::Red}));
}

// What a refused button says, by what keeps the action from starting; the
// link is looked at before the loaded picture.
TEST(LinkPicture, ARefusedActionSaysWhy) {
    struct Case {
        bool timerRunning;
        LinkState state;
        bool loaded;
        vx30::Picture action;
        PictureRefusal expected;
    };
    // The checks run in order: a stopped timer first, then a link that is not polling or is
    // writing parameters, and only then, for Upload, a missing loaded picture.
    const Case cases[] = {
        {false, LinkState::Closed, true, Picture::Download, PictureRefusal::LinkStopped},
        {false, LinkState::Polling, true, Picture::Default, PictureRefusal::LinkStopped},
        {false, LinkState::Closed, false, Picture::Upload, PictureRefusal::LinkStopped},
        {true, LinkState::Connecting, true, Picture::Download, PictureRefusal::NotPolling},
        {true, LinkState::ReadingIdentity, true, Picture::Upload, PictureRefusal::NotPolling},
        {true, LinkState::WritingParameters, true, Picture::Default,
         PictureRefusal::WritingParameters},
        {true, LinkState::WritingParameters, false, Picture::Upload,
         PictureRefusal::WritingParameters},
        {true, LinkState::Polling, false, Picture::Upload, PictureRefusal::NoPictureLoaded},
        {true, LinkState::Polling, false, Picture::Download, PictureRefusal::None},
        {true, LinkState::Polling, false, Picture::Default, PictureRefusal::None},
        {true, LinkState::Polling, true, Picture::Upload, PictureRefusal::None},
    };
    using Click = bool (*)(LinkContext&);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "state " << c.state << " action " << c.action
                     << (c.timerRunning ? " running" : " stopped") << (c.loaded ? " loaded" : ""));
        LinkRig rig;
        rig.state.LinkTimerRunning = c.timerRunning;
        rig.state.CommunicationState = c.state;
        rig.state.PictureLoaded = c.loaded;
        EXPECT_EQ(PictureActionRefusal(rig.state, c.action), c.expected);
        // The buttons go by the same rule.
        const Click click = c.action == Picture::Download ? StartPictureDownload
                            : c.action == Picture::Upload ? StartPictureUpload
                                                          : StartDefaultPicture;
        // A click starts its action exactly when no refusal is given.
        EXPECT_EQ(click(rig.link), c.expected == PictureRefusal::None);
    }
}

} // namespace
} // namespace vx30::linktest

/*
 * Drives the link session against a simulated controller and checks the connect handshake: echo
 * requests, then a 32-parameter identity read, then polling. Simulated time moves in ticks through
 * RunUntil and RunFor. The rig keeps every frame the program built (Built), every frame that
 * reached the line (tap.Sent), and the events the program raised, and the tests read all three. A
 * failure shows as the link timer turning off, so the failure tests run until LinkTimerRunning
 * drops and then read which failed state was left. Other tests cover what Connect clears, what
 * Restart returns in each state, Disconnect, and a millisecond counter that wraps.
 */
#include "LinkRig.h"

#include "demo/DemoMode.h"
#include "history/RecordSample.h"
#include "protocol/ProtocolConstants.h"

#include <gtest/gtest.h>

#include <climits>

namespace vx30::linktest {
namespace {

// Looks only at CommunicationState; the link timer is not consulted.
bool InState(const LinkRig& rig, LinkState s) {
    return rig.state.CommunicationState == s;
}

TEST(LinkConnect, ThreeAnsweredEchoesThenIdentityThenPolling) {
    LinkRig rig;
    rig.session.Connect();
    EXPECT_EQ(rig.state.CommunicationState, LinkState::Connecting);
    EXPECT_TRUE(rig.state.LinkTimerRunning);
    // Connect starts the link timer once, and the rig logs that as a single true.
    ASSERT_EQ(rig.events.Timer, std::vector<bool>({true}));

    // RunUntil reports false when the condition is still unmet at its bound, so a handshake that
    // stalls fails here and not at a later check.
    ASSERT_TRUE(rig.RunUntil([&] { return !InState(rig, LinkState::Connecting); }, 1000));
    EXPECT_EQ(rig.state.CommunicationState, LinkState::ReadingIdentity);
    // Each echo goes out on the turn after the previous one was answered.
    const auto echoes = rig.SentSince(0, FunctionCode::Echo);
    ASSERT_EQ(echoes.size(), 3u);
    // Nothing but the three echoes went out during the handshake, because tap.Sent holds every
    // frame that reached the line.
    EXPECT_EQ(rig.tap.Sent.size(), 3u);
    // An answered echo lets the next one go on the following tick or the one after, so two ticks
    // bound the gap.
    EXPECT_LE(echoes[1].Time - echoes[0].Time, 2 * LinkRig::TickMs);
    EXPECT_LE(echoes[2].Time - echoes[1].Time, 2 * LinkRig::TickMs);
    // Each carries fresh random bytes, and the answer carried them back.
    EXPECT_NE(Bytes(echoes[0].Frame.begin() + 4, echoes[0].Frame.begin() + 6),
              Bytes(echoes[1].Frame.begin() + 4, echoes[1].Frame.begin() + 6));
    EXPECT_EQ(rig.state.EchoMatches, 0);
    // One event for each echo answer, each reporting 8 bytes received.
    EXPECT_EQ(rig.events.ReceiveNum, std::vector<std::string>(3, "Receive Num : 8"));

    ASSERT_TRUE(rig.RunUntil([&] { return InState(rig, LinkState::Polling); }, 1000));
    const auto reads = rig.SentSince(0, FunctionCode::ReadParameters);
    // The identity is read in a single request that names all 32 parameters.
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].Count(), 32);
    EXPECT_EQ(rig.state.CommunicationStep, PollStep::Parameters);
    EXPECT_EQ(rig.state.Identity.FirmwareVersion, "2.10");
    EXPECT_EQ(rig.state.Identity.BarcodeNo, "VX3024060017");
    EXPECT_EQ(rig.state.Identity.DeviceAddress, "6");
    EXPECT_EQ(rig.events.Identity, 1);
    ASSERT_EQ(rig.events.Armed.size(), 1u);
    EXPECT_TRUE(rig.state.RecordArmed);
    // The record file name carries the barcode that was just read.
    EXPECT_NE(rig.state.RecordFileName.find("20240612-VX3024060017.rec"), std::string::npos);
    // The last receive count is the length of the identity answer, 167 bytes.
    EXPECT_EQ(rig.events.ReceiveNum.back(), "Receive Num : 167");
}

// A peer that never answers properly: five echoes a second apart, then the
// failed state with the timer stopped; the stop image starts five more.
struct NoAnswerCase {
    // Becomes the test-name suffix through the name generator passed to INSTANTIATE_TEST_SUITE_P.
    const char* name;
    // Runs before Connect and breaks the peer or the port in one way.
    std::function<void(LinkRig&)> spoil;
};

class LinkNoAnswer : public ::testing::TestWithParam<NoAnswerCase> {};

TEST_P(LinkNoAnswer, FiveEchoesASecondApartThenStateTwo) {
    LinkRig rig;
    // The fault must be set before Connect, or the first echo would already be answered.
    GetParam().spoil(rig);
    rig.session.Connect();
    const int32_t start = rig.Now();
    // Runs until the timer stops, because the timer turning off is what marks a failed handshake.
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.state.LinkTimerRunning; }, 10000));
    EXPECT_EQ(rig.state.CommunicationState, LinkState::ConnectFailed);
    // Counts built frames, not sent ones, because in the portClosed and noPort cases no echo ever
    // reaches the tap.
    const auto echoes = rig.BuiltSince(0, FunctionCode::Echo);
    ASSERT_EQ(echoes.size(), 5u);
    // The first echo is built in the same tick as Connect.
    EXPECT_EQ(echoes[0].Time, start);
    for (size_t i = 1; i < echoes.size(); ++i) {
        // Each retry waits out the full 1000 ms time-out, rounded to the rig's ticks by
        // AfterTimeout.
        EXPECT_EQ(echoes[i].Time - echoes[i - 1].Time, LinkRig::AfterTimeout(1000)) << "echo " << i;
    }
    // Stopped one second after the fifth send, and the timer is off for good.
    EXPECT_EQ(rig.Now() - echoes[4].Time, 1000 + LinkRig::TickMs);
    EXPECT_EQ(rig.events.Timer, std::vector<bool>({true, false}));
    rig.RunFor(3000);
    // Three more seconds build nothing, so the failed state does not retry by itself.
    EXPECT_EQ(rig.Built.size(), 5u);

    // From ConnectFailed, Restart goes straight back to Connecting.
    EXPECT_EQ(rig.session.Restart(), LinkRestart::Restarted);
    EXPECT_EQ(rig.state.CommunicationState, LinkState::Connecting);
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.state.LinkTimerRunning; }, 10000));
    EXPECT_EQ(rig.state.CommunicationState, LinkState::ConnectFailed);
    // The restarted handshake gives up after five more echoes, which makes ten in total.
    EXPECT_EQ(rig.BuiltSince(0, FunctionCode::Echo).size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(
    Peers, LinkNoAnswer,
    ::testing::Values(
        NoAnswerCase{"silent", [](LinkRig& rig) { rig.model.Faults().Silent = true; }},
        // Right bytes 4 and 5 but a spoiled CRC: dropped by the framing.
        NoAnswerCase{"badCrc", [](LinkRig& rig) { rig.model.Faults().CorruptEvery = 1; }},
        // The answer carries other bytes than the request the program sent.
        NoAnswerCase{"wrongBytes",
                     [](LinkRig& rig) {
                         // The rewrite hook may change a frame on its way across the line, and it
                         // keeps the frame when it returns true.
                         rig.tap.rewrite = [](Bytes& frame) {
                             frame[4] ^= 0x5A;
                             // The CRC is repaired after the flip, so the frame passes the framing
                             // and only the echoed bytes differ.
                             FixCrc(frame);
                             return true;
                         };
                     }},
        NoAnswerCase{"portClosed", [](LinkRig& rig) { rig.port.Close(); }},
        NoAnswerCase{"noPort", [](LinkRig& rig) { rig.link.device = nullptr; }}),
    [](const ::testing::TestParamInfo<NoAnswerCase>& param) { return param.param.name; });

TEST(LinkConnect, ALostEchoAnswerIsSentAgainAfterASecond) {
    LinkRig rig;
    int echoes = 0;
    // Only the second Echo frame is dropped. Because of the short-circuit, ++echoes runs only for
    // Echo frames.
    rig.tap.rewrite = [&](Bytes& frame) { return frame[1] != FunctionCode::Echo || ++echoes != 2; };
    rig.session.Connect();
    ASSERT_TRUE(rig.RunUntil([&] { return InState(rig, LinkState::ReadingIdentity); }, 5000));
    const auto sent = rig.SentSince(0, FunctionCode::Echo);
    // Four echoes: the first is answered, the second is lost, the third is its resend, and the
    // fourth follows the answered third.
    ASSERT_EQ(sent.size(), 4u);
    // The lost one is sent again only after the 1000 ms time-out.
    EXPECT_EQ(sent[2].Time - sent[1].Time, LinkRig::AfterTimeout(1000));
    EXPECT_LE(sent[3].Time - sent[2].Time, 2 * LinkRig::TickMs);
}

TEST(LinkConnect, IdentityWithOneParameterMissingFailsAfterFiveSends) {
    LinkRig rig;
    // The controller is asked for 31 of the 32 parameters and answers those.
    rig.tap.rewrite = [](Bytes& frame) {
        // frame[4] is the parameter count in the read request. The rewrite leaves frames of any
        // other code or count alone.
        if (frame[1] == FunctionCode::ReadParameters && frame[4] == 32) {
            frame[4] = 31;
            // Removes the last of the 32 bytes after the count, so that parameter is never asked
            // for and never answered.
            frame.erase(frame.begin() + 5 + 31);
            FixCrc(frame);
        }
        return true;
    };
    rig.session.Connect();
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.state.LinkTimerRunning; }, 10000));
    EXPECT_EQ(rig.state.CommunicationState, LinkState::IdentityFailed);
    const auto reads = rig.SentSince(0, FunctionCode::ReadParameters);
    // Each incomplete answer counts as a failed try, and the fifth failure ends the identity step.
    ASSERT_EQ(reads.size(), 5u);
    for (size_t i = 1; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i].Time - reads[i - 1].Time, LinkRig::AfterTimeout(1000));
    }
    EXPECT_EQ(rig.events.Identity, 0);
    EXPECT_FALSE(rig.state.RecordArmed);
    // What did arrive is kept.
    EXPECT_TRUE(rig.state.ParameterList[30].valid);
    EXPECT_FALSE(rig.state.ParameterList[31].valid);
}

TEST(LinkConnect, ConnectClearsTheTablesAndTheLiveRecordAndEndsDemoMode) {
    LinkRig rig;
    rig.state.DemoMode = true;
    rig.state.DemoTimerRunning = true;
    rig.state.Identity.FirmwareVersion = "Demo Mode";
    rig.state.J1939ByteItems[17] = {1, 90};
    rig.state.ParameterList[21] = {1, 7};
    rig.state.ADTC_Number = 4;
    // Writes one sample into slot 100 of the live record, so the clearing below can be seen.
    RecordSample(*rig.state.LiveRecord, rig.state, 100);
    ASSERT_EQ(rig.state.LiveRecord->Presence[100], 1);

    rig.session.Connect();

    EXPECT_FALSE(rig.state.DemoMode);
    EXPECT_FALSE(rig.state.DemoTimerRunning);
    // Ending demo mode raises the Demo event exactly once.
    EXPECT_EQ(rig.events.Demo, 1);
    EXPECT_EQ(rig.state.Identity.FirmwareVersion, "");
    EXPECT_EQ(rig.state.J1939ByteItems[17].valid, 0);
    EXPECT_EQ(rig.state.J1939ByteItems[17].value, 0);
    EXPECT_EQ(rig.state.ParameterList[21].value, 0);
    EXPECT_EQ(rig.state.ADTC_Number, 0);
    EXPECT_EQ(rig.state.LiveRecord->Presence[100], 0);
    EXPECT_EQ(rig.state.LiveRecord->ByteChannel[0][100], 0);
    // The poll state starts over at the parameter step, with no retries counted and no reply
    // awaited.
    EXPECT_EQ(rig.state.CommunicationStep, PollStep::Parameters);
    EXPECT_EQ(rig.state.RetryCount, 0);
    EXPECT_FALSE(rig.state.AwaitingReply);
}

TEST(LinkConnect, StopImageByState) {
    LinkRig rig;
    rig.state.DemoMode = true;
    rig.state.Identity.FirmwareVersion = "Demo Mode";
    // With the port not open, Restart only reports OpenPortFirst, but it still ends demo mode and
    // clears the demo firmware text.
    EXPECT_EQ(rig.session.Restart(), LinkRestart::OpenPortFirst);
    EXPECT_FALSE(rig.state.DemoMode);
    EXPECT_EQ(rig.state.Identity.FirmwareVersion, "");
    EXPECT_EQ(rig.events.Demo, 1);
    EXPECT_FALSE(rig.state.LinkTimerRunning);

    ASSERT_TRUE(rig.ConnectAndPoll());
    // In every running state, Restart leaves the link as it is and returns None.
    for (LinkState running : {LinkState::Connecting, LinkState::ReadingIdentity, LinkState::Polling,
                              LinkState::WritingParameters}) {
        rig.state.CommunicationState = running;
        EXPECT_EQ(rig.session.Restart(), LinkRestart::None) << running;
        EXPECT_EQ(rig.state.CommunicationState, running);
    }
    // A restart keeps the tables: only a connect empties them.
    rig.state.CommunicationState = LinkState::Polling;
    // Silencing the controller during polling drives the link into PollFailed.
    rig.model.Faults().Silent = true;
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.state.LinkTimerRunning; }, 10000));
    ASSERT_EQ(rig.state.CommunicationState, LinkState::PollFailed);
    // These fields are set by hand so that the Restart below can be seen to reset them.
    rig.state.AwaitingReply = true;
    rig.state.RetryCount = 10;
    EXPECT_EQ(rig.session.Restart(), LinkRestart::Restarted);
    EXPECT_TRUE(rig.state.LinkTimerRunning);
    EXPECT_FALSE(rig.state.AwaitingReply);
    EXPECT_EQ(rig.state.RetryCount, 0);
    // Parameter 23 is still valid from the identity read, because Restart keeps the tables.
    EXPECT_TRUE(rig.state.ParameterList[23].valid);
}

TEST(LinkConnect, DisconnectStopsTheLinkAndClosesThePort) {
    LinkRig rig;
    ASSERT_TRUE(rig.ConnectAndPoll());
    // Disconnect reports DaySave::Saved when it is called after polling.
    EXPECT_EQ(rig.session.Disconnect(), DaySave::Saved);
    EXPECT_EQ(rig.state.CommunicationState, LinkState::Closed);
    EXPECT_FALSE(rig.state.LinkTimerRunning);
    EXPECT_FALSE(rig.state.RecordArmed);
    EXPECT_FALSE(rig.port.IsOpen());
    const size_t sent = rig.tap.Sent.size();
    rig.RunFor(2000);
    // No frame leaves in the two seconds after Disconnect.
    EXPECT_EQ(rig.tap.Sent.size(), sent);
}

TEST(LinkConnect, TimeOutsHoldAcrossTheClockWrap) {
    // The millisecond counter passes from its highest value to its lowest
    // during the handshake.
    LinkRig rig(sim::ModelSettings(), INT32_MAX - 2500);
    rig.model.Faults().Silent = true;
    rig.session.Connect();
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.state.LinkTimerRunning; }, 10000));
    const auto echoes = rig.SentSince(0, FunctionCode::Echo);
    ASSERT_EQ(echoes.size(), 5u);
    EXPECT_LT(echoes[4].Time, echoes[0].Time); // the counter did wrap
    for (size_t i = 1; i < echoes.size(); ++i) {
        // Unsigned subtraction gives the true gap across the wrap. For example, from INT32_MAX -
        // 500 to INT32_MIN + 499 is 2147484147 - 2147483147 = 1000 as uint32.
        EXPECT_EQ(static_cast<uint32_t>(echoes[i].Time) - static_cast<uint32_t>(echoes[i - 1].Time),
                  static_cast<uint32_t>(LinkRig::AfterTimeout(1000)));
    }
}

} // namespace
} // namespace vx30::linktest

/*
 * Tests the fault switches reached through ControllerModel::Faults(). Each test sends whole
 * CRC-checked request frames through Exchange and checks what comes back and what the model
 * counted. Echo and TestMode build the two requests most tests need. Each test sets one fault on a
 * fresh model, so the switches are checked one at a time, apart from dropping and spoiling
 * together.
 */
#include "SimTestFrames.h"

#include <gtest/gtest.h>

namespace vx30::sim {
namespace {

using testing::Append32;
using testing::Bytes;
using testing::CrcGood;
using testing::Exchange;
using testing::ItemRequest;
using testing::WithCrc;

// Function 8 with two zero device bytes; the model's reply to it is the same frame.
Bytes Echo(uint8_t a, uint8_t b) {
    return WithCrc({6, 8, 0, 0, a, b});
}

// Function 37 for test number 1; d1 of 2 enters test mode and 3 leaves it.
Bytes TestMode(uint8_t d1) {
    return WithCrc({6, 37, 5, 2, 1, d1, 0});
}

// A silent model still counts each request by function code, but sends nothing and does not act:
// the test-mode request leaves InTestMode false.
TEST(ModelFaults, SilentControllerHearsButNeverAnswersNorActs) {
    ControllerModel model;
    model.Faults().Silent = true;
    EXPECT_TRUE(Exchange(model, Echo(1, 2)).empty());
    EXPECT_TRUE(Exchange(model, TestMode(2)).empty());
    EXPECT_FALSE(model.InTestMode());
    EXPECT_EQ(model.Counts().Requests[8], 1u);
    EXPECT_EQ(model.Counts().Requests[37], 1u);
    EXPECT_EQ(model.Counts().Replies, 0u);

    model.Faults().Silent = false;
    EXPECT_EQ(Exchange(model, Echo(1, 2)).size(), 1u);
}

// Both counters run over every reply, not just delivered ones. In case {3, 2}, reply 6 is due for
// both and is lost, so dropping wins over spoiling.
TEST(ModelFaults, DropAndCorruptEveryNthReply) {
    struct Case {
        int32_t dropEvery;
        int32_t corruptEvery;
        // For replies 1..6: 0 arrives whole, 1 is lost, 2 arrives with a bad CRC.
        int fate[6];
    } cases[] = {
        {0, 0, {0, 0, 0, 0, 0, 0}}, {3, 0, {0, 0, 1, 0, 0, 1}}, {0, 2, {0, 2, 0, 2, 0, 2}},
        {1, 0, {1, 1, 1, 1, 1, 1}}, {3, 2, {0, 2, 1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        ControllerModel model;
        model.Faults().DropEvery = c.dropEvery;
        model.Faults().CorruptEvery = c.corruptEvery;
        for (int i = 0; i < 6; ++i) {
            const Bytes request = Echo(static_cast<uint8_t>(i), 0x40);
            const std::vector<Bytes> replies = Exchange(model, request);
            const int fate = c.fate[i];
            // A dropped reply yields no frame at all; any other yields exactly one.
            ASSERT_EQ(replies.size(), fate == 1 ? 0u : 1u) << c.dropEvery << c.corruptEvery << i;
            if (fate == 1) {
                continue;
            }
            EXPECT_EQ(CrcGood(replies[0]), fate == 0) << c.dropEvery << c.corruptEvery << i;
            // A spoiled reply keeps its header and body; only the CRC is wrong.
            EXPECT_EQ(Bytes(replies[0].begin(), replies[0].begin() + 6),
                      Bytes(request.begin(), request.begin() + 6));
        }
    }
}

// The byte list asks for 35 SPNs, so leaving out SPN 96 gives 34 entries of three bytes, plus five
// header and two CRC bytes.
TEST(ModelFaults, OmittedSpnIsLeftOutOfItsReply) {
    ControllerModel model;
    model.Faults().OmitSpn = 96;
    const Bytes reply = Exchange(model, ItemRequest(34, testing::ByteItemSpns()))[0];
    ASSERT_EQ(reply.size(), 3u * 34 + 7);
    EXPECT_EQ(reply[4], 34);
    // Steps over the two-byte SPN of each three-byte entry. The bound stops before the two CRC
    // bytes.
    for (size_t at = 5; at + 2 < reply.size() - 2; at += 3) {
        EXPECT_NE(reply[at] | (reply[at + 1] << 8), 96);
    }
    // The other lists do not hold SPN 96 and are whole.
    EXPECT_EQ(Exchange(model, ItemRequest(35, testing::WordItemSpns()))[0][4], 24);

    // Leaving out 190, which the word list does hold, drops its count from 24 to 23.
    model.Faults().OmitSpn = 190;
    EXPECT_EQ(Exchange(model, ItemRequest(35, testing::WordItemSpns()))[0][4], 23);
}

// Parameter writes are taken only in test mode, so it is entered first. With the fault set, three
// values are sent, the reply counts 2, and the third keeps its old value.
TEST(ModelFaults, ShortWriteAckTakesAndCountsOneFewer) {
    ControllerModel model;
    model.Faults().ShortWriteAck = true;
    Exchange(model, TestMode(2));
    Bytes write = {6, 31, 5, 2, 3};
    const int32_t ids[3] = {1, 2, 3};
    for (int32_t id : ids) {
        write.push_back(static_cast<uint8_t>(id));
        Append32(write, 77);
    }
    const std::vector<Bytes> replies = Exchange(model, WithCrc(write));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], WithCrc({6, 31, 0x85, 2, 2}));
    EXPECT_EQ(model.Parameter(1), 77);
    EXPECT_EQ(model.Parameter(2), 77);
    EXPECT_EQ(model.Parameter(3), 250); // the one it did not take
}

TEST(ModelFaults, NoUserPictureReadsMarkerZero) {
    ModelSettings settings;
    settings.UserPicture = false;
    ControllerModel model(settings);
    EXPECT_FALSE(model.HoldsUserPicture());
    // The marker is the two bytes at 0x06FE. Without a user picture they read 0, 0, where a model
    // holding one returns 200, 115.
    const std::vector<Bytes> replies = Exchange(model, WithCrc({6, 32, 5, 2, 2, 0xFE, 0x06, 0, 0}));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], WithCrc({6, 32, 0x85, 2, 2, 0xFE, 0x06, 0, 0, 0, 0}));
}

// Five noise bytes come before each reply, followed by the unchanged 8-byte echo. The noise
// differs between the two replies.
TEST(ModelFaults, NoiseGoesAheadOfEveryReply) {
    ControllerModel model;
    model.Faults().NoiseBytes = 5;
    const Bytes request = Echo(9, 9);
    Bytes first;
    for (int i = 0; i < 2; ++i) {
        const std::vector<Bytes> replies = Exchange(model, request);
        ASSERT_EQ(replies.size(), 1u);
        ASSERT_EQ(replies[0].size(), 5u + 8u);
        EXPECT_EQ(Bytes(replies[0].begin() + 5, replies[0].end()), request);
        if (i == 0) {
            first = Bytes(replies[0].begin(), replies[0].begin() + 5);
        } else {
            EXPECT_NE(Bytes(replies[0].begin(), replies[0].begin() + 5), first);
        }
    }
}

// Entering is answered, but leave requests get no reply and test mode stays on. All three requests
// are still counted.
TEST(ModelFaults, StuckTestModeNeverConfirmsLeaving) {
    ControllerModel model;
    model.Faults().StuckTestMode = true;
    EXPECT_EQ(Exchange(model, TestMode(2)).size(), 1u);
    EXPECT_TRUE(model.InTestMode());
    EXPECT_TRUE(Exchange(model, TestMode(3)).empty());
    EXPECT_TRUE(Exchange(model, TestMode(3)).empty());
    EXPECT_TRUE(model.InTestMode());
    EXPECT_EQ(model.Counts().Requests[37], 3u);
}

} // namespace
} // namespace vx30::sim

#include "link/LinkFields.h"
#include "link/StepDump.h"
#include "protocol/LiveTables.h"
#include "serial/Crc16.h"
#include "views/TableDumps.h"
#include "views/TypedFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx30 {
namespace {

std::vector<uint8_t> FrameBytes(const TxFrame& frame) {
    return std::vector<uint8_t>(frame.Bytes, frame.Bytes + frame.Length);
}

TEST(TypedFrame, AcceptedTextsBecomeFramesWithTheirCrc) {
    struct Case {
        const char* typed;
        const char* editText;
        std::vector<uint8_t> bytes; // before the CRC
    } cases[] = {
        {"060800001234", "060800001234", {0x06, 0x08, 0x00, 0x00, 0x12, 0x34}},
        {" 0608 ", "0608", {0x06, 0x08}},
        {"\t0608\r\n", "0608", {0x06, 0x08}},
        {"06080", "06080", {0x06, 0x08}}, // the last single digit is ignored
        {"0a0Bff", "0a0Bff", {0x0A, 0x0B, 0xFF}},
        {"", "", {}},
        {"   ", "", {}},
        {"7", "7", {}},
    };
    for (const Case& c : cases) {
        const TypedFrame result = BuildTypedFrame(c.typed);
        ASSERT_TRUE(result.Accepted) << c.typed;
        EXPECT_EQ(result.EditText, c.editText);
        std::vector<uint8_t> expected = c.bytes;
        expected.resize(expected.size() + 2);
        CrcAppend(expected.data(), c.bytes.size());
        EXPECT_EQ(FrameBytes(result.Frame), expected) << c.typed;
        EXPECT_EQ(result.LengthLabel, "Trans Num : " + std::to_string(expected.size()));
    }
}

TEST(TypedFrame, MemoLineListsEveryByteCrcIncluded) {
    const TypedFrame echo = BuildTypedFrame("060800001234");
    EXPECT_EQ(echo.LengthLabel, "Trans Num : 8");
    EXPECT_EQ(echo.MemoLine, "06 08 00 00 12 34 EC CB ");

    const TypedFrame empty = BuildTypedFrame("");
    EXPECT_EQ(empty.Frame.Length, 2);
    EXPECT_EQ(empty.MemoLine, "FF FF ");
    EXPECT_EQ(empty.LengthLabel, "Trans Num : 2");
}

TEST(TypedFrame, RefusedTextsQueueNothingAndSayWhy) {
    struct Case {
        const char* typed;
        const char* named; // what the memo line must mention
    } cases[] = {
        {"06G8", "\"G8\" at position 3"},   {"06 08", "\" 0\" at position 3"},
        {"0x06", "\"0x\" at position 1"},   {"+6", "\"+6\" at position 1"},
        {"\xE4\xB8\x8D\xE8", "position 1"},
    };
    for (const Case& c : cases) {
        const TypedFrame result = BuildTypedFrame(c.typed);
        EXPECT_FALSE(result.Accepted) << c.typed;
        EXPECT_EQ(result.Frame.Length, 0) << c.typed;
        EXPECT_TRUE(result.LengthLabel.empty()) << c.typed;
        EXPECT_NE(result.MemoLine.find(c.named), std::string::npos) << result.MemoLine;
        EXPECT_NE(result.MemoLine.find("not a hexadecimal byte"), std::string::npos);
    }
}

TEST(TypedFrame, AtMost510BytesFitWithTheCrc) {
    const TypedFrame full = BuildTypedFrame(std::string(1020, 'A'));
    ASSERT_TRUE(full.Accepted);
    EXPECT_EQ(full.Frame.Length, 512);
    EXPECT_EQ(full.LengthLabel, "Trans Num : 512");
    EXPECT_EQ(full.MemoLine.size(), 512u * 3);

    const TypedFrame fullWithDanglingDigit = BuildTypedFrame(std::string(1021, 'A'));
    EXPECT_TRUE(fullWithDanglingDigit.Accepted);
    EXPECT_EQ(fullWithDanglingDigit.Frame.Length, 512);

    const TypedFrame tooLong = BuildTypedFrame(std::string(1022, 'A'));
    EXPECT_FALSE(tooLong.Accepted);
    EXPECT_EQ(tooLong.Frame.Length, 0);
    EXPECT_NE(tooLong.MemoLine.find("511 bytes"), std::string::npos) << tooLong.MemoLine;
    EXPECT_NE(tooLong.MemoLine.find("510"), std::string::npos) << tooLong.MemoLine;

    // A long text of blanks around a short frame is trimmed first.
    const TypedFrame padded = BuildTypedFrame(std::string(2000, ' ') + "0608");
    EXPECT_TRUE(padded.Accepted);
    EXPECT_EQ(padded.EditText, "0608");
}

TEST(TableDumps, AdtcListMarksValidRecordsAndListsTheirBytes) {
    LiveTables tables;
    tables.ADTC_Pt = 7;
    tables.ADTC_Number = 2;
    tables.AdtcList[0].valid = 1;
    tables.AdtcList[0].record = {0x41, 0x1F, 3, 190, 0x01020304};
    tables.AdtcList[2].valid = 1;
    tables.AdtcList[2].record = {0, 2, 0xFF, 0xFFFFFFFF, 0};

    const std::vector<std::string> lines = AdtcListDump(tables);
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[0], "ADTC Data List => ");
    EXPECT_EQ(lines[1], "ADTC_Pt:7 , ADTC_Number:2");
    EXPECT_EQ(lines[2], "T 0:41 1F 03 BE 00 00 00 04 03 02 01 ");
    EXPECT_EQ(lines[3], "  1:00 00 00 00 00 00 00 00 00 00 00 ");
    EXPECT_EQ(lines[4], "T 2:00 02 FF FF FF FF FF 00 00 00 00 ");
    EXPECT_EQ(lines[101], "  99:00 00 00 00 00 00 00 00 00 00 00 ");
}

TEST(TableDumps, EntryListsShowEveryEntryWithItsValidMark) {
    LiveTables tables;
    tables.ParameterList[3] = {1, -5};
    tables.ParameterList[31] = {0, 2147483647};
    tables.J1939ByteItems[35] = {1, 255};
    tables.J1939WordItems[24] = {1, 65535};
    tables.J1939DWordItems[0] = {1, 4294967295u};
    tables.J1939DWordItems[5] = {0, 2147483648u};

    const std::vector<std::string> parameters = ParameterListDump(tables);
    ASSERT_EQ(parameters.size(), 33u);
    EXPECT_EQ(parameters[0], "Parameter List => ");
    EXPECT_EQ(parameters[1], " 0 : 0");
    EXPECT_EQ(parameters[4], "R3 : -5");
    EXPECT_EQ(parameters[32], " 31 : 2147483647");

    const std::vector<std::string> bytes = ByteItemsDump(tables);
    ASSERT_EQ(bytes.size(), 37u);
    EXPECT_EQ(bytes[0], "J1939-Byte Items List => ");
    EXPECT_EQ(bytes[36], "R35 : 255");

    const std::vector<std::string> words = WordItemsDump(tables);
    ASSERT_EQ(words.size(), 26u);
    EXPECT_EQ(words[0], "J1939-Word Items List => ");
    EXPECT_EQ(words[25], "R24 : 65535");

    const std::vector<std::string> dwords = DWordItemsDump(tables);
    ASSERT_EQ(dwords.size(), 7u);
    EXPECT_EQ(dwords[0], "J1939-DWord Items List => ");
    EXPECT_EQ(dwords[1], "R0 : -1");
    EXPECT_EQ(dwords[6], " 5 : -2147483648");
}

TEST(TableDumps, SelfTestAndSteps) {
    LiveTables tables;
    tables.Test_Mode_Info = {1, 4, 0, 255};
    EXPECT_EQ(SelfTestDump(tables),
              (std::vector<std::string>{"Self Test Mode => ", "Test_Mode_Info.Rcv = true",
                                        "Test No = 4", "D1      = 0", "D2      = 255"}));
    tables.Test_Mode_Info.Rcv = 0;
    EXPECT_EQ(SelfTestDump(tables)[1], "Test_Mode_Info.Rcv = false");

    LinkFields fields;
    fields.CommunicationState = LinkState::Polling;
    fields.CommunicationStep = PollStep::DWordItems;
    fields.DecodeStep = 2;
    fields.UploadParaStep = static_cast<UploadStep>(-1);
    EXPECT_EQ(StepDump(fields),
              (std::vector<std::string>{"CommunicationState= 5", "CommunicationStep= 3",
                                        "DecodeStep= 2", "UploadParaStep= -1"}));
}

} // namespace
} // namespace vx30

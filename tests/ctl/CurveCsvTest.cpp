#include "CapturedOutput.h"

#include "ctl/Commands.h"
#include "ctl/CurveCsv.h"
#include "history/RecordFile.h"
#include "support/TempFolder.h"
#include "tool/ExitCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace vx30::ctl {

using namespace tool;

namespace {

constexpr int EngineSpeed = 1; // word channel 1, raw x 0.125
constexpr int Coolant = 2;     // byte channel 1, raw - 40
constexpr int Keyswitch = 3;   // word channel 2, raw x 0.05

class CurveCsvTest : public ::testing::Test {
protected:
    void SetUp() override { std::memset(record.get(), 0, sizeof(CurveRecord)); }

    void Sample(int32_t second, uint16_t speed, uint8_t coolant, uint16_t keyswitch) {
        record->Presence[second] = 1;
        SetWordChannelValue(*record, 0, second, speed);
        record->ByteChannel[0][second] = coolant;
        SetWordChannelValue(*record, 1, second, keyswitch);
    }

    std::string Csv(const CurveCsvOptions& options) {
        std::vector<std::string> names;
        for (int item : options.Items) {
            names.push_back("item" + std::to_string(item));
        }
        std::string text;
        EXPECT_TRUE(WriteCurveCsv(*record, options, names, [&](std::string_view piece) {
            text += piece;
            return true;
        }));
        return text;
    }

    static CurveCsvOptions Items(std::vector<int> items, int32_t from = 0,
                                 int32_t to = SecondsPerDay) {
        CurveCsvOptions options;
        options.Items = std::move(items);
        options.FromSecond = from;
        options.ToSecond = to;
        return options;
    }

    std::unique_ptr<CurveRecord> record = std::make_unique<CurveRecord>();
};

TEST_F(CurveCsvTest, ARowForEveryRecordedSecondAndNoneForTheOthers) {
    Sample(0, 12000, 125, 552);
    Sample(3599, 1, 0, 1);
    Sample(86399, 64256, 251, 64255);
    // Channel values of a second without its presence byte never show.
    SetWordChannelValue(*record, 0, 5, 800);

    EXPECT_EQ(Csv(Items({EngineSpeed, Coolant, Keyswitch})), "time,item1,item2,item3\n"
                                                             "00:00:00,1500,85,27.6\n"
                                                             "00:59:59,0.125,-40,0.05\n"
                                                             "23:59:59,,,3212.75\n");
}

TEST_F(CurveCsvTest, FromIsTheFirstSecondWrittenAndToTheFirstNotWritten) {
    for (int32_t second : {3599, 3600, 3601, 43199, 43200}) {
        Sample(second, 8, 40, 20);
    }
    const struct {
        int32_t from;
        int32_t to;
        const char* times;
    } cases[] = {
        {3600, 43200, "01:00:00 01:00:01 11:59:59 "},
        {0, 3600, "00:59:59 "},
        {43200, SecondsPerDay, "12:00:00 "},
        {7200, 43140, ""},
    };
    for (const auto& c : cases) {
        const std::string csv = Csv(Items({Coolant}, c.from, c.to));
        std::string times;
        size_t line = csv.find('\n') + 1;
        while (line < csv.size()) {
            times += csv.substr(line, 8) + " ";
            EXPECT_EQ(csv.substr(line + 8, 3), ",0\n");
            line = csv.find('\n', line) + 1;
        }
        EXPECT_EQ(times, c.times) << c.from << ".." << c.to;
    }
}

TEST_F(CurveCsvTest, ValuesAreTheCurveViewsEngineeringValues) {
    const struct {
        int item;
        int channel; // byte channel for byte items, word channel for word items
        uint32_t raw;
        const char* text;
    } cases[] = {
        {1, 0, 12000, "1500"}, {1, 0, 65535, ""},   {2, 0, 250, "210"}, {2, 0, 255, ""},
        {3, 1, 552, "27.6"},   {4, 2, 548, "27.4"}, {5, 2, 250, "500"}, {6, 1, 95, "380"},
        {7, 3, 65, "25"},      {8, 3, 486, "24.3"}, {8, 3, 64256, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " raw " + std::to_string(c.raw));
        std::memset(record.get(), 0, sizeof(CurveRecord));
        record->Presence[100] = 1;
        if (CurveItem(c.item).Kind == CurveChannelKind::Byte) {
            record->ByteChannel[c.channel][100] = static_cast<uint8_t>(c.raw);
        } else {
            SetWordChannelValue(*record, c.channel, 100, static_cast<uint16_t>(c.raw));
        }
        const std::string csv = Csv(Items({c.item}));
        EXPECT_EQ(csv.substr(csv.find('\n') + 1), std::string("00:01:40,") + c.text + "\n");
    }
}

TEST_F(CurveCsvTest, AFullDayIsWrittenInPiecesAndEndsWhenTheSinkRefuses) {
    for (int32_t second = 0; second < SecondsPerDay; ++second) {
        Sample(second, static_cast<uint16_t>(second), static_cast<uint8_t>(second), 1);
    }
    size_t pieces = 0;
    size_t lines = 0;
    ASSERT_TRUE(WriteCurveCsv(*record, Items({1, 2, 3, 4, 5, 6, 7, 8}),
                              std::vector<std::string>(8, "x"), [&](std::string_view piece) {
                                  ++pieces;
                                  for (char c : piece) {
                                      lines += c == '\n';
                                  }
                                  return true;
                              }));
    EXPECT_EQ(lines, 1u + SecondsPerDay);
    EXPECT_GT(pieces, 10u);

    size_t calls = 0;
    EXPECT_FALSE(WriteCurveCsv(*record, Items({1}), {"x"}, [&](std::string_view) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1u);
}

TEST(CurveCsvText, ColumnNamesAreQuotedWhenTheyMustBe) {
    EXPECT_EQ(CurveColumnName(1, "190 - Engine Speed"), "190 - Engine Speed (RPM)");
    EXPECT_EQ(CurveColumnName(2, ""), "Item 2 (\u2103)");
    std::string out;
    AppendCsvField(out, "Pressure, \"boost\"");
    EXPECT_EQ(out, "\"Pressure, \"\"boost\"\"\"");
    out.clear();
    AppendCsvField(out, "plain (kPa)");
    EXPECT_EQ(out, "plain (kPa)");
}

class ExportCommandTest : public ::testing::Test {
protected:
    int Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "export");
        return RunVx30ctl(arguments, output.context);
    }

    support::TempFolder folder;
    test::CapturedOutput output{folder.Path()};
};

TEST_F(ExportCommandTest, AShortFileGivesOnlyTheSecondsItHoldsInFullAndSaysSo) {
    auto record = std::make_unique<CurveRecord>();
    std::memset(record.get(), 0, sizeof(CurveRecord));
    for (int32_t second = 0; second < 20; ++second) {
        record->Presence[second] = 1;
        SetWordChannelValue(*record, 3, second, 20);
    }
    // The last array is cut after second 9: seconds 10..19 lose their fuel rate.
    const size_t length = LastWordChannelOffset + 2 * 10;
    folder.Write("short.rec", std::string(reinterpret_cast<const char*>(record.get()), length));

    EXPECT_EQ(Run({folder.File("short.rec"), "--item", "8"}), ExitSuccess);
    const std::string csv = output.Out();
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "time,Item 8 (Litre/H)");
    EXPECT_NE(csv.find("00:00:09,1\n"), std::string::npos);
    EXPECT_EQ(csv.find("00:00:10"), std::string::npos);
    EXPECT_NE(output.Err().find("not a whole day"), std::string::npos);
}

TEST_F(ExportCommandTest, NamesComeFromTheLanguageFile) {
    auto record = std::make_unique<CurveRecord>();
    std::memset(record.get(), 0, sizeof(CurveRecord));
    ASSERT_TRUE(SaveRecordFile(folder.File("day.rec"), *record));
    EXPECT_EQ(Run({folder.File("day.rec"), "--item=2", "--language",
                   VX30_SOURCE_DIR "/resources/lang/VX-30 Language.ini", "--lang", "1"}),
              ExitSuccess);
    EXPECT_EQ(output.Out(), "time,110 - \u5F15\u64CE\u51B7\u537B\u6DB2\u6EAB\u5EA6 (\u2103)\n");
}

TEST_F(ExportCommandTest, ANameASpreadsheetWouldEvaluateIsNeutralised) {
    auto record = std::make_unique<CurveRecord>();
    std::memset(record.get(), 0, sizeof(CurveRecord));
    ASSERT_TRUE(SaveRecordFile(folder.File("day.rec"), *record));
    folder.Write("edited.ini", "[0]\nItemListSPNName19==HYPERLINK(\"http://x\")\n");
    EXPECT_EQ(Run({folder.File("day.rec"), "--item=2", "--language", folder.File("edited.ini")}),
              ExitSuccess);
    EXPECT_EQ(output.Out(), "time,\"'=HYPERLINK(\"\"http://x\"\") (\u2103)\"\n");
}

TEST_F(ExportCommandTest, ABadCommandLineOrFileIsRefused) {
    auto record = std::make_unique<CurveRecord>();
    ASSERT_TRUE(SaveRecordFile(folder.File("day.rec"), *record));
    const std::string day = folder.File("day.rec");
    const struct {
        std::vector<std::string> arguments;
        int exit;
    } cases[] = {
        {{}, ExitUsage},
        {{day, day}, ExitUsage},
        {{day, "--item", "9"}, ExitUsage},
        {{day, "--item", "0"}, ExitUsage},
        {{day, "--item", "1", "--all"}, ExitUsage},
        {{day, "--from", "12:00", "--to", "11:59"}, ExitUsage},
        {{day, "--from", "24:00"}, ExitUsage},
        {{day, "--lang", "3"}, ExitUsage},
        {{day, "--lang", "1", "--language", folder.File("none.ini")}, ExitFailure},
        {{folder.File("missing.rec")}, ExitFailure},
        {{folder.Path()}, ExitFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(Run(c.arguments), c.exit);
    }
    EXPECT_TRUE(output.Out().empty());
}

} // namespace
} // namespace vx30::ctl

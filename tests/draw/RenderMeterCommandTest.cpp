/*
 * Exercises the meter command, whose options fill the tables and fields of a MeterOptions that
 * RenderMeterPage then draws to a PNG. One test reads back ParseMeterOptions' result field by
 * field, another checks that the written file equals RenderMeterPage on the same parsed options,
 * and another that a language file changes only the SPN line of the alert box. The remaining tests
 * cover usage errors, which exit with 2 and write nothing, and the help texts.
 */
#include "RenderRun.h"
#include "draw/MeterPage.h"
#include "render/MeterCommand.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace vx30 {
namespace {

using drawtest::Outcome;
using drawtest::Render;

class RenderMeterCommand : public drawtest::RenderFolderTest {};

TEST_F(RenderMeterCommand, OptionsFillTheirTableEntries) {
    MeterOptions o;
    bool help = false;
    // Values come both as a separate argument and after an equals sign, as in --word=15=12000;
    // options may repeat, each use filling one more entry.
    ASSERT_EQ(ParseMeterOptions({"--byte", "17=125", "--word=15=12000", "--dword", "3=4294967295",
                                 "--range", "362.76", "--param", "22=-5", "--param", "29=1",
                                 "--adtc", "3:68,18,7,-1,123", "--adtc", "100:0,0,0,4294967295,0",
                                 "--lang", "2", "-o", "page.png"},
                                o, help),
              "");
    EXPECT_FALSE(help);
    // --byte, --word and --dword indices land at the same index in their tables, and setting an
    // entry marks it valid.
    EXPECT_EQ(o.Tables.J1939ByteItems[17].value, 125);
    EXPECT_EQ(o.Tables.J1939ByteItems[17].valid, 1);
    EXPECT_EQ(o.Tables.J1939WordItems[15].value, 12000);
    EXPECT_EQ(o.Tables.J1939DWordItems[3].value, 4294967295u);
    EXPECT_EQ(o.EstimatedRange, 362.76);
    // --param numbers start at 1: --param 22 fills ParameterList[21] and --param 29 fills
    // ParameterList[28]; a negative value is kept as given.
    EXPECT_EQ(o.Tables.ParameterList[21].value, -5);
    EXPECT_EQ(o.Tables.ParameterList[28].value, 1);
    // --adtc 3 fills AdtcList[2]; the five comma-separated fields after the colon go to
    // LampStatus, Fmi, OccurrenceCount, Spn and EngineHours in that order.
    const AdtcEntry& third = o.Tables.AdtcList[2];
    EXPECT_EQ(third.valid, 1);
    EXPECT_EQ(third.record.LampStatus, 68);
    EXPECT_EQ(third.record.Fmi, 18);
    EXPECT_EQ(third.record.OccurrenceCount, 7);
    EXPECT_EQ(third.record.Spn, 0xFFFFFFFFu); // -1 and 4294967295 are the same 32 bits
    EXPECT_EQ(third.record.EngineHours, 123u);
    // --adtc 100 fills AdtcList[99]; record 101 is refused in the usage table, so 100 is the
    // highest record accepted.
    EXPECT_EQ(o.Tables.AdtcList[99].record.Spn, 0xFFFFFFFFu);
    // ADTC_Number counts the two codes given, not the highest record, and AdtcList[0], never
    // given, stays invalid.
    EXPECT_EQ(o.Tables.ADTC_Number, 2);
    EXPECT_EQ(o.Tables.AdtcList[0].valid, 0);
    EXPECT_EQ(o.LanguageIndex, 2);
    EXPECT_EQ(o.Output, "page.png");
}

TEST_F(RenderMeterCommand, WritesTheComposedPage) {
    const std::string png = PathOf("meter.png");
    const std::vector<std::string> options = {"--word", "15=36000", "--param", "29=2", "-o", png};
    std::vector<std::string> arguments = {"meter"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const Outcome run = Render(arguments);
    ASSERT_EQ(run.Code, 0) << run.Err;
    const QImage written(QString::fromStdString(png));
    ASSERT_EQ(written.size(), QSize(MeterPageWidth, MeterPageHeight));

    MeterOptions parsed;
    bool help = false;
    ASSERT_EQ(ParseMeterOptions(options, parsed, help), "");
    std::string error;
    // An empty error and an image equal to the written file show that the command writes exactly
    // what RenderMeterPage returns for these options.
    const QImage rendered = RenderMeterPage(parsed, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), rendered);
    // The alert shows: the box is red inside.
    EXPECT_EQ(written.pixel(3 + 300, 3 + 78), qRgb(255, 0, 0));
}

TEST_F(RenderMeterCommand, LanguageFileGivesTheBoxItsSpnName) {
    const std::string ini = PathOf("VX-30 Language.ini");
    // A minimal language file with a single key in section [0], whose value is the name the alert
    // box should show; the file name holds a space.
    std::ofstream(ini) << "[0]\nItemListSPNName41=190 - Engine Speed\n";
    const std::vector<std::string> alert = {
        "--param", "22=1", "--param", "29=1", "--adtc", "1:0,3,1,190,20", "-o", PathOf("x.png")};
    MeterOptions named, unnamed;
    bool help = false;
    std::vector<std::string> withFile = alert;
    withFile.insert(withFile.end(), {"--language-file", ini});
    ASSERT_EQ(ParseMeterOptions(withFile, named, help), "");
    ASSERT_EQ(ParseMeterOptions(alert, unnamed, help), "");
    std::string error;
    const QImage withName = RenderMeterPage(named, error);
    const QImage withoutName = RenderMeterPage(unnamed, error);
    // Only the SPN line, the box's middle line, differs: not the hours line
    // above it, nor anything below the box.
    const QRect spnLine(3 + 6, 3 + 28, 300, 20);
    EXPECT_NE(withName.copy(spnLine), withoutName.copy(spnLine));
    const QRect above(0, 0, 1010, 3 + 26), below(0, 85, 1010, 525);
    EXPECT_EQ(withName.copy(above), withoutName.copy(above));
    EXPECT_EQ(withName.copy(below), withoutName.copy(below));

    // Pointing the parsed options at a missing language file makes RenderMeterPage return a null
    // image, with an error that names the file; the command then exits 1 and writes no PNG.
    named.LanguageFile = PathOf("missing.ini");
    EXPECT_TRUE(RenderMeterPage(named, error).isNull());
    EXPECT_NE(error.find("missing.ini"), std::string::npos) << error;
    const Outcome run =
        Render({"meter", "--language-file", PathOf("missing.ini"), "-o", PathOf("y.png")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("y.png"))));
}

TEST_F(RenderMeterCommand, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
    const std::string png = PathOf("x.png");
    struct Case {
        std::vector<std::string> Arguments;
        const char* Message;
    };
    // Extra arguments are appended after -o, so each case's error comes from the extra argument
    // alone.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = {"meter", "-o", png};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    // Refused here: --byte index 36, value 256, no '=' or a negative index; --word index 25 or
    // value 65536; --dword index 6 or a value past 32 bits; --param 0, 33 or a value past the
    // signed 32-bit range; --adtc record 0 or 101, four or six fields, LAMP 256, SPN past 32 bits,
    // negative HOURS, or '-' in place of ':'.
    const Case cases[] = {
        {{"meter"}, "missing -o"},
        {with({"--byte", "36=1"}), "--byte"},
        {with({"--byte", "1=256"}), "--byte"},
        {with({"--byte", "1"}), "--byte"},
        {with({"--byte", "-1=3"}), "--byte"},
        {with({"--word", "25=1"}), "--word"},
        {with({"--word", "0=65536"}), "--word"},
        {with({"--dword", "6=1"}), "--dword"},
        {with({"--dword", "0=4294967296"}), "--dword"},
        {with({"--param", "0=1"}), "--param"},
        {with({"--param", "33=1"}), "--param"},
        {with({"--param", "22=2147483648"}), "--param"},
        {with({"--adtc", "0:0,0,0,0,0"}), "--adtc"},
        {with({"--adtc", "101:0,0,0,0,0"}), "--adtc"},
        {with({"--adtc", "1:0,0,0,0"}), "--adtc"},
        {with({"--adtc", "1:0,0,0,0,0,0"}), "--adtc"},
        {with({"--adtc", "1:256,0,0,0,0"}), "--adtc"},
        {with({"--adtc", "1:0,0,0,4294967296,0"}), "--adtc"},
        {with({"--adtc", "1:0,0,0,0,-1"}), "--adtc"},
        {with({"--adtc", "1-0,0,0,0,0"}), "--adtc"},
        {with({"--range", "inf"}), "--range"},
        {with({"--range", "far"}), "--range"},
        {with({"--lang", "256"}), "--lang"},
        {with({"--lang", "x"}), "--lang"},
        {with({"--language-file", ""}), "--language-file"},
        {with({"--value", "3"}), "unknown option --value"},
        {with({"stray"}), "unexpected argument 'stray'"},
        {with({"--byte"}), "--byte needs a value"},
    };
    for (const Case& c : cases) {
        const Outcome run = Render(c.Arguments);
        EXPECT_EQ(run.Code, 2) << c.Message;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // No usage error may leave the output file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(png)));
}

TEST_F(RenderMeterCommand, HelpAndOverview) {
    const Outcome help = Render({"meter", "--help"});
    EXPECT_EQ(help.Code, 0);
    // The help text spells out the five --adtc fields in the order the parser reads them.
    EXPECT_NE(help.Out.find("--adtc R:LAMP,FMI,OCC,SPN,HOURS"), std::string::npos);
    const Outcome overview = Render({"--help"});
    EXPECT_NE(overview.Out.find("meter"), std::string::npos);
}

} // namespace
} // namespace vx30

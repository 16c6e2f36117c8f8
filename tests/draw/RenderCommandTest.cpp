/*
 * Exercises the gauge command of the render tool, both in process through Render and, when
 * VX30_RENDER_EXECUTABLE is defined, as a separate program through RunRenderProgram. Each test
 * works in the fixture's folder, takes paths from PathOf and reads back the exit code, standard
 * output and standard error held in an Outcome. A successful run is checked by loading the written
 * PNG and comparing it with RenderGauge given options that ParseGaugeOptions builds from a
 * matching argument list, so the command and the library must draw the same picture. Exit codes
 * are 0 for success and help, 2 for usage errors and 1 for an output that cannot be written.
 */
#include "RenderRun.h"
#include "render/GaugeCommand.h"

#include <QDir>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx30 {
namespace {

using drawtest::Outcome;
using drawtest::Render;

class RenderGaugeCommand : public drawtest::RenderFolderTest {};

TEST_F(RenderGaugeCommand, WritesAPngOfTheAskedSize) {
    const std::string png = PathOf("rpm.png");
    const Outcome run =
        Render({"gauge", "--kind", "225", "--size", "242x196", "--range", "0:9000", "--divisions",
                "9:3", "--digits=-1", "--unit", "RPM", "--id", "1", "--value", "4500", "-o", png});
    // A nonzero code stops the test here, with the tool's error text attached, before the file
    // that was never written would be loaded.
    ASSERT_EQ(run.Code, 0) << run.Err;
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 242);
    EXPECT_EQ(image.height(), 196);

    GaugeOptions options;
    bool help = false;
    // The expected options are parsed without the command word and without --id, and with --digits
    // and -1 as two arguments instead of --digits=-1; both spellings of an option's value are
    // accepted.
    ASSERT_EQ(
        ParseGaugeOptions({"--kind", "225", "--size", "242x196", "--range", "0:9000", "--divisions",
                           "9:3", "--digits", "-1", "--unit", "RPM", "--value", "4500", "-o", png},
                          options, help),
        "");
    // The loaded PNG keeps whatever format it was saved in, so it is converted to RGB32 before
    // being compared with the in-memory rendering.
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), RenderGauge(options));
}

TEST_F(RenderGaugeCommand, BackgroundAndDigitalKind) {
    const std::string png = PathOf("hours.png");
    const Outcome run =
        Render({"gauge", "--kind", "digital", "--size", "259x101", "--digits", "-1", "--unit",
                "Hours", "--back", "192,220,192", "--value", "617.25", "-o", png});
    ASSERT_EQ(run.Code, 0) << run.Err;
    const QImage image(QString::fromStdString(png));
    // A point two pixels in from the left edge must take the --back colour given as R,G,B.
    EXPECT_EQ(image.pixel(2, 50), qRgb(192, 220, 192));
}

TEST_F(RenderGaugeCommand, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
    const std::string png = PathOf("x.png");
    struct Case {
        std::vector<std::string> Arguments;
        const char* Message;
    };
    // A complete, valid gauge command line; with appends extra arguments after it, so each failure
    // in the table comes only from the extra option, even when that option repeats one already
    // given, such as --kind or --size.
    const std::vector<std::string> good = {"--kind",  "270", "--size", "242x197",
                                           "--value", "5",   "-o",     png};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = {"gauge"};
        all.insert(all.end(), good.begin(), good.end());
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    // Messages are matched as substrings of standard error, so a case names only the part that
    // must appear, often just the option's name.
    const Case cases[] = {
        {{}, "usage"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"gauge", "--size", "10x10", "--value", "1", "-o", png}, "missing --kind"},
        {{"gauge", "--kind", "270", "--value", "1", "-o", png}, "missing --size"},
        {{"gauge", "--kind", "270", "--size", "9x9", "-o", png}, "missing --value"},
        {{"gauge", "--kind", "270", "--size", "9x9", "--value", "1"}, "missing -o"},
        {with({"--kind", "360"}), "unknown gauge kind '360'"},
        {with({"--size", "0x10"}), "--size"},
        {with({"--size", "100"}), "--size"},
        {with({"--size", "5000x10"}), "--size"},
        {with({"--range", "10:10"}), "--range"},
        {with({"--range", "0:40000"}), "--range"},
        {with({"--range", "a:b"}), "--range"},
        {with({"--divisions", "0:1"}), "--divisions"},
        {with({"--divisions", "10"}), "--divisions"},
        {with({"--digits", "1.5"}), "--digits"},
        {with({"--digits", "99"}), "--digits"},
        {with({"--id", "256"}), "--id"},
        {with({"--back", "1,2"}), "--back"},
        {with({"--back", "1,2,300"}), "--back"},
        {with({"--value", "nan"}), "--value"},
        {with({"--value", "12kg"}), "--value"},
        {with({"--colour", "red"}), "unknown option --colour"},
        {with({"stray"}), "unexpected argument 'stray'"},
        {with({"--unit"}), "--unit needs a value"},
    };
    for (const Case& c : cases) {
        const Outcome run = Render(c.Arguments);
        EXPECT_EQ(run.Code, 2) << c.Message;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // No usage error may leave an output file behind, even though most cases name a writable path.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(png)));
}

TEST_F(RenderGaugeCommand, HelpAndUnwritableOutput) {
    const Outcome help = Render({"gauge", "--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("--kind"), std::string::npos);
    const Outcome overview = Render({"--help"});
    EXPECT_EQ(overview.Code, 0);
    EXPECT_NE(overview.Out.find("gauge"), std::string::npos);

    // The output path's folder does not exist; this is a failure to write, with exit 1, not a
    // usage error.
    const Outcome unwritable = Render({"gauge", "--kind", "fuel", "--size", "50x40", "--value", "3",
                                       "-o", PathOf("no/such/folder/fuel.png")});
    EXPECT_EQ(unwritable.Code, 1);
    EXPECT_NE(unwritable.Err.find("cannot write"), std::string::npos) << unwritable.Err;
}

#ifdef VX30_RENDER_EXECUTABLE
// The program itself, started without a platform in its environment.
TEST_F(RenderGaugeCommand, ProgramRunsHeadlessAndReportsUsageErrors) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    auto start = [&](const QStringList& arguments) {
        return drawtest::RunRenderProgram(arguments, environment);
    };
    const QString png = QString::fromStdString(PathOf("speed.png"));
    const auto ok = start({"gauge", "--kind", "270", "--size", "242x197", "--range", "0:200",
                           "--unit", "KM/H", "--value", "100", "-o", png});
    EXPECT_EQ(ok.Code, 0) << ok.Err;
    EXPECT_EQ(QImage(png).size(), QSize(242, 197));

    // With only --kind given, the first missing option reported is --size, and the program exits
    // with 2, as the in-process run does.
    const auto bad = start({"gauge", "--kind", "270"});
    EXPECT_EQ(bad.Code, 2);
    EXPECT_NE(bad.Err.find("missing --size"), std::string::npos) << bad.Err;
}
#endif

} // namespace
} // namespace vx30

/*
 * Exercises the curve command, which draws one item of a recorded day file as a PNG, and the
 * sample-day command that writes such a file. Before each test the fixture fills a record with
 * MakeSampleDay and saves it to a file in a temporary folder, keeping the record in memory so a
 * test can compare the tool's PNG with RenderCurveGraph on the same record, item, window and first
 * minute. Other tests cover the defaults and the fitting of the first minute to the end of the
 * day, a file cut short, failures to read or write with exit 1, usage errors with exit 2, and
 * which kinds of file the command reads and writes.
 */
#include "DrawTestSupport.h"

#include "RenderRun.h"
#include "history/RecordFile.h"
#include "render/CurveCommand.h"
#include "render/SampleDay.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vx30 {
namespace {

using drawtest::Outcome;
using drawtest::Render;

class RenderCurveCommand : public drawtest::RenderFolderTest {
protected:
    void SetUp() override {
        // A temporary folder that could not be made fails the setup before any path inside it is
        // used.
        ASSERT_TRUE(dir_.isValid());
        day_ = PathOf("20240305-VX30-0042.rec");
        MakeSampleDay(*record_, 7);
        // The record is saved only after MakeSampleDay filled it, so the file on disk and record_
        // hold the same day.
        ASSERT_TRUE(SaveRecordFile(day_, *record_));
    }
    std::string day_;
    // Owned by the fixture and allocated on the heap; tests pass *record_ to RenderCurveGraph to
    // get the picture the command must write.
    std::unique_ptr<CurveRecord> record_ = std::make_unique<CurveRecord>();
};

TEST_F(RenderCurveCommand, DrawsTheGraphOfTheDayFileAsThePageWould) {
    const std::string png = PathOf("coolant.png");
    const Outcome run = Render({"curve", "--record", day_, "--item", "2", "--window", "4",
                                "--first-minute", "470", "-o", png});
    ASSERT_EQ(run.Code, 0) << run.Err;
    // A whole day file gives a run that writes nothing to standard error, unlike the short file
    // below, which gets a warning.
    EXPECT_EQ(run.Err, "");
    const QImage image(QString::fromStdString(png));
    // Every successful curve run in these tests writes a picture of 926 by 529 pixels, whatever
    // item, window or first minute is asked for.
    ASSERT_EQ(image.size(), QSize(926, 529));
    const QImage expected = RenderCurveGraph(*record_, 2, 4, 470);
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), expected);
    // The engine warms up in this window: there is a curve to see.
    const Canvas drawn(image);
    // Counts pixels of exactly (0, 0, 255) across the whole picture; more than 500 of them is
    // taken as a drawn curve.
    EXPECT_GT(drawtest::CountPixels(drawn, Rgb(0, 0, 255)), 500);
}

TEST_F(RenderCurveCommand, DefaultsAreThePagesStartAndLateWindowsEndTheDay) {
    const std::string png = PathOf("defaults.png");
    // Without --item, --window or --first-minute, the picture must equal RenderCurveGraph with
    // item 1, window 2 and first minute 0.
    ASSERT_EQ(Render({"curve", "--record", day_, "-o", png}).Code, 0);
    EXPECT_EQ(QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32),
              RenderCurveGraph(*record_, 1, 2, 0));

    struct {
        int32_t Asked;
        int Window;
        int32_t Shown;
    } const cases[] = {
        {1430, 6, 960}, {1430, 0, 1430}, {900, 6, 900}, {1439, 0, 1430}, {1300, 5, 1200}, {0, 6, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FittedFirstMinute(c.Asked, c.Window), c.Shown) << c.Asked << "/" << c.Window;
    }
    const std::string late = PathOf("late.png");
    // The command line applies the same fitting: minute 1430 with window 6 draws what
    // RenderCurveGraph draws from minute 960.
    ASSERT_EQ(
        Render({"curve", "--record", day_, "--window", "6", "--first-minute", "1430", "-o", late})
            .Code,
        0);
    EXPECT_EQ(QImage(QString::fromStdString(late)).convertToFormat(QImage::Format_RGB32),
              RenderCurveGraph(*record_, 1, 6, 960));
}

// A file cut short is read as far as it goes; the seconds it lacks are gaps.
TEST_F(RenderCurveCommand, ShortFileIsDrawnAsFarAsItGoes) {
    QFile whole(QString::fromStdString(day_));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Up to word channel 4 of 10:00:00 (second 36000).
    const std::string cut = PathOf("cut.rec");
    QFile part(QString::fromStdString(cut));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    // The last word channel takes two bytes per second, so only its first 36000 seconds after
    // LastWordChannelOffset are kept and everything after is dropped; the write must report
    // exactly that many bytes.
    ASSERT_EQ(part.write(bytes.left(static_cast<qsizetype>(LastWordChannelOffset + 2 * 36000))),
              static_cast<qint64>(LastWordChannelOffset + 2 * 36000));
    // Closed so that all the bytes are in the file before the tool opens it.
    part.close();

    const std::string png = PathOf("cut.png");
    const Outcome run = Render({"curve", "--record", cut, "--item", "2", "--window", "5",
                                "--first-minute", "480", "-o", png});
    ASSERT_EQ(run.Code, 0) << run.Err;
    // The short file is still drawn, with exit 0, but standard error carries a warning about its
    // length.
    EXPECT_NE(run.Err.find("shorter than a day file"), std::string::npos) << run.Err;

    auto shortRecord = std::make_unique<CurveRecord>();
    // Loading the cut file directly reports Short and gives the record the tool must have drawn
    // from.
    ASSERT_EQ(LoadRecordFile(cut, *shortRecord), RecordFileLoad::Short);
    const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image, RenderCurveGraph(*shortRecord, 2, 5, 480));
    // 08:00 to 12:00 drawn, but only up to 10:00: the right half holds no curve.
    EXPECT_NE(image, RenderCurveGraph(*record_, 2, 5, 480));
    const Canvas drawn(image);
    // No blue pixel may appear from column 480 to the right edge, while the area from column 0 to
    // 470 must still hold more than 300 of them.
    EXPECT_EQ(drawtest::CountPixels(drawn, Rgb(0, 0, 255), {480, 0, 926, 529}), 0);
    EXPECT_GT(drawtest::CountPixels(drawn, Rgb(0, 0, 255), {0, 0, 470, 529}), 300);
}

TEST_F(RenderCurveCommand, UnreadableRecordOrOutputIsAFailure) {
    const std::string png = PathOf("x.png");
    const struct {
        std::string Record;
        std::string Output;
        const char* Message;
    } cases[] = {
        {PathOf("missing.rec"), png, "No such file or directory"},
        {dir_.path().toStdString(), png, "not a regular file (a folder)"},
        {day_, PathOf("no/such/folder/x.png"), "cannot write"},
    };
    for (const auto& c : cases) {
        const Outcome run = Render({"curve", "--record", c.Record, "-o", c.Output});
        EXPECT_EQ(run.Code, 1) << c.Message;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // None of the three failures may leave x.png behind, including the two that fail while
    // reading.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(png)));
}

TEST_F(RenderCurveCommand, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
    const std::string png = PathOf("x.png");
    // Extra arguments follow a valid record and output, so each case's error comes from the extra
    // argument alone.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = {"curve", "--record", day_, "-o", png};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    // --item 0 and 9, --window 7 and -1, and --first-minute 1440 and -5 are out of range; a clock
    // time like 12:00 is refused as a minute, and --record= with nothing after the sign is refused
    // as an empty file name.
    const struct {
        std::vector<std::string> Arguments;
        const char* Message;
    } cases[] = {
        {{"curve", "-o", png}, "missing --record"},
        {{"curve", "--record", day_}, "missing -o"},
        {with({"--item", "0"}), "--item"},
        {with({"--item", "9"}), "--item"},
        {with({"--item", "one"}), "--item"},
        {with({"--window", "7"}), "--window"},
        {with({"--window", "-1"}), "--window"},
        {with({"--first-minute", "1440"}), "--first-minute"},
        {with({"--first-minute", "-5"}), "--first-minute"},
        {with({"--first-minute", "12:00"}), "--first-minute"},
        {with({"--record="}), "--record wants a file name"},
        {with({"--scale", "2"}), "unknown option --scale"},
        {with({"stray"}), "unexpected argument 'stray'"},
        {with({"--item"}), "--item needs a value"},
    };
    for (const auto& c : cases) {
        const Outcome run = Render(c.Arguments);
        EXPECT_EQ(run.Code, 2) << c.Message;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // No usage error may write the output file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(png)));

    const Outcome help = Render({"curve", "--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("--first-minute"), std::string::npos);
    const Outcome overview = Render({"--help"});
    EXPECT_NE(overview.Out.find("curve"), std::string::npos);
    // The overview lists the sample-day command as well as curve.
    EXPECT_NE(overview.Out.find("sample-day"), std::string::npos);
}

#ifdef VX30_RENDER_EXECUTABLE
// The two commands as a user runs them, one after the other.
TEST_F(RenderCurveCommand, ProgramWritesASampleDayAndDrawsIt) {
    const auto start = [](const QStringList& arguments) {
        // Starts the built program as its own process instead of calling Render in process.
        return drawtest::RunRenderProgram(arguments);
    };
    const QString day = QString::fromStdString(PathOf("day.rec"));
    const QString png = QString::fromStdString(PathOf("speed.png"));
    const auto written = start({"sample-day", "-o", day});
    ASSERT_EQ(written.Code, 0) << written.Err;
    // A written sample day must have exactly CurveRecordSize bytes, the size the record format
    // defines for a whole day.
    EXPECT_EQ(QFile(day).size(), static_cast<qint64>(CurveRecordSize));
    const auto drawn = start({"curve", "--record", day, "--item", "1", "--window", "3",
                              "--first-minute", "470", "-o", png});
    ASSERT_EQ(drawn.Code, 0) << drawn.Err;
    EXPECT_EQ(QImage(png).size(), QSize(926, 529));

    const auto missing =
        start({"curve", "--record", QString::fromStdString(PathOf("none.rec")), "-o", png});
    EXPECT_EQ(missing.Code, 1);
    // A missing record fails with exit 1, and standard error carries the system's message for a
    // missing file.
    EXPECT_NE(missing.Err.find("No such file or directory"), std::string::npos) << missing.Err;
}
#endif

// A FIFO given as the day file is refused at once instead of waiting for a
// writer; a FIFO given as the output stays one, and an output that is a link
// to a picture elsewhere stays a link while that picture is replaced.
TEST_F(RenderCurveCommand, ReadsAndWritesOnlyRegularFiles) {
    const std::string fifo = PathOf("fifo");
    // The FIFO must be made for the rest of the test to mean anything; 0600 lets only the owner
    // read and write it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
#ifdef VX30_RENDER_EXECUTABLE
    // Reading from the FIFO is checked only through the built program, and must fail with exit 1.
    const Outcome fromFifo = drawtest::RunRenderProgram(
        {"curve", "--record", QString::fromStdString(fifo), "-o", dir_.filePath("x.png")});
    EXPECT_EQ(fromFifo.Code, 1);
    EXPECT_NE(fromFifo.Err.find("not a regular file"), std::string::npos) << fromFifo.Err;
#endif
    // Writing to the FIFO is refused with exit 1 as well.
    const Outcome toFifo = Render({"curve", "--record", day_, "-o", fifo});
    EXPECT_EQ(toFifo.Code, 1);
    EXPECT_NE(toFifo.Err.find("not a regular file"), std::string::npos) << toFifo.Err;
    struct stat info {};
    // lstat looks at the path itself without following it, so this shows the FIFO was neither
    // replaced by a regular file nor removed.
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    ASSERT_TRUE(QDir(dir_.path()).mkdir("kept"));
    QFile old(dir_.filePath("kept/graph.png"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const std::string link = PathOf("graph.png");
    // The link's target is relative, so it resolves inside the link's own folder, to
    // kept/graph.png.
    ASSERT_EQ(::symlink("kept/graph.png", link.c_str()), 0);
    const Outcome throughLink = Render({"curve", "--record", day_, "-o", link});
    ASSERT_EQ(throughLink.Code, 0) << throughLink.Err;
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    // After the write, the output path is still a symbolic link, and the file it points to now
    // holds a full 926 by 529 graph in place of the three bytes written before.
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(QImage(dir_.filePath("kept/graph.png")).size(), QSize(926, 529));
}

} // namespace
} // namespace vx30

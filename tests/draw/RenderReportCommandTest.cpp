// vx30-render report against vx30-sim holding active trouble codes: the
// PDF names the controller and every code in each of the three languages,
// its page shows the meter, and every failure ends with vx30ctl's status.

#include "RenderRun.h"
#include "draw/MeterPage.h"
#include "events/EventStore.h"
#include "history/RecordFile.h"
#include "platform/IniFile.h"
#include "protocol/FmiText.h"
#include "protocol/ItemRowTable.h"
#include "render/ReportCommand.h"
#include "render/SampleDay.h"
#include "sim/TroubleCodes.h"
#include "support/PdfTools.h"
#include "support/SimProcess.h"
#include "views/LanguageTexts.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vx30 {
namespace {

using drawtest::Outcome;
using drawtest::Render;
using support::HoldsText;
using support::PdfText;

const std::string LanguageFile = VX30_SOURCE_DIR "/resources/lang/VX-30 Language.ini";
constexpr int SimCodes = 5;

std::string DeliveredText(uint8_t language, const std::string& key) {
    std::string content;
    IniFile(LanguageFile).ReadContent(content);
    return LanguageTextIn(content, language, key, "");
}

// The codes the simulator holds, as its own model fills them.
std::vector<sim::TroubleCode> SimulatorCodes() {
    sim::TroubleCodes codes;
    codes.Fill(SimCodes, 0);
    std::vector<sim::TroubleCode> held;
    for (int32_t record = 1; record <= codes.Held(); ++record) {
        held.push_back(codes.Record(record));
    }
    return held;
}

class RenderReportCommand : public drawtest::RenderFolderTest {
protected:
    // vx30-render report against a fresh simulator, with the delivered
    // language file and a recorded day of the simulator's bar code.
    Outcome Report(const std::vector<std::string>& extra,
                   const std::vector<std::string>& simOptions = {"--adtc", "5", "--alert"}) {
        support::SimProcess sim(simOptions);
        const std::string device = sim.Device();
        EXPECT_FALSE(device.empty());
        std::vector<std::string> arguments = {"report", "--port", device, "--language-file",
                                              LanguageFile};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return Render(arguments);
    }

    // An event history holding one code that appeared an hour ago on the
    // simulator's controller, and one write of a parameter.
    std::string EventHistory() {
        const std::string path = PathOf("vx30-events.sqlite");
        EventStore store;
        EXPECT_TRUE(store.Open(path).Recording());
        EventTime hourAgo = CurrentEventTime();
        hourAgo.UtcMilliseconds -= 3600000;
        TroubleCodeFields code;
        code.Spn = 190;
        code.Fmi = 2;
        code.Occurrences = 4;
        const std::vector<Event> events = {
            TroubleCodeEvent(EventKind::CodeAppeared, hourAgo, "VX3024060017", code),
            ParameterWriteEvent(hourAgo, "VX3024060017", {{3, 250, 500, true, true, 500}},
                                ActionOutcome::Succeeded),
        };
        EXPECT_EQ(store.Append(events).Outcome, AppendOutcome::Written);
        return path;
    }

    std::string RecordFolder() {
        const QString folder = dir_.filePath(QStringLiteral("Record"));
        QDir().mkpath(folder);
        auto day = std::make_unique<CurveRecord>();
        MakeSampleDay(*day, 1);
        const std::string name =
            QDate::currentDate().toString("yyyyMMdd").toStdString() + "-VX3024060017.rec";
        EXPECT_TRUE(SaveRecordFile(
            QDir(folder).filePath(QString::fromStdString(name)).toStdString(), *day));
        return folder.toStdString();
    }
};

// The report's title as a customer reads it, written out here so that a
// wrong section of the language file shows; the Chinese ones as characters,
// which pdftotext only gives back when their font is embedded.
struct LanguageCase {
    uint8_t Language;
    const char* Title;
    const char* CodeAppeared;
};
const LanguageCase LanguageCases[] = {
    {0, "Service Report", "Trouble code appeared"},
    {1, "\u7dad\u4fee\u670d\u52d9\u5831\u544a", "\u6545\u969c\u78bc\u51fa\u73fe"},
    {2, "\u7ef4\u4fee\u670d\u52a1\u62a5\u544a", "\u6545\u969c\u7801\u51fa\u73b0"},
};

TEST_F(RenderReportCommand, NamesTheControllerAndEveryActiveCodeInEachLanguage) {
    const std::string records = RecordFolder();
    const std::string events = EventHistory();
    const std::string hourAgo =
        QDateTime::currentDateTime().addSecs(-3600).toString("yyyy-MM-dd HH:mm").toStdString();
    for (const LanguageCase& c : LanguageCases) {
        SCOPED_TRACE(int(c.Language));
        const std::string pdf = PathOf("report.pdf");
        const Outcome run = Report({"--lang", std::to_string(c.Language), "--record-dir", records,
                                    "--events", events, "--notes", "Coolant topped up", "-o", pdf});
        ASSERT_EQ(run.Code, 0) << run.Err;
        const QString file = QString::fromStdString(pdf);
        const std::string text = PdfText(file);
        EXPECT_TRUE(HoldsText(text, c.Title));
        EXPECT_TRUE(HoldsText(text, "VX3024060017"));
        EXPECT_TRUE(HoldsText(text, "2.10"));
        EXPECT_TRUE(HoldsText(text, "Coolant topped up"));
        for (const sim::TroubleCode& code : SimulatorCodes()) {
            const std::string name = DeliveredText(
                c.Language,
                "ItemListSPNName" + std::to_string(SpnToRow(static_cast<int32_t>(code.Spn))));
            ASSERT_FALSE(name.empty()) << code.Spn;
            EXPECT_TRUE(HoldsText(text, name)) << "SPN " << code.Spn;
            EXPECT_TRUE(HoldsText(text, FmiText(code.Fmi, c.Language))) << "FMI " << int(code.Fmi);
        }
        // The history's code, with its FMI text in the language; the minute
        // the test wrote it may have turned over since.
        EXPECT_TRUE(HoldsText(text, c.CodeAppeared));
        EXPECT_TRUE(HoldsText(text, FmiText(2, c.Language)));
        EXPECT_TRUE(HoldsText(text, hourAgo.substr(0, 13))) << hourAgo;
        EXPECT_TRUE(HoldsText(text, "3: 250 \u2192 500"));
        // The recorded day's curves: the heading names the day.
        EXPECT_TRUE(HoldsText(text, QDate::currentDate().toString("yyyy-MM-dd").toStdString()));
        EXPECT_FALSE(HoldsText(text, DeliveredText(c.Language, "ServiceReport->NoLink")));
        EXPECT_FALSE(HoldsText(text, DeliveredText(c.Language, "ServiceReport->CurvesNone")));
        for (const support::PdfFont& font : support::PdfFonts(file)) {
            EXPECT_TRUE(font.Embedded) << font.Name;
        }
    }
}

// The meter page is the program's drawing, handed to the PDF at print
// resolution, and it shows on the rendered page.
TEST_F(RenderReportCommand, ThePageShowsTheMeterDrawnAtPrintResolution) {
    const std::string pdf = PathOf("report.pdf");
    const Outcome run = Report({"-o", pdf});
    ASSERT_EQ(run.Code, 0) << run.Err;
    const QString file = QString::fromStdString(pdf);

    const std::vector<support::PdfPicture> pictures = support::PdfPictures(file);
    ASSERT_FALSE(pictures.empty());
    const support::PdfPicture& meter = pictures.front();
    EXPECT_EQ(meter.Page, 1);
    EXPECT_EQ(meter.Width * MeterPageHeight, meter.Height * MeterPageWidth);
    EXPECT_GE(meter.PixelsPerInch, 300);
    EXPECT_NE(meter.Encoding, "jpeg") << "the pixel drawing is kept without loss";

    constexpr int Dpi = 50;
    const QImage page = support::PdfPageImage(file, 1, Dpi);
    ASSERT_FALSE(page.isNull());
    // Across the middle of the meter page, wherever the header ends: the
    // page's money green and many colours of the gauges.
    const auto mm = [](double millimetres) { return static_cast<int>(millimetres * Dpi / 25.4); };
    int green = 0;
    int coloured = 0;
    QSet<QRgb> colours;
    for (int y = mm(100); y < mm(160); ++y) {
        for (int x = mm(20); x < mm(190); ++x) {
            const QColor pixel(page.pixel(x, y));
            colours.insert(page.pixel(x, y));
            green += std::abs(pixel.red() - 192) < 12 && std::abs(pixel.green() - 220) < 12 &&
                     std::abs(pixel.blue() - 192) < 12;
            coloured += pixel.saturation() > 60;
        }
    }
    const int area = (mm(160) - mm(100)) * (mm(190) - mm(20));
    EXPECT_GT(green, area / 50) << "the meter page's background";
    EXPECT_GT(coloured, area / 50) << "needles, bars and readouts";
    EXPECT_GT(colours.size(), 100);
}

TEST_F(RenderReportCommand, WithoutAnEventHistoryTheEventsSectionIsLeftOut) {
    const std::string pdf = PathOf("report.pdf");
    const Outcome run = Report({"-o", pdf});
    ASSERT_EQ(run.Code, 0) << run.Err;
    const std::string text = PdfText(QString::fromStdString(pdf));
    EXPECT_TRUE(HoldsText(text, DeliveredText(0, "ServiceReport->CodesTitle")));
    EXPECT_FALSE(HoldsText(text, DeliveredText(0, "ServiceReport->EventsTitle") + " "));
    EXPECT_FALSE(HoldsText(text, DeliveredText(0, "ServiceReport->EventsNone")));

    // A history without events of this controller in the period says so.
    const std::string empty = PathOf("empty.sqlite");
    EventStore store;
    ASSERT_TRUE(store.Open(empty).Recording());
    store.Close();
    const Outcome none = Report({"--events", empty, "--days", "3", "-o", pdf});
    ASSERT_EQ(none.Code, 0) << none.Err;
    EXPECT_TRUE(HoldsText(PdfText(QString::fromStdString(pdf)),
                          DeliveredText(0, "ServiceReport->EventsNone")));
}

TEST_F(RenderReportCommand, WrongCommandLinesExitWithTwo) {
    const std::string pdf = PathOf("report.pdf");
    struct Case {
        std::vector<std::string> Arguments;
        const char* Message;
    };
    const Case cases[] = {
        {{"report", "-o", pdf}, "missing --port"},
        {{"report", "--port", "/dev/null"}, "missing -o"},
        {{"report", "--port", "/dev/null", "-o", pdf, "--lang", "3"}, "--lang"},
        {{"report", "--port", "/dev/null", "-o", pdf, "--days", "0"}, "--days"},
        {{"report", "--port", "/dev/null", "-o", pdf, "--days", "367"}, "--days"},
        {{"report", "--port", "/dev/null", "-o", pdf, "--slave", "255"}, "--slave"},
        {{"report", "--port", "/dev/null", "-o", pdf, "--days", "3", "--days", "4"},
         "--days is given twice"},
        {{"report", "--port", "/dev/null", "-o", pdf, "--colour", "red"},
         "unknown option --colour"},
        {{"report", "--port", "/dev/null", "-o", pdf, "--notes"}, "--notes needs a value"},
    };
    for (const Case& c : cases) {
        const Outcome run = Render(c.Arguments);
        EXPECT_EQ(run.Code, 2) << c.Message;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    const Outcome help = Render({"report", "--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("--record-dir"), std::string::npos);
}

TEST_F(RenderReportCommand, APortOrControllerThatFailsExitsWithThreeAndWritesNothing) {
    const std::string pdf = PathOf("report.pdf");
    QFile notAPort(QString::fromStdString(PathOf("plain-file")));
    ASSERT_TRUE(notAPort.open(QIODevice::WriteOnly));
    notAPort.close();
    struct Case {
        std::string Port;
        const char* Message;
    };
    const Case cases[] = {
        {PathOf("no-such-port"), "no-such-port"},
        {PathOf("plain-file"), "not a serial port"},
    };
    for (const Case& c : cases) {
        const Outcome run =
            Render({"report", "--port", c.Port, "--language-file", LanguageFile, "-o", pdf});
        EXPECT_EQ(run.Code, 3) << c.Port;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // A controller on another slave address never answers the handshake.
    const Outcome silent = Report({"--slave", "7", "-o", pdf});
    EXPECT_EQ(silent.Code, 3);
    EXPECT_NE(silent.Err.find("did not answer"), std::string::npos) << silent.Err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(RenderReportCommand, FilesThatCannotBeReadOrWrittenExitWithOne) {
    const Outcome folder = Render({"report", "--port", "/dev/null", "--language-file", LanguageFile,
                                   "-o", PathOf("no/such/folder/report.pdf")});
    EXPECT_EQ(folder.Code, 1);
    EXPECT_NE(folder.Err.find("cannot write"), std::string::npos) << folder.Err;
    const Outcome language = Render({"report", "--port", "/dev/null", "--language-file",
                                     PathOf("missing.ini"), "-o", PathOf("report.pdf")});
    EXPECT_EQ(language.Code, 1);
    EXPECT_NE(language.Err.find("cannot read the language file"), std::string::npos)
        << language.Err;

    // A history that is not there is not made: a mistyped name would leave
    // an empty one behind and a report that claims no events.
    QDir().mkpath(QString::fromStdString(PathOf("a-folder")));
    // Nor is a file that is no database moved aside as the store would.
    QFile text(QString::fromStdString(PathOf("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an event history\n");
    text.close();
    for (const char* events : {"missing.sqlite", "a-folder", "notes.txt"}) {
        const Outcome history =
            Render({"report", "--port", "/dev/null", "--language-file", LanguageFile, "--events",
                    PathOf(events), "-o", PathOf("report.pdf")});
        EXPECT_EQ(history.Code, 1) << events;
        EXPECT_NE(history.Err.find("cannot read the event history"), std::string::npos)
            << history.Err;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("missing.sqlite"))));
    EXPECT_EQ(QDir(dir_.path()).entryList({"notes.txt*"}, QDir::Files), QStringList{"notes.txt"});
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), "not an event history\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("report.pdf"))));
}

TEST(ReportDayFolders, TheFolderGivenThenItsRecordFolderOrTheProgramsRecordFolder) {
    EXPECT_EQ(ReportDayFolders("", "/opt/vx30"), std::vector<std::string>{"/opt/vx30/Record"});
    EXPECT_EQ(ReportDayFolders("/var/lib/vx30", "/opt/vx30"),
              (std::vector<std::string>{"/var/lib/vx30", "/var/lib/vx30/Record"}));
}

} // namespace
} // namespace vx30

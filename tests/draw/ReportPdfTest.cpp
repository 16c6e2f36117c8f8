// The service report as a PDF, read back with poppler's tools as a viewer
// would: what its pages say, how they continue and which fonts they carry.

#include "report/ReportPdf.h"
#include "link/LinkStates.h"
#include "platform/IniFile.h"
#include "report/ServiceReport.h"
#include "session/ProgramState.h"
#include "support/PdfTools.h"
#include "views/ItemGrid.h"
#include "views/LanguageTexts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vx30 {
namespace {

using support::HoldsText;
using support::PdfText;

std::string DeliveredLanguageFile() {
    return IniFile(VX30_SOURCE_DIR "/resources/lang/VX-30 Language.ini").ReadContentOrEmpty();
}

class ReportPdf : public ::testing::Test {
protected:
    void SetUp() override {
        language_ = DeliveredLanguageFile();
        ASSERT_FALSE(language_.empty());
        state_ = std::make_unique<ProgramState>();
        SetupItemGrid(state_->ItemTexts);
        state_->Identity.FirmwareVersion = "2.10";
        state_->Identity.BarcodeNo = "VX3024060017";
        state_->CommunicationState = LinkState::Closed;
    }

    void UseLanguage(uint8_t language) {
        state_->LanguageIndex = language;
        for (int row = 1; row < ItemGridRows; ++row) {
            state_->ItemTexts.Cells[row][ItemNameColumn] =
                LanguageTextIn(language_, language, "ItemListSPNName" + std::to_string(row), "");
        }
    }

    void AddCodes(int count) {
        state_->ParameterList[21] = {1, count}; // newest record
        state_->ParameterList[22] = {1, count}; // records held
        const uint32_t spns[] = {110, 100, 190, 96, 168};
        for (int i = 0; i < count; ++i) {
            AdtcRecord code;
            code.Spn = spns[i % 5];
            code.Fmi = static_cast<uint8_t>(i % 20);
            code.LampStatus = 0x04;
            code.OccurrenceCount = static_cast<uint8_t>(i + 1);
            code.EngineHours = static_cast<uint32_t>(1000 + i * 20);
            state_->AdtcList[i] = {1, code};
        }
    }

    // Writes the report of the state and gives its file.
    QString Write(ReportInputs inputs = {}) {
        inputs.LanguageContent = language_;
        inputs.Now = {2024, 6, 12, 14, 30, 0};
        std::string error;
        const QByteArray pdf = ServiceReportPdf(BuildServiceReport(*state_, inputs), error);
        EXPECT_FALSE(pdf.isEmpty()) << error;
        const QString path = dir_.filePath(QStringLiteral("report.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pdf);
        return path;
    }

    std::string Text(ReportText text) const {
        return LanguageTextIn(language_, state_->LanguageIndex, ReportTextKey(text),
                              ReportTextDefault(text));
    }

    std::string language_;
    std::unique_ptr<ProgramState> state_;
    QTemporaryDir dir_;
};

TEST_F(ReportPdf, WithoutALinkItSaysTheValuesAreTheLastKnownInEachLanguage) {
    for (uint8_t language : {0, 1, 2}) {
        UseLanguage(language);
        const QString pdf = Write();
        const std::string text = PdfText(pdf);
        EXPECT_TRUE(HoldsText(text, Text(ReportText::NoLink))) << int(language) << text;
        EXPECT_TRUE(HoldsText(text, Text(ReportText::Title))) << int(language);
        EXPECT_TRUE(HoldsText(text, "VX3024060017")) << int(language);
        EXPECT_TRUE(HoldsText(text, Text(ReportText::CurvesNone))) << int(language);
        EXPECT_TRUE(HoldsText(text, Text(ReportText::CodesNone))) << int(language);
        EXPECT_LE(support::PdfPageCount(pdf), 2) << int(language);
    }
    state_->CommunicationState = LinkState::Polling;
    EXPECT_FALSE(HoldsText(PdfText(Write()), Text(ReportText::NoLink)));
    state_->DemoMode = true;
    EXPECT_TRUE(HoldsText(PdfText(Write()), Text(ReportText::DemoMode)));
}

TEST_F(ReportPdf, EveryFontIsEmbedded) {
    UseLanguage(1);
    AddCodes(5);
    const QString pdf = Write();
    const std::vector<support::PdfFont> fonts = support::PdfFonts(pdf);
    ASSERT_FALSE(fonts.empty());
    bool chinese = false;
    for (const support::PdfFont& font : fonts) {
        EXPECT_TRUE(font.Embedded) << font.Name;
        chinese |= font.Name.find("WenQuanYi") != std::string::npos ||
                   font.Name.find("UMing") != std::string::npos;
    }
    EXPECT_TRUE(chinese);
}

TEST_F(ReportPdf, AHundredCodesGoOnOverThePagesUnderTheirHeadAgain) {
    UseLanguage(0);
    AddCodes(100);
    const QString pdf = Write();
    const int pages = support::PdfPageCount(pdf);
    ASSERT_GE(pages, 3);
    // Row, engine hours and SPN of the newest record and of the oldest.
    const std::string all = PdfText(pdf);
    EXPECT_TRUE(HoldsText(all, "1 149 " + state_->ItemTexts.Cells[30][ItemNameColumn]));
    EXPECT_TRUE(HoldsText(all, "100 50 " + state_->ItemTexts.Cells[19][ItemNameColumn]));
    for (int page = 1; page <= pages; ++page) {
        const std::string text = PdfText(pdf, page, page);
        EXPECT_TRUE(
            HoldsText(text, "Page " + std::to_string(page) + " of " + std::to_string(pages)))
            << page;
        if (page == 2) {
            EXPECT_TRUE(HoldsText(text, Text(ReportText::ColumnOccurrences)))
                << "the table's head again";
        }
    }
}

TEST_F(ReportPdf, LongNotesGoOnInFurtherBoxesWithNothingLost) {
    UseLanguage(0);
    std::string notes;
    for (int line = 1; line <= 150; ++line) {
        notes += "Line " + std::to_string(line) + " of the engineer's notes\n";
    }
    ReportInputs inputs;
    inputs.Notes = notes;
    const QString pdf = Write(inputs);
    EXPECT_GE(support::PdfPageCount(pdf), 3);
    const std::string text = PdfText(pdf);
    for (int line : {1, 75, 149, 150}) {
        EXPECT_TRUE(HoldsText(text, "Line " + std::to_string(line) + " of the")) << line;
    }
}

class ListedEvents final : public ReportEventSource {
public:
    bool EventsOfLastDays(const std::string&, const LocalDateTime&, int, size_t,
                          std::vector<ReportEvent>& events, std::string& error) const override {
        events = Events;
        error = Error;
        return Error.empty();
    }
    std::vector<ReportEvent> Events;
    std::string Error;
};

TEST_F(ReportPdf, TheEventsSectionListsEventsOrSaysWhyItCannot) {
    UseLanguage(2);
    ListedEvents events;
    ReportEvent cleared;
    cleared.Time = {2024, 6, 10, 9, 15, 0};
    cleared.Kind = ReportEventKind::CodeCleared;
    cleared.Spn = 110;
    cleared.Fmi = 0;
    ReportEvent written;
    written.Time = {2024, 6, 11, 16, 2, 0};
    written.Kind = ReportEventKind::ParameterWrite;
    written.Detail = "3: 250 -> 500";
    events.Events = {written, cleared};
    ReportInputs inputs;
    inputs.Events = &events;
    inputs.Days = 3;
    std::string text = PdfText(Write(inputs));
    EXPECT_TRUE(HoldsText(text, Text(ReportText::EventsTitle)));
    EXPECT_TRUE(HoldsText(text, "2024-06-09 \u2013 2024-06-12"));
    EXPECT_TRUE(HoldsText(text, "2024-06-10 09:15"));
    EXPECT_TRUE(HoldsText(text, Text(ReportText::EventCodeCleared)));
    EXPECT_TRUE(HoldsText(text, state_->ItemTexts.Cells[19][ItemNameColumn]));
    EXPECT_TRUE(HoldsText(text, Text(ReportText::EventParameterWrite)));
    EXPECT_TRUE(HoldsText(text, "3: 250 -> 500"));

    events.Error = "the event store is locked";
    text = PdfText(Write(inputs));
    EXPECT_TRUE(HoldsText(text, Text(ReportText::EventsUnreadable) + " the event store is locked"));

    // Without a history the section is left out.
    EXPECT_FALSE(HoldsText(PdfText(Write()), Text(ReportText::EventsNone)));
}

} // namespace
} // namespace vx30

// System > Service Report...: the dialog for the notes and the days, the
// save dialog with its default name, the report written and handed to the
// desktop's viewer (here intercepted), with and without a link.

#include "ModalHelper.h"
#include "ProgramFolder.h"
#include "support/PdfTools.h"
#include "support/SimProcess.h"

#include "app/MainWindow.h"
#include "app/SerialSettingWindow.h"
#include "app/ServiceReportDialog.h"
#include "link/LinkStates.h"
#include "platform/IniFile.h"
#include "protocol/FmiText.h"
#include "views/LanguageTexts.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vx30::apptest {
namespace {

using support::HoldsText;
using support::PdfText;

std::string Delivered(uint8_t language, const char* key) {
    std::string content;
    IniFile(VX30_SOURCE_DIR "/resources/lang/VX-30 Language.ini").ReadContent(content);
    return LanguageTextIn(content, language, key, "");
}

// What the two dialogs are answered with, and what they showed.
struct Answers {
    bool Ok = true;
    QString Notes;
    int Days = 0;      // left as shown when 0
    QString SaveAs;    // cancels the save dialog when empty
    QString Title;     // the report dialog's title
    int ShownDays = 0; // the days the report dialog came up with
    QString DefaultName;
    bool SaveShown = false;
};

void AnswerReportDialogs(Answers& answers) {
    WhenModalShows([&answers](QWidget* modal) {
        auto* form = qobject_cast<TServiceReportForm*>(modal);
        if (form == nullptr) {
            modal->close();
            return;
        }
        answers.Title = form->windowTitle();
        answers.ShownDays = form->Days->value();
        form->Notes->setPlainText(answers.Notes);
        if (answers.Days > 0) {
            form->Days->setValue(answers.Days);
        }
        if (!answers.Ok) {
            form->But_Cancel->click();
            return;
        }
        WhenModalShows([&answers](QWidget* next) {
            auto* save = qobject_cast<QFileDialog*>(next);
            if (save == nullptr) {
                next->close();
                return;
            }
            answers.SaveShown = true;
            const QStringList selected = save->selectedFiles();
            answers.DefaultName =
                selected.isEmpty() ? QString() : QFileInfo(selected[0]).fileName();
            if (answers.SaveAs.isEmpty()) {
                save->reject();
                return;
            }
            save->selectFile(answers.SaveAs);
            // As the Save button does; the file dialog's own accept() is
            // not public.
            static_cast<QDialog*>(save)->accept();
        });
        form->But_OK->click();
    });
}

class ServiceReportMenu : public ::testing::Test {
protected:
    void SetUp() override {
        folder.CopyDeliveredLanguageFile();
        folder.clock.SetNow({2024, 6, 12, 9, 30, 0});
        main = &folder.Start().Main();
    }

    // What a link left behind: the identity and one active code.
    void LeaveLastKnownValues() {
        ProgramState& state = main->State();
        state.Identity.FirmwareVersion = "2.10";
        state.Identity.BarcodeNo = "VX3024060017";
        state.ParameterList[21] = {1, 1};
        state.ParameterList[22] = {1, 1};
        AdtcRecord code;
        code.Spn = 110;
        code.Fmi = 0;
        code.LampStatus = 0x04;
        state.AdtcList[0] = {1, code};
    }

    QString PathInTemp(const char* name) const { return temp.filePath(name); }

    ProgramFolder folder;
    TVX30_Main* main = nullptr;
    QTemporaryDir temp;
};

TEST_F(ServiceReportMenu, TheSystemMenuOffersItInTheProgramsLanguage) {
    EXPECT_TRUE(main->System->actions().contains(main->ServiceReport1));
    EXPECT_EQ(main->ServiceReport1->text(), "Service Report...");
    folder.Stop();
    folder.WriteSettings("1");
    main = &folder.Start().Main();
    EXPECT_EQ(main->ServiceReport1->text(),
              QString::fromStdString(Delivered(1, "ServiceReport1->Caption")));
    Answers answers;
    answers.Ok = false;
    AnswerReportDialogs(answers);
    main->ServiceReport1->trigger();
    EXPECT_EQ(answers.Title, QString::fromStdString(Delivered(1, "ServiceReportDialog->Caption")));
}

TEST_F(ServiceReportMenu, WithoutALinkItReportsTheLastKnownValuesAndSaysSo) {
    LeaveLastKnownValues();
    Answers answers;
    answers.Notes = "Checked the fan belt.\nCoolant topped up.";
    answers.Days = 3;
    answers.SaveAs = PathInTemp("visit.pdf");
    AnswerReportDialogs(answers);
    main->ServiceReport1->trigger();

    EXPECT_EQ(answers.ShownDays, 7);
    EXPECT_EQ(answers.DefaultName, "20240612-VX3024060017-report.pdf");
    ASSERT_TRUE(QFile::exists(answers.SaveAs));
    ASSERT_EQ(folder.opened.size(), 1u);
    EXPECT_EQ(folder.opened[0], QUrl::fromLocalFile(answers.SaveAs));

    const std::string text = PdfText(answers.SaveAs);
    EXPECT_TRUE(HoldsText(text, Delivered(0, "ServiceReport->NoLink"))) << text;
    EXPECT_TRUE(HoldsText(text, "VX3024060017"));
    EXPECT_TRUE(HoldsText(text, "Checked the fan belt. Coolant topped up."));
    EXPECT_TRUE(HoldsText(text, Delivered(0, "ItemListSPNName19")));
    EXPECT_TRUE(HoldsText(text, FmiText(0, 0)));
    EXPECT_TRUE(HoldsText(text, "2024-06-12 09:30"));

    // The days chosen come up again next time.
    Answers again;
    again.Ok = false;
    AnswerReportDialogs(again);
    main->ServiceReport1->trigger();
    EXPECT_EQ(again.ShownDays, 3);
}

TEST_F(ServiceReportMenu, CancelInEitherDialogMakesNoReport) {
    LeaveLastKnownValues();
    Answers cancelled;
    cancelled.Ok = false;
    AnswerReportDialogs(cancelled);
    main->ServiceReport1->trigger();
    EXPECT_FALSE(cancelled.SaveShown);

    Answers notSaved;
    AnswerReportDialogs(notSaved);
    main->ServiceReport1->trigger();
    EXPECT_TRUE(notSaved.SaveShown);
    EXPECT_TRUE(folder.opened.empty());
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

TEST_F(ServiceReportMenu, ABarCodeNeverReadLeavesItOutOfTheName) {
    Answers answers;
    answers.Ok = true;
    AnswerReportDialogs(answers);
    main->ServiceReport1->trigger();
    EXPECT_EQ(answers.DefaultName, "20240612-report.pdf");
}

bool WaitFor(const std::function<bool()>& done, int limitMilliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > limitMilliseconds) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

TEST(ServiceReportLive, WithALinkItReportsWhatTheControllerHolds) {
    support::SimProcess sim({"--adtc", "3", "--no-pacing"});
    const std::string device = sim.Device();
    ASSERT_FALSE(device.empty());
    ProgramFolder folder;
    folder.CopyDeliveredLanguageFile();
    ProgramWindows& windows = folder.Start(true);
    TVX30_Main& main = windows.Main();
    windows.SerialSetting().SelectPortName(QString::fromStdString(device));
    windows.SerialSetting().ConnectButtom->click();
    ASSERT_TRUE(WaitFor(
        [&] {
            return main.State().CommunicationState == LinkState::Polling &&
                   main.State().ADTC_Number == 3;
        },
        5000));
    // Codes are recorded once the next cycle confirms the read.
    EventQuery codes;
    codes.Kinds = {EventKind::CodeAppeared};
    ASSERT_TRUE(WaitFor(
        [&] {
            int64_t count = 0;
            return main.EventHistory().CountEvents(codes, count).Ok && count == 3;
        },
        5000));

    QTemporaryDir temp;
    Answers answers;
    answers.SaveAs = temp.filePath("live.pdf");
    AnswerReportDialogs(answers);
    main.ServiceReport1->trigger();
    ASSERT_TRUE(QFile::exists(answers.SaveAs));
    EXPECT_EQ(answers.DefaultName.right(24), "-VX3024060017-report.pdf");
    const std::string text = PdfText(answers.SaveAs);
    EXPECT_FALSE(HoldsText(text, Delivered(0, "ServiceReport->NoLink")));
    EXPECT_TRUE(HoldsText(text, "2.10"));
    EXPECT_TRUE(HoldsText(text, Delivered(0, "ServiceReport->CodesTitle") + " (3)"));
    // The program's own event history: the link it just made and the codes
    // it found.
    EXPECT_TRUE(HoldsText(text, Delivered(0, "ServiceReport->EventLinkUp")));
    EXPECT_TRUE(HoldsText(text, Delivered(0, "ServiceReport->EventCodeAppeared")));
}

} // namespace
} // namespace vx30::apptest

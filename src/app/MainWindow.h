#pragma once

#include "app/WindowContext.h"
#include "events/EventStore.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "session/LinkSession.h"
#include "session/ProgramState.h"
#include "session/SessionEvents.h"

#include <QMainWindow>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;

namespace vx30 {

class AdtcPage;
class AnimatedImage;
class ClickableImage;
class ConsolePage;
class CoverPicturePage;
class CurvePage;
class InformationPage;
class ItemListPage;
class MeterSheet;
class ReportEventSource;
class TDisplayUnitSetting;
class TFirstShow;
class TRS232SettingForm;

// Asks the user for a parameter snapshot file, to save into (save) or to
// load; an empty path means cancelled.
using SnapshotFileChooser =
    std::function<QString(QWidget* parent, const QString& title, bool save)>;

struct MainWindowSetup {
    QString ProgramFolder;             // empty: the folder of the executable
    const Clock* TimeSource = nullptr; // not owned; null: the system clock
    DocumentOpener OpenDocument;       // null: QDesktopServices::openUrl
};

// The main window. It owns the controller's session, the settings and
// language files and the four timers; every page is a class of its own. The
// session reports what to show through the SessionEvents it implements.
class TVX30_Main : public QMainWindow, public SessionEvents {
    Q_OBJECT
public:
    explicit TVX30_Main(MainWindowSetup setup = {}, QWidget* parent = nullptr);
    ~TVX30_Main() override;

    ProgramState& State() { return state_; }
    const ProgramState& State() const { return state_; }
    const QString& ProgramFolder() const { return programFolder_; }
    const Clock& TimeSource() const { return session_.TimeSource(); }
    // The controller's session: its port, link, recorder and demo.
    LinkSession& Session() { return session_; }
    // The event history beside the Record folder (vx30-events.sqlite); not
    // recording when it could not be opened.
    EventStore& EventHistory() { return eventStore_; }
    const IniFile& SettingFile() const { return settingFile_; }
    const IniFile& LanguageFile() const { return languageFile_; }
    // What the other windows and the pages are given of the program.
    const WindowContext& Context() const { return context_; }

    // The windows created after this one at start.
    void SetSplashWindow(TFirstShow* splash) { splash_ = splash; }
    void SetSerialSettingForm(TRS232SettingForm* form) { serialSettingForm_ = form; }
    TRS232SettingForm* SerialSettingForm() const { return serialSettingForm_; }
    void SetDisplayUnitSetting(TDisplayUnitSetting* window) { displayUnitSetting_ = window; }
    // Where the service report takes its events from instead of the
    // program's event history (not owned); none: the history, and no
    // events section while nothing is recorded.
    void SetReportEvents(const ReportEventSource* events) { reportEvents_ = events; }
    void SetSnapshotFileChooser(SnapshotFileChooser chooser) {
        chooseSnapshotFile_ = std::move(chooser);
    }

    bool CommunicationTimerRunning() const;

    // Handlers, as the menu, the timers and the pages call them.
    void FormShow();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void EnterDemoMode1Click();
    void ApplyMainTexts();
    void LanguageSelect1Click();
    void Rs232SettingClick();
    void DisplaySettingClick();
    // A snapshot of the Display and Unit Setting window's values into a
    // file; one loaded from a file into the window, written to the
    // controller only by its Up Load.
    void SaveParametersClick();
    void LoadParametersClick();
    // The Event Log window, for one showing.
    void EventLog1Click();
    void VX30RemoteDsiplayHelpClick();
    void VX30ContextClick();
    void AboutVX30Click();
    void AboutTervaneClick();
    void ServiceReport1Click();
    void ExitClick();
    void ADTCImageClick();
    void Image_StopClick();
    // The hidden diagnostics page (Ctrl+Shift+D).
    void ShowDiagnosticsPage();

    // Opens a file beside the program (a help page) with the desktop.
    void OpenProgramDocument(const QString& relativePath);

    int32_t FirstShowDone = 0;

    ClickableImage* Image1 = nullptr;
    AnimatedImage* Image_Communication = nullptr;
    AnimatedImage* Image_Stop = nullptr;
    QLabel* Title_Lable = nullptr;
    QLabel* Time_Lable = nullptr;
    QTabWidget* FirstPage = nullptr;
    MeterSheet* TabSheet1 = nullptr;
    CurvePage* TabSheet2 = nullptr;
    AdtcPage* TabSheet3 = nullptr;
    ItemListPage* TabSheet4 = nullptr;
    InformationPage* TabSheet5 = nullptr;
    CoverPicturePage* TabSheet6 = nullptr;
    ConsolePage* TabSheet7 = nullptr;

    QMenu* Setting = nullptr;
    QAction* Rs232Setting = nullptr;
    QAction* DisplaySetting = nullptr;
    QAction* SaveParameters = nullptr;
    QAction* LoadParameters = nullptr;
    QMenu* Help = nullptr;
    QAction* VX30RemoteDsiplayHelp = nullptr;
    QAction* VX30Context = nullptr;
    QAction* AboutVX30 = nullptr;
    QAction* AboutTervane = nullptr;
    QMenu* System = nullptr;
    QAction* LanguageSelect1 = nullptr;
    QAction* EnterDemoMode1 = nullptr;
    QAction* ServiceReport1 = nullptr;
    QAction* EventLog1 = nullptr;
    QAction* Exit = nullptr;

    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;

    // What the session reports.
    void ReceiveNumShown(std::string_view text) override;
    void AdtcCountShown(std::string_view text) override;
    void ItemRowsRefreshed(ItemTable table) override;
    void IdentityShown() override;
    void LinkTimerSwitched(bool running) override;
    void RecordingArmed(const ArmResult& result) override;
    void DemoLeft() override;
    void PictureProgressShown(int32_t blocks) override;
    void PictureLampShown(LampColour colour) override;
    void CoverPictureShown() override;
    void EventStoreReported(const AppendResult& result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildClientArea();
    void BuildTitleArea(QWidget* client);
    void BuildPages(QWidget* client);
    void ConnectPages();
    void BuildMenu();
    void BuildTimers();
    void FormCreate();
    void FormDestroy();
    void ShowLinkIndicator();
    // Timer4 and the demo menu caption follow the demo state.
    void ShowDemoState();
    // Writes the service report to path and opens it; false (the user told
    // why) when it could not be written.
    bool WriteServiceReport(const QString& path, const QString& notes, int days);
    // Tells the user that the day file RecordFileName names cannot be read,
    // so nothing is recorded onto it (ArmRecording, RecordTimerTick).
    void WarnDayFileUnreadable(const std::string& reason);
    // Opens the event history and gives it to the session; tells the user
    // when it was set aside or records nothing. The link runs either way.
    void OpenEventHistory();
    // A warning box about the event history, once the caller has returned.
    void WarnEventHistory(const QString& text);
    // A message of the language file in the language of the moment, with
    // its line breaks.
    QString LanguageMessage(const char* key, const char* builtInDefault) const;

    QString programFolder_;
    DocumentOpener openDocument_;
    // Before the session, which records into it, so that it outlives it.
    EventStore eventStore_;
    LinkSession session_;
    ProgramState& state_;
    IniFile settingFile_;
    IniFile languageFile_;
    WindowContext context_;
    TFirstShow* splash_ = nullptr;
    TRS232SettingForm* serialSettingForm_ = nullptr;
    TDisplayUnitSetting* displayUnitSetting_ = nullptr;
    bool firstShowQueued_ = false;
    const ReportEventSource* reportEvents_ = nullptr;
    int reportDays_ = 7; // the report dialog's last choice
    SnapshotFileChooser chooseSnapshotFile_;
};

} // namespace vx30

#include "app/MainWindow.h"

#include "app/AdtcPage.h"
#include "app/AnimatedImage.h"
#include "app/ClickableImage.h"
#include "app/ConsolePage.h"
#include "app/CoverPicturePage.h"
#include "app/CurvePage.h"
#include "app/DateTimeText.h"
#include "app/InformationPage.h"
#include "app/ItemListPage.h"
#include "app/MeterSheet.h"
#include "app/PixelFont.h"
#include "app/SerialSettingWindow.h"
#include "app/SplashWindow.h"
#include "demo/DemoMode.h"
#include "draw/ImageLists.h"
#include "history/DayFile.h"
#include "history/RecordSample.h"
#include "history/Recorder.h"
#include "link/PictureTransfer.h"
#include "protocol/LiveTableOps.h"
#include "protocol/TxFrameOps.h"
#include "serial/RxRingOps.h"
#include "views/ItemGrid.h"
#include "views/LanguageTexts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMetaObject>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <ctime>

namespace vx30 {

namespace {
constexpr int ClientWidth = 1016;
constexpr int ClientHeight = 734;
const QColor MoneyGreen(192, 220, 192);

QPixmap Pixmap(const QImage& image) {
    return QPixmap::fromImage(image);
}

QVector<QPixmap> Pictures(const std::vector<QImage>& images) {
    QVector<QPixmap> pictures;
    for (const QImage& image : images) {
        pictures.push_back(QPixmap::fromImage(image));
    }
    return pictures;
}
} // namespace

namespace {

QString ProgramFolderOf(const MainWindowSetup& setup) {
    return setup.ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                         : setup.ProgramFolder;
}

SessionSetup SessionSetupOf(const MainWindowSetup& setup) {
    SessionSetup session;
    session.ProgramFolder = ProgramFolderOf(setup).toStdString();
    session.TimeSource = setup.TimeSource;
    session.Seed = static_cast<uint32_t>(std::time(nullptr));
    return session;
}

} // namespace

TVX30_Main::TVX30_Main(MainWindowSetup setup, QWidget* parent)
    : QMainWindow(parent), programFolder_(ProgramFolderOf(setup)),
      openDocument_(std::move(setup.OpenDocument)), session_(SessionSetupOf(setup)),
      state_(session_.State()),
      settingFile_(QDir(programFolder_).filePath(SettingFileName).toStdString()),
      languageFile_(QDir(programFolder_).filePath(LanguageFileName).toStdString()),
      context_{session_, languageFile_,
               [this](const QString& path) { OpenProgramDocument(path); }} {
    if (!openDocument_) {
        openDocument_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
    session_.SetEvents(this);
    BuildControls();
    BuildMenu();
    BuildTimers();
    FormCreate();
}

TVX30_Main::~TVX30_Main() {
    FormDestroy();
    session_.RecordProgramEnd();
    session_.RecordEvent(ProgramEvent(EventKind::ProgramStop, CurrentEventTime()));
    session_.SetEventStore(nullptr);
    session_.SetEvents(nullptr);
}

void TVX30_Main::BuildControls() {
    QWidget* client = BuildClientArea();
    BuildTitleArea(client);
    BuildPages(client);
    ConnectPages();
}

QWidget* TVX30_Main::BuildClientArea() {
    setObjectName("VX30_Main");
    setFont(PixelFont("Tahoma", 16));

    auto* client = new QWidget(this);
    client->setFixedSize(ClientWidth, ClientHeight);
    client->setAutoFillBackground(true);
    QPalette green = client->palette();
    green.setColor(QPalette::Window, MoneyGreen);
    client->setPalette(green);
    setCentralWidget(client);
    return client;
}

void TVX30_Main::BuildTitleArea(QWidget* client) {
    Image1 = new ClickableImage(client);
    Image1->setObjectName("Image1");
    Image1->setGeometry(16, 16, 287, 60);
    Image1->setPixmap(Pixmap(MakerLogo()));

    Image_Communication = new AnimatedImage(client);
    Image_Communication->setObjectName("Image_Communication");
    Image_Communication->setGeometry(934, 2, 80, 80);
    Image_Communication->SetFrames(Pictures(CommunicationFrames()), IndicatorFrameMilliseconds);

    Image_Stop = new AnimatedImage(client);
    Image_Stop->setObjectName("Image_Stop");
    Image_Stop->setGeometry(934, 2, 80, 80);
    Image_Stop->SetFrames(Pictures(StopFrames()), IndicatorFrameMilliseconds);
    Image_Stop->setCursor(Qt::PointingHandCursor);
    connect(Image_Stop, &AnimatedImage::clicked, this, &TVX30_Main::Image_StopClick);

    Title_Lable = new QLabel("VX-30 Remote Display", client);
    Title_Lable->setObjectName("Title_Lable");
    Title_Lable->setGeometry(428, 28, 360, 37);
    Title_Lable->setFont(PixelFont("Arial", 32, true));

    Time_Lable = new QLabel(client);
    Time_Lable->setObjectName("Time_Lable");
    // The stand-in for Tahoma is wider than Tahoma: the label grows to the
    // left, where nothing else is, and keeps its right edge.
    Time_Lable->setGeometry(767, 2, 154, 15);
    Time_Lable->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Time_Lable->setFont(PixelFont("Tahoma", 13));
}

void TVX30_Main::BuildPages(QWidget* client) {
    FirstPage = new QTabWidget(client);
    FirstPage->setObjectName("FirstPage");
    FirstPage->setGeometry(-2, 82, 1019, 655);
    FirstPage->setIconSize(QSize(32, 32));
    FirstPage->setAutoFillBackground(true);

    // Made as children of the page control so that their labels size
    // themselves in the window's font.
    TabSheet1 = new MeterSheet(FirstPage);
    TabSheet2 = new CurvePage(state_, session_.TimeSource(), FirstPage);
    TabSheet3 = new AdtcPage(state_, FirstPage);
    TabSheet4 = new ItemListPage(state_.ItemTexts, FirstPage);
    TabSheet5 = new InformationPage(FirstPage);
    TabSheet6 = new CoverPicturePage(context_, FirstPage);
    TabSheet7 = new ConsolePage(state_, FirstPage);
    const std::vector<QImage>& tabIcons = ImageList32x32();
    const struct {
        QWidget* page;
        const char* name;
        const char* caption;
        int icon;
    } pages[] = {
        {TabSheet1, "TabSheet1", "Meter", Image32::Meter},
        {TabSheet2, "TabSheet2", "Record Curve", Image32::RecordCurve},
        {TabSheet3, "TabSheet3", "ADTC", Image32::TroubleCodes},
        {TabSheet4, "TabSheet4", "Item List", Image32::ItemList},
        {TabSheet5, "TabSheet5", "VX-30 Infomation", Image32::Information},
        {TabSheet6, "TabSheet6", "Cover Picture", Image32::CoverPicture},
        {TabSheet7, "TabSheet7", "TabSheet7", Image32::Diagnostics},
    };
    for (const auto& page : pages) {
        page.page->setObjectName(page.name);
        FirstPage->addTab(page.page, QIcon(Pixmap(tabIcons[page.icon])), page.caption);
    }
    FirstPage->setTabVisible(6, false);
}

void TVX30_Main::ConnectPages() {
    for (PicturePage* page : std::initializer_list<PicturePage*>{TabSheet1, TabSheet2, TabSheet3,
                                                                 TabSheet4, TabSheet5, TabSheet6}) {
        connect(page, &PicturePage::backgroundClicked, this, &TVX30_Main::ADTCImageClick);
    }

    // The curve view follows the clock only while its page is the one shown.
    connect(FirstPage, &QTabWidget::currentChanged, this,
            [this] { state_.CurveView.CurvePageShown = FirstPage->currentWidget() == TabSheet2; });
    connect(FirstPage, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index >= 0 && FirstPage->currentWidget() == TabSheet7) {
            if (auto* stack = FirstPage->findChild<QStackedWidget*>()) {
                stack->setCurrentWidget(FirstPage->widget(index));
            }
        }
    });
    auto* console = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), this);
    connect(console, &QShortcut::activated, this, &TVX30_Main::ShowDiagnosticsPage);
}

void TVX30_Main::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    auto item = [this](QMenu* menu, const char* name, const char* caption, int icon,
                       void (TVX30_Main::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        if (icon >= 0) {
            action->setIcon(QIcon(Pixmap(ImageList32x32()[icon])));
        }
        if (handler != nullptr) {
            connect(action, &QAction::triggered, this, handler);
        }
        return action;
    };

    Setting = bar->addMenu("Setting");
    Setting->setObjectName("Setting");
    Rs232Setting = item(Setting, "Rs232Setting", "RS-232 Setting", Image32::SerialPort,
                        &TVX30_Main::Rs232SettingClick);
    Rs232Setting->setToolTip("Close");
    DisplaySetting = item(Setting, "DisplaySetting", "Display and Unit Setting",
                          Image32::DisplaySetting, &TVX30_Main::DisplaySettingClick);
    Setting->addSeparator();
    SaveParameters = item(Setting, "SaveParameters", "Save Parameters...",
                          Image32::ParameterDownload, &TVX30_Main::SaveParametersClick);
    LoadParameters = item(Setting, "LoadParameters", "Load Parameters...", Image32::ParameterUpload,
                          &TVX30_Main::LoadParametersClick);

    Help = bar->addMenu("Help");
    Help->setObjectName("Help");
    VX30RemoteDsiplayHelp = item(Help, "VX30RemoteDsiplayHelp", "VX-30 Remote Dsiplay Help",
                                 Image32::Help, &TVX30_Main::VX30RemoteDsiplayHelpClick);
    VX30Context =
        item(Help, "VX30Context", "VX-30 Context", Image32::Help, &TVX30_Main::VX30ContextClick);
    Help->addSeparator();
    AboutVX30 = item(Help, "AboutVX30", "About VX-30 Remote Display", Image32::About,
                     &TVX30_Main::AboutVX30Click);
    AboutTervane =
        item(Help, "AboutTervane", "About Tervane", Image32::About, &TVX30_Main::AboutTervaneClick);

    System = bar->addMenu("System");
    System->setObjectName("System");
    LanguageSelect1 = item(System, "LanguageSelect1", "Language Select", Image32::Language,
                           &TVX30_Main::LanguageSelect1Click);
    System->addSeparator();
    EnterDemoMode1 = item(System, "EnterDemoMode1", "Enter Demo Mode", Image32::Demo,
                          &TVX30_Main::EnterDemoMode1Click);
    ServiceReport1 = item(System, "ServiceReport1", "Service Report...", Image32::Information,
                          &TVX30_Main::ServiceReport1Click);
    EventLog1 =
        item(System, "EventLog1", "Event Log...", Image32::ItemList, &TVX30_Main::EventLog1Click);
    System->addSeparator();
    Exit = item(System, "Exit", "Exit", Image32::Exit, &TVX30_Main::ExitClick);

    // The System menu opens with Ctrl+Q.
    auto* openSystem = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(openSystem, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(System->menuAction()); });
}

void TVX30_Main::BuildTimers() {
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TVX30_Main::Timer1Timer);

    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(10);
    Timer2->setTimerType(Qt::PreciseTimer);
    connect(Timer2, &QTimer::timeout, this, &TVX30_Main::Timer2Timer);

    Timer3 = new QTimer(this);
    Timer3->setObjectName("Timer3");
    Timer3->setInterval(500);
    connect(Timer3, &QTimer::timeout, this, &TVX30_Main::Timer3Timer);

    Timer4 = new QTimer(this);
    Timer4->setObjectName("Timer4");
    Timer4->setInterval(1000);
    connect(Timer4, &QTimer::timeout, this, &TVX30_Main::Timer4Timer);

    Timer1->start();
    Timer3->start();
}

void TVX30_Main::FormCreate() {
    state_.SlaveAddress = 6;
    state_.DeviceType = 5;
    state_.DeviceNumber = 2;
    ClearLiveTables(state_);
    ClearLiveRecord(state_);
    FirstPage->setCurrentIndex(0);
    state_.DemoMode = false;
    state_.DemoTimerRunning = false;
    ShowDemoState();
    Time_Lable->setText(QString::fromStdString(DateTimeText(TimeSource().Now())));
    state_.CommunicationState = LinkState::Closed;
    state_.ShownState = LinkState::Closed;
    state_.CommunicationStep = PollStep::Parameters;
    state_.PictureAction = Picture::None;
    Image_Communication->SetSpeed(100);
    Image_Stop->SetSpeed(100);
    Image_Communication->Start();
    Image_Stop->Start();
    Image_Communication->hide();
    Image_Stop->show();
    state_.AwaitingReply = false;
    state_.RetryCount = 0;
    state_.EchoMatches = 0;
    state_.LastSendTime = TimeSource().Milliseconds();
    state_.CycleStartTime = TimeSource().Milliseconds();
    state_.EchoBytes[0] = 0;
    state_.EchoBytes[1] = 0;

    const QDir folder(programFolder_);
    // A settings file that cannot be written is no reason not to start: the
    // language still comes out as read.
    state_.LanguageIndex = ReadLanguageSelect(settingFile_).LanguageIndex;

    ApplyMainTexts();
    ShowDemoState();
    BlankCoverPicture(state_);
    TabSheet6->ShowCoverPicture();
    SetupItemGrid(state_.ItemTexts);
    TabSheet4->TextsChanged();

    TxFrameClear(state_.TxFrame);
    RingClear(state_.RxRing);
    TabSheet7->Button1Click();

    // Without the folder nothing is reported here: saving a day file fails
    // later, where the failure is seen.
    folder.mkpath("Record");
    OpenEventHistory();

    state_.RecordArmed = false;
    state_.RecordFileName.clear();
    state_.ViewingFile = false;
    state_.CurveView = CurveViewState{};
    state_.CurveView.CurvePageShown = FirstPage->currentWidget() == TabSheet2;
    TabSheet2->SetDefaults(folder.filePath("Record"));

    TabSheet1->SetupAndReset();

    FirstShowDone = 0;

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    adjustSize();
    move(screen.center() - rect().center());
}

void TVX30_Main::FormDestroy() {
    if (Timer2->isActive() && state_.RecordArmed) {
        SaveDayFile(state_);
    }
}

void TVX30_Main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The splash goes up over the main window once the main window is on
    // the screen, so it runs after this event has been handled.
    if (FirstShowDone == 0 && !firstShowQueued_) {
        firstShowQueued_ = true;
        QMetaObject::invokeMethod(this, &TVX30_Main::FormShow, Qt::QueuedConnection);
    }
}

void TVX30_Main::FormShow() {
    if (FirstShowDone != 0) {
        return;
    }
    FirstShowDone = 1;
    show();
    if (splash_ != nullptr) {
        splash_->exec();
    }
    show();
}

bool TVX30_Main::CommunicationTimerRunning() const {
    return Timer2->isActive();
}

void TVX30_Main::ShowDemoState() {
    EnterDemoMode1->setText(
        QString::fromUtf8(DemoMenuCaption(state_.LanguageIndex, state_.DemoMode)));
    if (state_.DemoTimerRunning) {
        Timer4->start();
    } else {
        Timer4->stop();
    }
}

void TVX30_Main::OpenProgramDocument(const QString& relativePath) {
    // A document that cannot be opened is ignored: there is nothing the
    // user could do about it here.
    (void)openDocument_(QUrl::fromLocalFile(QDir(programFolder_).filePath(relativePath)));
}

void TVX30_Main::ShowDiagnosticsPage() {
    // The page is shown without selecting its tab: a selected hidden tab
    // would still be drawn at the start of the tab row. The tab of the page
    // shown before stays marked, and a click on it brings that page back.
    if (auto* pages = FirstPage->findChild<QStackedWidget*>()) {
        pages->setCurrentWidget(TabSheet7);
    }
}

} // namespace vx30

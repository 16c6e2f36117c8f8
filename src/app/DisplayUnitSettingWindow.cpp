#include "app/DisplayUnitSettingWindow.h"

#include "app/CoverPicturePage.h"
#include "app/PixelFont.h"
#include "app/QtText.h"
#include "app/ShapeLamp.h"
#include "app/UpDownControl.h"
#include "draw/ImageLists.h"
#include "link/ParameterTransfer.h"
#include "link/ParameterUnits.h"
#include "views/LanguageTexts.h"
#include "views/NumberText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include <array>

namespace vx30 {

namespace {
constexpr int ClientWidth = 794;
constexpr int ClientHeight = 570;
constexpr int WatchMilliseconds = 500;

constexpr int LabelX = 15;
constexpr int FieldX = 222;
constexpr int FieldWidth = 140;
constexpr int EditWidth = 80;
constexpr int ArrowsWidth = 17;
constexpr int RowHeight = 27;

int RowY(int row) {
    return 28 + row * 38;
}

QGroupBox* MakeGroup(QWidget* window, const char* name, const char* caption, QRect place) {
    auto* group = new QGroupBox(caption, window);
    group->setObjectName(name);
    group->setGeometry(place);
    return group;
}

QLabel* MakeLabel(QWidget* group, const char* name, const char* caption, int x, int row) {
    auto* label = new QLabel(caption, group);
    label->setObjectName(name);
    label->move(x, RowY(row) + 4);
    label->adjustSize();
    return label;
}

QComboBox* MakeList(QWidget* group, const char* name, int row, const QStringList& items) {
    auto* list = new QComboBox(group);
    list->setObjectName(name);
    list->setGeometry(FieldX, RowY(row), FieldWidth, RowHeight);
    list->addItems(items);
    list->setCurrentIndex(0);
    return list;
}

QLineEdit* MakeEdit(QWidget* group, const char* name, int row) {
    auto* edit = new QLineEdit(group);
    edit->setObjectName(name);
    edit->setGeometry(FieldX, RowY(row), EditWidth, RowHeight);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

UpDownControl* MakeUpDown(QWidget* group, const char* name, int row, int minimum, int maximum,
                          int position, int increment = 1) {
    auto* upDown = new UpDownControl(minimum, maximum, position, group);
    upDown->setObjectName(name);
    upDown->setGeometry(FieldX + EditWidth, RowY(row), ArrowsWidth, RowHeight);
    upDown->SetIncrement(increment);
    return upDown;
}

QPushButton* MakePictureButton(QWidget* window, const char* name, const QImage& image, QRect place,
                               int iconSize) {
    auto* button = new QPushButton(window);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setIcon(QPixmap::fromImage(image));
    button->setIconSize(QSize(iconSize, iconSize));
    return button;
}

void SetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

struct ListSetting {
    QComboBox* list;
    int32_t ParameterSettings::*setting;
};

struct NumberSetting {
    QLineEdit* edit;
    UpDownControl* upDown;
    int32_t ParameterSettings::*setting;
};

std::array<ListSetting, 10> ListSettings(TDisplayUnitSetting& window) {
    return {{
        {window.SpeedUnit, &ParameterSettings::SpeedUnit},
        {window.DistanceUnit, &ParameterSettings::DistanceUnit},
        {window.PressureUnit, &ParameterSettings::PressureUnit},
        {window.VolumeUnit, &ParameterSettings::VolumeUnit},
        {window.TemperatureUnit, &ParameterSettings::TemperatureUnit},
        {window.LanguageSelectSetting, &ParameterSettings::LanguageSelectSetting},
        {window.RecordGraphicTimeRange, &ParameterSettings::RecordGraphicTimeRange},
        {window.BeepOnOff, &ParameterSettings::BeepOnOff},
        {window.QuadAdjust, &ParameterSettings::QuadAdjust},
        {window.J1939_Request, &ParameterSettings::J1939_Request},
    }};
}

std::array<NumberSetting, 6> NumberSettings(TDisplayUnitSetting& window) {
    return {{
        {window.Edit1, window.MaxRPM, &ParameterSettings::MaxRPM},
        {window.Edit2, window.MaxSpeed, &ParameterSettings::MaxSpeed},
        {window.Edit3, window.FuelTank, &ParameterSettings::FuelTank},
        {window.Edit4, window.ServiceHour, &ParameterSettings::ServiceHour},
        {window.J1939_Device_Address_Edit, window.J1939_Device_Address,
         &ParameterSettings::J1939_Device_Address},
        {window.J1939_Request_Time_Edit, window.J1939_Request_Time,
         &ParameterSettings::J1939_Request_Time},
    }};
}
} // namespace

QString UpDownText(int32_t value) {
    QString digits = QString::number(value < 0 ? -static_cast<int64_t>(value) : value);
    for (int at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, ',');
    }
    return value < 0 ? "-" + digits : digits;
}

TDisplayUnitSetting::TDisplayUnitSetting(const WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("DisplayUnitSetting");
    setWindowTitle("Display and Unit Setting");
    setFixedSize(ClientWidth, ClientHeight);
    setFont(PixelFont("Tahoma", 14));
    BuildControls();
    ShowSettings();
    ConnectControls();
    ConnectState->SetColour(LampGreen);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.center() - rect().center());
}

void TDisplayUnitSetting::BuildControls() {
    BuildUnitGroup();
    BuildLimitGroup();
    BuildServiceGroup();
    BuildOtherGroup();
    BuildJ1939Group();
    for (const NumberSetting& number : NumberSettings(*this)) {
        // Digits only; grouping commas as shown are allowed back in.
        number.edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[0-9,]{0,6}"), number.edit));
    }
    BuildButtonsAndTimers();
}

void TDisplayUnitSetting::BuildUnitGroup() {
    GroupBox1 = MakeGroup(this, "GroupBox1", "Unit Setting Select", QRect(8, 8, 380, 214));
    Label1 = MakeLabel(GroupBox1, "Label1", "Speed Unit", LabelX, 0);
    SpeedUnit = MakeList(GroupBox1, "SpeedUnit", 0, {"KM/H", "MPH"});
    Label2 = MakeLabel(GroupBox1, "Label2", "Distance Unit", LabelX, 1);
    DistanceUnit = MakeList(GroupBox1, "DistanceUnit", 1, {"KM", "MILES"});
    Label3 = MakeLabel(GroupBox1, "Label3", "Pressure Unit", LabelX, 2);
    PressureUnit = MakeList(GroupBox1, "PressureUnit", 2, {"KPA", "PSI", "BAR"});
    Label4 = MakeLabel(GroupBox1, "Label4", "Volume Unit", LabelX, 3);
    VolumeUnit = MakeList(GroupBox1, "VolumeUnit", 3, {"LITRE", "GAL"});
    Label5 = MakeLabel(GroupBox1, "Label5", "Temperature Unit", LabelX, 4);
    TemperatureUnit =
        MakeList(GroupBox1, "TemperatureUnit", 4, {QString::fromUtf8("℃"), QString::fromUtf8("℉")});
}

void TDisplayUnitSetting::BuildLimitGroup() {
    GroupBox2 = MakeGroup(this, "GroupBox2", "Gauge Limit Setting", QRect(8, 232, 380, 138));
    const ParameterSettings defaults;
    Label6 = MakeLabel(GroupBox2, "Label6", "Max RPM of Engine Speed", LabelX, 0);
    Edit1 = MakeEdit(GroupBox2, "Edit1", 0);
    MaxRPM = MakeUpDown(GroupBox2, "MaxRPM", 0, 2000, 9000, defaults.MaxRPM, 1000);
    Label7 = MakeLabel(GroupBox2, "Label7", "Max Speed of Vehicle Speed", LabelX, 1);
    Edit2 = MakeEdit(GroupBox2, "Edit2", 1);
    MaxSpeed = MakeUpDown(GroupBox2, "MaxSpeed", 1, 100, 200, defaults.MaxSpeed, 10);
    Label8 = MakeLabel(GroupBox2, "Label8", "Fuel Tank", LabelX, 2);
    Edit3 = MakeEdit(GroupBox2, "Edit3", 2);
    FuelTank = MakeUpDown(GroupBox2, "FuelTank", 2, 0, 10000, defaults.FuelTank);
    Label11 = MakeLabel(GroupBox2, "Label11", "Litre", FieldX + EditWidth + ArrowsWidth + 8, 2);
}

void TDisplayUnitSetting::BuildServiceGroup() {
    const ParameterSettings defaults;
    GroupBox3 = MakeGroup(this, "GroupBox3", "Service Setting", QRect(406, 8, 380, 100));
    Label9 = MakeLabel(GroupBox3, "Label9", "Service Hour", LabelX, 0);
    Edit4 = MakeEdit(GroupBox3, "Edit4", 0);
    ServiceHour = MakeUpDown(GroupBox3, "ServiceHour", 0, 0, 9999, defaults.ServiceHour);
    Label12 = MakeLabel(GroupBox3, "Label12", "Hours", FieldX + EditWidth + ArrowsWidth + 8, 0);
    Label10 = MakeLabel(GroupBox3, "Label10", "Start Engine Hour", LabelX, 1);
    Start_Engine_Hour_Text = MakeEdit(GroupBox3, "Start_Engine_Hour_Text", 1);
    Start_Engine_Hour_Text->setReadOnly(true);
    Label13 = MakeLabel(GroupBox3, "Label13", "Hours", FieldX + EditWidth + ArrowsWidth + 8, 1);
}

void TDisplayUnitSetting::BuildOtherGroup() {
    const ParameterSettings defaults;
    GroupBox4 = MakeGroup(this, "GroupBox4", "Others Setting", QRect(406, 116, 380, 214));
    Label14 = MakeLabel(GroupBox4, "Label14", "Language Select", LabelX, 0);
    LanguageSelectSetting =
        MakeList(GroupBox4, "LanguageSelectSetting", 0, {"English", QString::fromUtf8("繁體中文")});
    Label15 = MakeLabel(GroupBox4, "Label15", "Graph Line of Time Range", LabelX, 1);
    RecordGraphicTimeRange =
        MakeList(GroupBox4, "RecordGraphicTimeRange", 1,
                 {"4 Mins", "8 Mins", "32 Mins", "60 Mins", "2 Hours", "4 Hours", "8 Hours"});
    RecordGraphicTimeRange->setCurrentIndex(defaults.RecordGraphicTimeRange);
    Label16 = MakeLabel(GroupBox4, "Label16", "LCD Brightness", LabelX, 2);
    LCDBrightness = new QSlider(Qt::Horizontal, GroupBox4);
    LCDBrightness->setObjectName("LCDBrightness");
    LCDBrightness->setGeometry(FieldX, RowY(2), 100, RowHeight);
    LCDBrightness->setRange(0, 10);
    LCDBrightness->setPageStep(1);
    LCDBrightness->setTickPosition(QSlider::TicksBelow);
    LCDBrightness->setTickInterval(1);
    LCDBrightness->setValue(defaults.LCDBrightness);
    Label19 = MakeLabel(GroupBox4, "Label19", "50 %", FieldX + 106, 2);
    Label17 = MakeLabel(GroupBox4, "Label17", "Beep ON/OFF", LabelX, 3);
    BeepOnOff = MakeList(GroupBox4, "BeepOnOff", 3, {"OFF", "ON"});
    Label18 = MakeLabel(GroupBox4, "Label18", "Quad Meter Adjust ON/OFF", LabelX, 4);
    QuadAdjust = MakeList(GroupBox4, "QuadAdjust", 4, {"OFF", "ON"});
}

void TDisplayUnitSetting::BuildJ1939Group() {
    const ParameterSettings defaults;
    GroupBox5 = MakeGroup(this, "GroupBox5", "J1939 Setting", QRect(406, 338, 380, 138));
    Label20 = MakeLabel(GroupBox5, "Label20", "J1939 Device Address", LabelX, 0);
    J1939_Device_Address_Edit = MakeEdit(GroupBox5, "J1939_Device_Address_Edit", 0);
    J1939_Device_Address =
        MakeUpDown(GroupBox5, "J1939_Device_Address", 0, 1, 254, defaults.J1939_Device_Address);
    Label21 = MakeLabel(GroupBox5, "Label21", "J1939 Request", LabelX, 1);
    J1939_Request = MakeList(GroupBox5, "J1939_Request", 1, {"No", "Yes"});
    Label22 = MakeLabel(GroupBox5, "Label22", "J1939 Request Time", LabelX, 2);
    J1939_Request_Time_Edit = MakeEdit(GroupBox5, "J1939_Request_Time_Edit", 2);
    J1939_Request_Time =
        MakeUpDown(GroupBox5, "J1939_Request_Time", 2, 1, 30, defaults.J1939_Request_Time);
    Label23 = MakeLabel(GroupBox5, "Label23", "Sec", FieldX + EditWidth + ArrowsWidth + 8, 2);
}

void TDisplayUnitSetting::BuildButtonsAndTimers() {
    const std::vector<QImage>& images32 = ImageList32x32();
    DownLoadButton = MakePictureButton(this, "DownLoadButton", images32[Image32::ParameterDownload],
                                       QRect(24, 420, 54, 54), 32);
    UpLoadButton = MakePictureButton(this, "UpLoadButton", images32[Image32::ParameterUpload],
                                     QRect(90, 420, 54, 54), 32);
    ConnectState = new ShapeLamp(this);
    ConnectState->setObjectName("ConnectState");
    ConnectState->setGeometry(156, 423, 41, 49);
    QuitButtom = MakePictureButton(this, "QuitButtom", ImageList64x64()[Image64::Home],
                                   QRect(706, 486, 76, 76), 64);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(WatchMilliseconds);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(WatchMilliseconds);
}

void TDisplayUnitSetting::ConnectControls() {
    ParameterSettings& settings = context_.State().Settings;
    for (const ListSetting& item : ListSettings(*this)) {
        connect(item.list, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, &settings, item](int index) {
                    if (!showing_ && index >= 0) {
                        settings.*item.setting = index;
                    }
                });
    }
    for (const NumberSetting& number : NumberSettings(*this)) {
        connect(number.upDown, &UpDownControl::positionChanged, this,
                [this, &settings, number](int position) {
                    if (showing_) {
                        return;
                    }
                    settings.*number.setting = position;
                    // While the user types, the box keeps the typed text.
                    if (!typing_) {
                        number.edit->setText(UpDownText(position));
                    }
                });
        // A typed number outside the range is taken as the nearest one in
        // it; an empty box changes nothing.
        connect(number.edit, &QLineEdit::textEdited, this,
                [this, &settings, number](const QString& text) {
                    bool isNumber = false;
                    const int typed = QString(text).remove(',').toInt(&isNumber);
                    if (isNumber) {
                        typing_ = true;
                        number.upDown->SetPosition(typed);
                        typing_ = false;
                        settings.*number.setting = number.upDown->Position();
                    }
                });
        connect(number.edit, &QLineEdit::editingFinished, this, [&settings, number] {
            number.edit->setText(UpDownText(settings.*number.setting));
        });
    }
    connect(LCDBrightness, &QSlider::valueChanged, this, [this, &settings](int position) {
        if (!showing_) {
            settings.LCDBrightness = position;
        }
        LCDBrightnessChange();
    });
    connect(DownLoadButton, &QPushButton::clicked, this, &TDisplayUnitSetting::DownLoadButtonClick);
    connect(UpLoadButton, &QPushButton::clicked, this, &TDisplayUnitSetting::UpLoadButtonClick);
    connect(QuitButtom, &QPushButton::clicked, this, &TDisplayUnitSetting::QuitButtomClick);
    connect(Timer1, &QTimer::timeout, this, &TDisplayUnitSetting::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TDisplayUnitSetting::Timer2Timer);
}

void TDisplayUnitSetting::ShowSettings() {
    const ParameterSettings& settings = context_.State().Settings;
    showing_ = true;
    for (const ListSetting& item : ListSettings(*this)) {
        // A value the list has no item for shows no item, and stays as the
        // controller reported it until the user picks one.
        const int32_t index = settings.*item.setting;
        item.list->setCurrentIndex(index >= 0 && index < item.list->count() ? index : -1);
    }
    for (const NumberSetting& number : NumberSettings(*this)) {
        number.upDown->SetPosition(settings.*number.setting);
        number.edit->setText(UpDownText(settings.*number.setting));
    }
    LCDBrightness->setValue(settings.LCDBrightness);
    showing_ = false;
    Label19->setText(QString::fromStdString(LcdBrightnessText(settings.LCDBrightness)));
    Label19->adjustSize();
    Start_Engine_Hour_Text->setText(ToQString(startEngineHourText_));
}

void TDisplayUnitSetting::ShowLoadedSettings() {
    keepLoaded_ = true;
    ShowSettings();
}

void TDisplayUnitSetting::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TDisplayUnitSetting::FormShow() {
    const std::string content = context_.LanguageFile.ReadContentOrEmpty();
    const uint8_t language = context_.State().LanguageIndex;
    auto text = [&](const char* key, const char* builtInDefault) {
        return QString::fromStdString(LanguageTextIn(content, language, key, builtInDefault));
    };
    setWindowTitle(text("DisplayUnitSetting->Caption", "Display and Unit Setting"));
    QuitButtom->setToolTip(text(ReturnHomeKey, ReturnHomeDefault));
    const struct {
        QGroupBox* group;
        const char* key;
        const char* caption;
    } groups[] = {
        {GroupBox1, "DisplayUnitSetting->GroupBox1", "Unit Setting Select"},
        {GroupBox2, "DisplayUnitSetting->GroupBox2", "Gauge Limit Setting"},
        {GroupBox3, "DisplayUnitSetting->GroupBox3", "Service Setting"},
        {GroupBox4, "DisplayUnitSetting->GroupBox4", "Others Setting"},
        {GroupBox5, "DisplayUnitSetting->GroupBox5", "J1939 Setting"},
    };
    for (const auto& group : groups) {
        group.group->setTitle(text(group.key, group.caption));
    }
    const struct {
        QLabel* label;
        const char* key;
        const char* caption;
    } labels[] = {
        {Label1, "DisplayUnitSetting->Label1", "Speed Unit"},
        {Label2, "DisplayUnitSetting->Label2", "Distance Unit"},
        {Label3, "DisplayUnitSetting->Label3", "Pressure Unit"},
        {Label4, "DisplayUnitSetting->Label4", "Volume Unit"},
        {Label5, "DisplayUnitSetting->Label5", "Temperature Unit"},
        {Label6, "DisplayUnitSetting->Label6", "Max RPM of Engine Speed"},
        {Label7, "DisplayUnitSetting->Label7", "Max Speed of Vehicle Speed"},
        {Label8, "DisplayUnitSetting->Label8", "Fuel Tank"},
        {Label9, "DisplayUnitSetting->Label9", "Service Hour"},
        {Label10, "DisplayUnitSetting->Label10", "Start Engine Hour"},
        {Label14, "DisplayUnitSetting->Label14", "Language Select"},
        {Label15, "DisplayUnitSetting->Label15", "Graph Line of Time Range"},
        {Label16, "DisplayUnitSetting->Label16", "LCD Brightness"},
        {Label17, "DisplayUnitSetting->Label17", "Beep ON/OFF"},
        {Label18, "DisplayUnitSetting->Label18", "Quad Meter Adjust ON/OFF"},
        {Label20, "DisplayUnitSetting->Label20", "J1939 Device Address"},
        {Label21, "DisplayUnitSetting->Label21", "J1939 Request"},
        {Label22, "DisplayUnitSetting->Label22", "J1939 Request Time"},
    };
    for (const auto& label : labels) {
        SetLabelText(label.label, text(label.key, label.caption));
    }

    DownLoadButton->setToolTip(
        TextForLanguage(language, "Down Load Parameter", "下載參數", "下载参数"));
    UpLoadButton->setToolTip(
        TextForLanguage(language, "Up Load Parameter", "上傳參數", "上传参数"));

    if (keepLoaded_) {
        keepLoaded_ = false;
        ShowSettings();
    } else {
        RefreshFromParameterList();
    }

    const bool linkRunning = context_.State().LinkTimerRunning;
    DownLoadButton->setVisible(linkRunning);
    UpLoadButton->setVisible(linkRunning);

    Timer1->stop();
    Timer2->stop();
    ConnectState->SetColour(LampGreen);
}

void TDisplayUnitSetting::Parameter_to_Unit(int32_t index, int32_t value) {
    const std::string separator = LocaleDecimalSeparator();
    if (vx30::Parameter_to_Unit({context_.State().Settings, startEngineHourText_, separator}, index,
                                value)) {
        ShowSettings();
    }
}

void TDisplayUnitSetting::RefreshFromParameterList() {
    const std::string separator = LocaleDecimalSeparator();
    ParametersToUnits({context_.State().Settings, startEngineHourText_, separator},
                      context_.State());
    ShowSettings();
}

void TDisplayUnitSetting::LCDBrightnessChange() {
    Label19->setText(QString::fromStdString(LcdBrightnessText(LCDBrightness->value())));
    Label19->adjustSize();
}

void TDisplayUnitSetting::DownLoadButtonClick() {
    // The link refuses a transfer unless it is polling; the lamp says so
    // instead of a click that seems to do nothing.
    if (!context_.Session.StartParameterRead()) {
        ConnectState->SetColour(LampRed);
        return;
    }
    Timer1->start();
    ConnectState->SetColour(LampGreen);
}

void TDisplayUnitSetting::UpLoadButtonClick() {
    if (!context_.Session.StartParameterWrite()) {
        ConnectState->SetColour(LampRed);
        return;
    }
    Timer2->start();
    ConnectState->SetColour(LampGreen);
}

namespace {
void ApplyWatch(const ParameterWatch& watch, QTimer* timer, ShapeLamp* lamp) {
    if (watch.StopWatching) {
        timer->stop();
        lamp->SetColour(LampQColor(watch.Lamp));
    }
}
} // namespace

void TDisplayUnitSetting::Timer1Timer() {
    const ParameterWatch watch = DownLoadWatch(context_.State());
    ApplyWatch(watch, Timer1, ConnectState);
    if (watch.RefreshControls) {
        RefreshFromParameterList();
    }
}

void TDisplayUnitSetting::Timer2Timer() {
    const ParameterWatch watch = UpLoadWatch(context_.State());
    ApplyWatch(watch, Timer2, ConnectState);
    if (watch.RefreshControls) {
        RefreshFromParameterList();
    }
}

void TDisplayUnitSetting::QuitButtomClick() {
    close();
}

} // namespace vx30

#pragma once

#include "app/WindowContext.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace vx30 {

class ShapeLamp;
class UpDownControl;

// The Display and Unit Setting window: the controller's display and unit
// parameters in controls, and the two buttons that have the link read them
// (Down Load) or write the changed ones (Up Load). The controls always show
// ProgramState::Settings, and every change the user makes is written there
// at once: the parameter write, the item list and the demo read it there.
// Created once at start; keeps its values between openings.
class TDisplayUnitSetting : public QDialog {
    Q_OBJECT
public:
    explicit TDisplayUnitSetting(const WindowContext& context, QWidget* parent = nullptr);

    void FormShow();
    // One ParameterList value (entry index = ID - 1) into its control;
    // indexes without a control are ignored.
    void Parameter_to_Unit(int32_t index, int32_t value);
    void LCDBrightnessChange();
    void DownLoadButtonClick();
    void UpLoadButtonClick();
    void Timer1Timer();
    void Timer2Timer();
    void QuitButtomClick();

    // Every control set from ProgramState::Settings and the engine hour text.
    void ShowSettings();

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QComboBox* SpeedUnit;
    QLabel* Label2;
    QComboBox* DistanceUnit;
    QLabel* Label3;
    QComboBox* PressureUnit;
    QLabel* Label4;
    QComboBox* VolumeUnit;
    QLabel* Label5;
    QComboBox* TemperatureUnit;

    QGroupBox* GroupBox2;
    QLabel* Label6;
    QLineEdit* Edit1;
    UpDownControl* MaxRPM;
    QLabel* Label7;
    QLineEdit* Edit2;
    UpDownControl* MaxSpeed;
    QLabel* Label8;
    QLineEdit* Edit3;
    UpDownControl* FuelTank;
    QLabel* Label11; // "Litre"

    QGroupBox* GroupBox3;
    QLabel* Label9;
    QLineEdit* Edit4;
    UpDownControl* ServiceHour;
    QLabel* Label12; // "Hours"
    QLabel* Label10;
    QLineEdit* Start_Engine_Hour_Text;
    QLabel* Label13; // "Hours"

    QGroupBox* GroupBox4;
    QLabel* Label14;
    QComboBox* LanguageSelectSetting;
    QLabel* Label15;
    QComboBox* RecordGraphicTimeRange;
    QLabel* Label16;
    QSlider* LCDBrightness;
    QLabel* Label19;
    QLabel* Label17;
    QComboBox* BeepOnOff;
    QLabel* Label18;
    QComboBox* QuadAdjust;

    QGroupBox* GroupBox5;
    QLabel* Label20;
    QLineEdit* J1939_Device_Address_Edit;
    UpDownControl* J1939_Device_Address;
    QLabel* Label21;
    QComboBox* J1939_Request;
    QLabel* Label22;
    QLineEdit* J1939_Request_Time_Edit;
    UpDownControl* J1939_Request_Time;
    QLabel* Label23; // "Sec"

    QPushButton* DownLoadButton;
    QPushButton* UpLoadButton;
    ShapeLamp* ConnectState;
    QPushButton* QuitButtom;
    QTimer* Timer1;
    QTimer* Timer2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildUnitGroup();
    void BuildLimitGroup();
    void BuildServiceGroup();
    void BuildOtherGroup();
    void BuildJ1939Group();
    void BuildButtonsAndTimers();
    void ConnectControls();
    void RefreshFromParameterList();

    const WindowContext& context_;
    std::string startEngineHourText_;
    // Set while the controls are being set from the settings, so that
    // showing a value never writes it back.
    bool showing_ = false;
    // Set while a typed number moves its up-down, so the box keeps the text.
    bool typing_ = false;
};

// An up-down number as its edit box shows it: thousands grouped with
// commas ("8,000").
QString UpDownText(int32_t value);

} // namespace vx30

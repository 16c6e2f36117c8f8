#include "link/ParameterUnits.h"

#include "protocol/ProtocolConstants.h"
#include "views/NumberText.h"

namespace vx30 {

namespace {

// The setting shown for each entry index; null where the window shows none.
int32_t ParameterSettings::*SettingOf(int32_t index) {
    switch (index + 1) {
    case 1:
        return &ParameterSettings::LCDBrightness;
    case 2:
        return &ParameterSettings::FuelTank;
    case 3:
        return &ParameterSettings::ServiceHour;
    case 5:
        return &ParameterSettings::BeepOnOff;
    case 6:
        return &ParameterSettings::SpeedUnit;
    case 7:
        return &ParameterSettings::DistanceUnit;
    case 8:
        return &ParameterSettings::PressureUnit;
    case 9:
        return &ParameterSettings::VolumeUnit;
    case 10:
        return &ParameterSettings::TemperatureUnit;
    case 11:
        return &ParameterSettings::LanguageSelectSetting;
    case 12:
        return &ParameterSettings::QuadAdjust;
    case 13:
        return &ParameterSettings::MaxRPM;
    case 14:
        return &ParameterSettings::MaxSpeed;
    case 15:
        return &ParameterSettings::RecordGraphicTimeRange;
    case 30:
        return &ParameterSettings::J1939_Device_Address;
    case 31:
        return &ParameterSettings::J1939_Request;
    case 32:
        return &ParameterSettings::J1939_Request_Time;
    default:
        return nullptr;
    }
}

constexpr double EngineHoursPerUnit = 0.05;

} // namespace

bool Parameter_to_Unit(ParameterUnits units, int32_t index, int32_t value) {
    if (index == ParameterId::EngineHours - 1) {
        units.Start_Engine_Hour_Text = StartEngineHourText(value, units.DecimalSeparator);
        return true;
    }
    int32_t ParameterSettings::*setting = SettingOf(index);
    if (setting == nullptr) {
        return false;
    }
    units.Settings.*setting = value;
    return true;
}

void ParametersToUnits(ParameterUnits units, const LiveTables& tables) {
    for (int32_t index = 0; index < ParameterCount; ++index) {
        if (tables.ParameterList[index].valid) {
            Parameter_to_Unit(units, index, tables.ParameterList[index].value);
        }
    }
}

std::string StartEngineHourText(int32_t value, std::string_view decimalSeparator) {
    return GeneralText(value * EngineHoursPerUnit, decimalSeparator);
}

std::string LcdBrightnessText(int32_t position) {
    return std::to_string(static_cast<int64_t>(position) * 10) + " %";
}

} // namespace vx30

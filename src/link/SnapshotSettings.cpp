#include "link/SnapshotSettings.h"

#include "link/ParameterChoices.h"
#include "link/ParameterUnits.h"

namespace vx30 {

namespace {

template <size_t N>
WritableParameter List(uint8_t id, const char* name, const char* const (&choices)[N],
                       int32_t ParameterSettings::*setting) {
    return {id, name, 0, static_cast<int32_t>(N) - 1, choices, static_cast<int32_t>(N), setting};
}

WritableParameter Range(uint8_t id, const char* name, int32_t minimum, int32_t maximum,
                        int32_t ParameterSettings::*setting) {
    return {id, name, minimum, maximum, nullptr, 0, setting};
}

const WritableParameter* Find(int32_t id) {
    for (const WritableParameter& parameter : WritableParameters()) {
        if (parameter.Id == id) {
            return &parameter;
        }
    }
    return nullptr;
}

} // namespace

const std::array<WritableParameter, WritableParameterCount>& WritableParameters() {
    using S = ParameterSettings;
    static const std::array<WritableParameter, WritableParameterCount> parameters = {{
        Range(1, "LCD Brightness", 0, 10, &S::LCDBrightness),
        Range(2, "Fuel Tank", 0, 10000, &S::FuelTank),
        Range(3, "Service Hour", 0, 9999, &S::ServiceHour),
        List(5, "Beep ON/OFF", OffOn, &S::BeepOnOff),
        List(6, "Speed Unit", SpeedUnits, &S::SpeedUnit),
        List(7, "Distance Unit", DistanceUnits, &S::DistanceUnit),
        List(8, "Pressure Unit", PressureUnits, &S::PressureUnit),
        List(9, "Volume Unit", VolumeUnits, &S::VolumeUnit),
        List(10, "Temperature Unit", TemperatureUnits, &S::TemperatureUnit),
        List(11, "Language Select", Languages, &S::LanguageSelectSetting),
        List(12, "Quad Meter Adjust ON/OFF", OffOn, &S::QuadAdjust),
        Range(13, "Max RPM of Engine Speed", 2000, 9000, &S::MaxRPM),
        Range(14, "Max Speed of Vehicle Speed", 100, 200, &S::MaxSpeed),
        List(15, "Graph Line of Time Range", TimeRanges, &S::RecordGraphicTimeRange),
        Range(30, "J1939 Device Address", 1, 254, &S::J1939_Device_Address),
        List(31, "J1939 Request", NoYes, &S::J1939_Request),
        Range(32, "J1939 Request Time", 1, 30, &S::J1939_Request_Time),
    }};
    return parameters;
}

bool SettingsReadFromController(const LiveTables& tables, ParameterSettings& settings) {
    for (const WritableParameter& parameter : WritableParameters()) {
        if (!tables.ParameterList[parameter.Id - 1].valid) {
            return false;
        }
    }
    for (const WritableParameter& parameter : WritableParameters()) {
        settings.*parameter.Setting = tables.ParameterList[parameter.Id - 1].value;
    }
    return true;
}

std::string WritableValueText(const WritableParameter& parameter, int32_t value) {
    if (parameter.Choices != nullptr && value >= 0 && value < parameter.ChoiceCount) {
        return parameter.Choices[value];
    }
    if (parameter.Id == 1) {
        return LcdBrightnessText(value);
    }
    return std::to_string(value);
}

ParameterSnapshot SnapshotOfSettings(const ParameterSettings& settings,
                                     const IdentityTexts& identity, const std::string& time) {
    ParameterSnapshot snapshot;
    snapshot.Model = SnapshotModelOf(identity.BarcodeNo);
    snapshot.BarCode = identity.BarcodeNo;
    snapshot.Firmware = identity.FirmwareVersion;
    snapshot.Time = time;
    for (const WritableParameter& parameter : WritableParameters()) {
        const int32_t value = settings.*parameter.Setting;
        snapshot.Parameters.push_back(
            {parameter.Id, parameter.Name, value, WritableValueText(parameter, value)});
    }
    return snapshot;
}

bool SettingsFromSnapshot(const ParameterSnapshot& snapshot, const std::string& controllerModel,
                          ParameterSettings& settings, std::string& error) {
    if (!controllerModel.empty() && snapshot.Model != controllerModel) {
        error = "The snapshot is of a " + snapshot.Model + ", not of a " + controllerModel + ".";
        return false;
    }
    // All checked before any is taken: half a snapshot is no snapshot.
    ParameterSettings loaded = settings;
    for (const SnapshotParameter& item : snapshot.Parameters) {
        const WritableParameter* parameter = Find(item.Id);
        if (parameter == nullptr) {
            continue;
        }
        if (item.Raw < parameter->Minimum || item.Raw > parameter->Maximum) {
            error = "Parameter " + std::to_string(item.Id) + " (" + parameter->Name + ") is " +
                    std::to_string(item.Raw) + ", outside " + std::to_string(parameter->Minimum) +
                    ".." + std::to_string(parameter->Maximum) + ".";
            return false;
        }
        loaded.*parameter->Setting = item.Raw;
    }
    settings = loaded;
    return true;
}

} // namespace vx30

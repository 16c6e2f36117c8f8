#pragma once

#include <cstdint>

namespace vx30 {

// The seventeen writable controller parameters as the settings window holds
// them (track bar, up-down positions and 0-based item indexes). A parameter
// write sends those that differ from the controller's ParameterList. The
// defaults are the window's start values.
struct ParameterSettings {
    int32_t LCDBrightness = 5;          // ID 1
    int32_t FuelTank = 100;             // ID 2
    int32_t ServiceHour = 0;            // ID 3
    int32_t BeepOnOff = 0;              // ID 5
    int32_t SpeedUnit = 0;              // ID 6
    int32_t DistanceUnit = 0;           // ID 7
    int32_t PressureUnit = 0;           // ID 8
    int32_t VolumeUnit = 0;             // ID 9
    int32_t TemperatureUnit = 0;        // ID 10
    int32_t LanguageSelectSetting = 0;  // ID 11
    int32_t QuadAdjust = 0;             // ID 12
    int32_t MaxRPM = 8000;              // ID 13
    int32_t MaxSpeed = 200;             // ID 14
    int32_t RecordGraphicTimeRange = 2; // ID 15
    int32_t J1939_Device_Address = 46;  // ID 30
    int32_t J1939_Request = 0;          // ID 31
    int32_t J1939_Request_Time = 5;     // ID 32
};

} // namespace vx30

#pragma once

namespace vx30 {

// The items of the Display and Unit Setting window's lists, in order: the
// value of a list parameter is the index of its item. Snapshots and
// vx30ctl show and read list values by these texts.
inline constexpr const char* const OffOn[] = {"OFF", "ON"};
inline constexpr const char* const SpeedUnits[] = {"KM/H", "MPH"};
inline constexpr const char* const DistanceUnits[] = {"KM", "MILES"};
inline constexpr const char* const PressureUnits[] = {"KPA", "PSI", "BAR"};
inline constexpr const char* const VolumeUnits[] = {"LITRE", "GAL"};
inline constexpr const char* const TemperatureUnits[] = {"\u2103", "\u2109"};
inline constexpr const char* const Languages[] = {"English", "\u7E41\u9AD4\u4E2D\u6587"};
inline constexpr const char* const TimeRanges[] = {"4 Mins",  "8 Mins",  "32 Mins", "60 Mins",
                                                   "2 Hours", "4 Hours", "8 Hours"};
inline constexpr const char* const NoYes[] = {"No", "Yes"};

} // namespace vx30

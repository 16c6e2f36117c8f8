#pragma once

#include <cstdint>
#include <string>

namespace vx30::tool {

// The texts that options take, read strictly: a script that passes a wrong
// value hears of it instead of getting a near guess.

// A whole decimal number within low..high ("12", "-3"; not "12x", "", "1e3").
bool ParseWholeNumber(const std::string& text, int64_t low, int64_t high, int64_t& value);

// A positive number of seconds, whole or with a fraction ("10", "2.5").
bool ParseSeconds(const std::string& text, double& seconds);

// "HH:MM" as the second of the day it begins: 00:00 .. 23:59, and 24:00
// (86400, the end of the day) when endOfDayAllowed.
bool ParseClockMinute(const std::string& text, bool endOfDayAllowed, int32_t& secondOfDay);

} // namespace vx30::tool

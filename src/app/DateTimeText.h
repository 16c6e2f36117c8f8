#pragma once

#include "platform/Clock.h"

#include <string>

namespace vx30 {

// The clock label's text: the date as yyyy-mm-dd, a blank and the time as
// hours, minutes and seconds without leading zeros ("2012-03-26 9:5:7").
// At exactly midnight the time is left out ("2012-03-26"), as the date and
// time texts of the platform the program came from are written.
std::string DateTimeText(const LocalDateTime& when);

} // namespace vx30

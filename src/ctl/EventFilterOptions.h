#pragma once

#include "events/EventQuery.h"
#include "tool/CommandLine.h"

#include <cstdint>
#include <string>

namespace vx30::ctl {

// An instant of --since or --until: a date "YYYY-MM-DD" in local time, or a
// duration back from now ("7d", "12h", "30m": days, hours, minutes). A date
// given to --since means the start of that day, to --until its end, so that
// --since D --until D is the whole day D. False with a reason for anything
// else.
bool ParseEventInstant(const std::string& text, bool until, int64_t nowUtcMilliseconds,
                       int64_t& utcMilliseconds, std::string& error);

// The query of `vx30ctl events`: --since, --until, --kind (names as the
// event kinds have them, several joined with ","), --bar-code; oldest
// first, as a log reads. False with a reason for a wrong option.
bool ReadEventQuery(const tool::ParsedArguments& arguments, int64_t nowUtcMilliseconds,
                    EventQuery& query, std::string& error);

} // namespace vx30::ctl

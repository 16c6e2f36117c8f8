#pragma once

#include "platform/Clock.h"
#include "session/ProgramState.h"

#include <string>

namespace vx30::ctl {

// One block of `monitor --format text`: a line with the controller's
// identity and the time, the 67 rows of the item list (row, SPN, name,
// value, unit), the trouble codes as the page lists them, newest first, and
// the alert. Columns are lined up by display width, so the Chinese names
// line up as well as the English ones. Texts from the controller and the
// language file are cleaned of control characters (PrintableText).
void AppendMonitorText(std::string& out, const ProgramState& state, const LocalDateTime& time);

} // namespace vx30::ctl

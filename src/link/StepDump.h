#pragma once

#include "link/LinkFields.h"

#include <string>
#include <vector>

namespace vx30 {

// The diagnostics console's "Show Step" listing, one string per memo line.
std::vector<std::string> StepDump(const LinkFields& fields);

} // namespace vx30

#pragma once

#include <string>

namespace vx30::sim {

// Points link at target (vx30-sim --link), replacing an earlier link but
// never a file that is not one. False with the reason in error.
bool MakeDeviceLink(const std::string& link, const std::string& target, std::string& error);

// Removes link if it still points at target (another simulator may have
// taken it over since).
void RemoveDeviceLink(const std::string& link, const std::string& target);

} // namespace vx30::sim

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx30::ctl {

struct ParameterAssignment {
    int32_t Id = 0;
    int32_t Value = 0;
};

// "ID=VALUE" words of `params write`: each ID writable, each value one the
// settings window could hold, no ID twice. False with a reason otherwise.
bool ParseParameterAssignments(const std::vector<std::string>& words,
                               std::vector<ParameterAssignment>& assignments, std::string& error);

} // namespace vx30::ctl

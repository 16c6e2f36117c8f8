#pragma once

// Test messages name the link's states by number, as the diagnostics page does.

#include "link/LinkStates.h"

#include <ostream>

namespace vx30 {

inline std::ostream& operator<<(std::ostream& out, LinkState state) {
    return out << "state " << StepNumber(state);
}
inline std::ostream& operator<<(std::ostream& out, PollStep step) {
    return out << "poll step " << StepNumber(step);
}
inline std::ostream& operator<<(std::ostream& out, UploadStep step) {
    return out << "upload step " << StepNumber(step);
}
inline std::ostream& operator<<(std::ostream& out, Picture action) {
    return out << "picture action " << StepNumber(action);
}

} // namespace vx30

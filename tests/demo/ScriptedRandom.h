#pragma once

#include "platform/Random.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace vx30::testing {

// Hands out the given draws in order, then starts again.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom(std::initializer_list<int> draws) : draws_(draws) {}
    int Rand() override {
        const int value = draws_[next_ % draws_.size()];
        ++next_;
        return value;
    }
    std::size_t DrawCount() const { return next_; }

private:
    std::vector<int> draws_;
    std::size_t next_ = 0;
};

} // namespace vx30::testing

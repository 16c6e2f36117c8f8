#pragma once

#include "history/CurveGraph.h"

#include <string_view>

namespace vx30::testing {

// A surface of fixed-width text: 8 pixels per character, 15 pixels high.
class FixedTextSurface final : public GraphSurfaceMetrics {
public:
    explicit FixedTextSurface(int32_t width = 926, int32_t height = 529)
        : width_(width), height_(height) {}
    GraphRect ClipRect() const override { return {0, 0, width_, height_}; }
    int32_t TextWidth(std::string_view text, int32_t) const override {
        return static_cast<int32_t>(text.size()) * 8;
    }
    int32_t TextHeight(std::string_view, int32_t) const override { return 15; }

private:
    int32_t width_;
    int32_t height_;
};

} // namespace vx30::testing

#include "platform/Canvas.h"

namespace vx30 {

// Span by span with an explicit stack: a large region cannot overflow the
// call stack, and the stack's storage is reused from one fill to the next.
void Canvas::FloodFill(int x, int y, QRgb color) {
    if (!Inside(x, y)) {
        return;
    }
    const QRgb target = color | 0xff000000u;
    const QRgb paint = brush_ | 0xff000000u;
    if (Row(y)[x] != target || paint == target) {
        return;
    }
    fillStack_.clear();
    fillStack_.push_back({x, y});
    while (!fillStack_.empty()) {
        const CanvasPoint seed = fillStack_.back();
        fillStack_.pop_back();
        QRgb* row = Row(seed.Y);
        if (row[seed.X] != target) {
            continue;
        }
        int left = seed.X;
        while (left > 0 && row[left - 1] == target) {
            --left;
        }
        int right = seed.X;
        while (right + 1 < Width() && row[right + 1] == target) {
            ++right;
        }
        for (int i = left; i <= right; ++i) {
            row[i] = paint;
        }
        for (const int neighbour : {seed.Y - 1, seed.Y + 1}) {
            if (neighbour < 0 || neighbour >= Height()) {
                continue;
            }
            const QRgb* next = Row(neighbour);
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                const bool match = next[i] == target;
                if (match && !inRun) {
                    fillStack_.push_back({i, neighbour});
                }
                inRun = match;
            }
        }
    }
}

} // namespace vx30

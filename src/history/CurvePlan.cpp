#include "history/CurvePlan.h"

#include "history/RoundToEven.h"

namespace vx30 {

namespace {

// The point positions advance by a single-precision step from the left edge
// (or the window's first second), as the curve has always been drawn.
class PointWalk {
public:
    PointWalk(const CurveGraph& graph, int32_t firstMinute)
        : seconds_(graph.WindowMinutes * 60), firstSecond_(firstMinute * 60),
          left_(graph.PlotLeft + 1), width_(graph.PlotWidth),
          perColumn_(OnePointPerColumn(graph.PlotWidth, graph.WindowMinutes * 60)) {
        if (perColumn_) {
            count_ = width_ > 0 ? width_ : 0;
            step_ = count_ > 0 ? static_cast<float>(seconds_) / static_cast<float>(width_) : 0.0f;
            position_ = static_cast<float>(firstSecond_);
        } else {
            count_ = seconds_ > 0 ? seconds_ : 0;
            step_ = count_ > 0 ? static_cast<float>(width_) / static_cast<float>(seconds_) : 0.0f;
            position_ = static_cast<float>(left_);
        }
    }

    int32_t Count() const { return count_; }

    // Point k; the walk must be asked k = 0, 1, 2 ... in order.
    CurvePoint Next(int32_t k) {
        CurvePoint point;
        if (perColumn_) {
            point = {left_ + k, RoundToEven(position_)};
        } else {
            point = {RoundToEven(position_), firstSecond_ + k};
        }
        position_ += step_;
        return point;
    }

private:
    int32_t seconds_;
    int32_t firstSecond_;
    int32_t left_;
    int32_t width_;
    bool perColumn_;
    int32_t count_ = 0;
    float step_ = 0.0f;
    float position_ = 0.0f;
};

} // namespace

int32_t CurvePointCount(const CurveGraph& graph) {
    return PointWalk(graph, 0).Count();
}

CurvePoint CurvePointAt(const CurveGraph& graph, int32_t firstMinute, int32_t k) {
    PointWalk walk(graph, firstMinute);
    CurvePoint point{0, 0};
    for (int32_t i = 0; i <= k && i < walk.Count(); ++i) {
        point = walk.Next(i);
    }
    return point;
}

void PlanCurve(const CurveGraph& graph, int32_t firstMinute, const CurveRecord& record,
               CurvePen& pen) {
    PointWalk walk(graph, firstMinute);
    int32_t run = 0;
    for (int32_t k = 0; k < walk.Count(); ++k) {
        const CurvePoint point = walk.Next(k);
        // A window past the end of the day has nothing to show there.
        if (point.Second < 0 || point.Second >= SecondsPerDay ||
            record.Presence[point.Second] == 0) {
            run = 0;
            continue;
        }
        const int32_t y = ValueToY(graph, record, point.Second);
        if (run == 0) {
            pen.MoveTo(point.X, y);
        } else {
            pen.LineTo(point.X, y);
        }
        ++run;
    }
}

} // namespace vx30

#pragma once

#include "draw/CanvasGraphSurface.h"
#include "draw/CurveDrawing.h"
#include "history/CurveGraph.h"
#include "history/CurveItems.h"
#include "history/CurveRecord.h"
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx30::drawtest {

// Nearest whole number, halves to even: the rounding the graph's positions use.
inline int32_t NearestEven(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

// Positions that advance step by step: held in single precision, advanced by
// the step each time and rounded when used. Position i of count.
inline std::vector<int32_t> SteppedPositions(float start, float step, int count) {
    std::vector<int32_t> positions;
    float position = start;
    for (int i = 0; i < count; ++i) {
        positions.push_back(static_cast<int32_t>(std::nearbyintf(position)));
        position += step;
    }
    return positions;
}

// The curve image and a graph laid out on it, with an empty record to fill.
class CurveImageTest : public testing::Test {
protected:
    void Layout(int item, int windowIndex) {
        SetupGraph(graph, item, windowIndex, CanvasGraphSurface(image));
    }

    // Where the plot is, as a canvas rectangle (frame included).
    CanvasRect PlotFrame() const {
        return {graph.PlotLeft, graph.PlotTop, graph.PlotRight + 1, graph.PlotBottom + 1};
    }

    // Row of an engineering value, from the scale's own numbers.
    int32_t RowOf(double value) const {
        const int32_t y =
            graph.PlotBottom - 1 -
            NearestEven((value - graph.ValueMinimum) * graph.PlotHeight /
                        (static_cast<double>(graph.ValueMaximum) - graph.ValueMinimum));
        return y < graph.PlotTop ? graph.PlotTop : y;
    }

    // Column of second k of a window drawn one point per second.
    int32_t ColumnOfSecond(int32_t k) const {
        const int32_t seconds = graph.WindowMinutes * 60;
        return SteppedPositions(static_cast<float>(graph.PlotLeft + 1),
                                static_cast<float>(graph.PlotWidth) / static_cast<float>(seconds),
                                k + 1)
            .back();
    }

    // Second of the day shown by each column of a window drawn one point per
    // column.
    std::vector<int32_t> SecondsOfColumns(int32_t firstMinute) const {
        const int32_t seconds = graph.WindowMinutes * 60;
        return SteppedPositions(static_cast<float>(firstMinute * 60),
                                static_cast<float>(seconds) / static_cast<float>(graph.PlotWidth),
                                graph.PlotWidth);
    }

    // Rows of the value ticks and columns of the time ticks, first to last.
    std::vector<int32_t> ValueTickRows() const {
        return SteppedPositions(static_cast<float>(graph.PlotBottom - 1),
                                -static_cast<float>(graph.PlotHeight) /
                                    static_cast<float>(graph.ValueDivisions),
                                graph.ValueDivisions + 1);
    }
    std::vector<int32_t> TimeTickColumns() const {
        return SteppedPositions(static_cast<float>(graph.PlotLeft + 1),
                                static_cast<float>(graph.PlotWidth) /
                                    static_cast<float>(graph.TimeDivisions),
                                graph.TimeDivisions + 1);
    }

    // Stores raw at second s of the graph's item and marks the second recorded.
    void Record(int32_t second, uint32_t raw) {
        const CurveItemInfo& info = CurveItem(graph.Item);
        record->Presence[second] = 1;
        if (info.Kind == CurveChannelKind::Byte) {
            record->ByteChannel[info.Channel][second] = static_cast<uint8_t>(raw);
        } else {
            SetWordChannelValue(*record, info.Channel, second, static_cast<uint16_t>(raw));
        }
    }
    void RecordRange(int32_t first, int32_t end, uint32_t raw) {
        for (int32_t s = first; s < end; ++s) {
            Record(s, raw);
        }
    }

    // The columns of row y holding colour, inside the plot.
    std::vector<int32_t> ColumnsOfColourInRow(int32_t y, QRgb colour) const {
        std::vector<int32_t> columns;
        for (int32_t x = graph.PlotLeft; x <= graph.PlotRight; ++x) {
            if (image.GetPixel(x, y) == colour) {
                columns.push_back(x);
            }
        }
        return columns;
    }

    // The rows of the plot holding colour anywhere.
    std::vector<int32_t> RowsWithColour(QRgb colour) const {
        std::vector<int32_t> rows;
        for (int32_t y = graph.PlotTop; y <= graph.PlotBottom; ++y) {
            for (int32_t x = graph.PlotLeft; x <= graph.PlotRight; ++x) {
                if (image.GetPixel(x, y) == colour) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    }

    Canvas image = MakeCurveImage();
    CurveGraph graph;
    std::unique_ptr<CurveRecord> record = std::make_unique<CurveRecord>();
};

} // namespace vx30::drawtest

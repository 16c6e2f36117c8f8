#pragma once

#include "gauges/GaugeColours.h"
#include "gauges/Gauges.h"
#include "platform/Canvas.h"

#include <string>

namespace vx30::drawtest {

// Each gauge kind on the image size the meter page gives it, with the
// places where its parts belong: the icon, the unit text's corner and the
// read-out cell for a text of w x h pixels.
template <class Gauge> struct Kind;

template <class Gauge>
void InitRanged(Gauge& g, Canvas& c, uint8_t id, int16_t min, int16_t max, int16_t divisions,
                int16_t every, int16_t digits, const std::string& unit) {
    InitGauge(g, c, id, min, max, divisions, every, digits, unit);
}

template <> struct Kind<TGauge_270> {
    static constexpr int Width = 242, Height = 197, IconX = 4, IconY = 4, ValueFont = 18;
    static constexpr bool UnitBottomLeft = false;
    static void Init(TGauge_270& g, Canvas& c, uint8_t id, int16_t digits,
                     const std::string& unit) {
        InitRanged(g, c, id, 0, 200, 10, 2, digits, unit);
    }
    static CanvasPoint Readout(int w, int h) { return {121 - (w >> 1), 98 + 92 - (h + 2)}; }
};

template <> struct Kind<TGauge_225> {
    static constexpr int Width = 242, Height = 196, IconX = 4, IconY = 4, ValueFont = 18;
    static constexpr bool UnitBottomLeft = false;
    static void Init(TGauge_225& g, Canvas& c, uint8_t id, int16_t digits,
                     const std::string& unit) {
        InitRanged(g, c, id, 0, 9000, 9, 3, digits, unit);
    }
    static CanvasPoint Readout(int w, int h) { return {121 + 46 - (w >> 1), 98 + 46 - (h >> 1)}; }
};

template <> struct Kind<TGauge_120> {
    static constexpr int Width = 259, Height = 144, IconX = 4, IconY = 144 - 28, ValueFont = 18;
    static constexpr bool UnitBottomLeft = false;
    static void Init(TGauge_120& g, Canvas& c, uint8_t id, int16_t digits,
                     const std::string& unit) {
        InitRanged(g, c, id, 6, 30, 10, 2, digits, unit);
    }
    static CanvasPoint Readout(int w, int h) { return {129 - (w >> 1), 135 - h}; }
};

template <> struct Kind<TGauge_90> {
    // Icon at (222 - 26.85 - 30, 185 - 26.85 - 30), truncated.
    static constexpr int Width = 242, Height = 197, IconX = 165, IconY = 128, ValueFont = 18;
    static constexpr bool UnitBottomLeft = true;
    static void Init(TGauge_90& g, Canvas& c, uint8_t id, int16_t digits, const std::string& unit) {
        InitRanged(g, c, id, 0, 100, 10, 2, digits, unit);
    }
    static CanvasPoint Readout(int, int) { return {4, 4}; }
};

template <> struct Kind<TGauge_Temperature> {
    static constexpr int Width = 166, Height = 197, IconX = 166 - 30, IconY = 4, ValueFont = 20;
    static constexpr bool UnitBottomLeft = false;
    static void Init(TGauge_Temperature& g, Canvas& c, uint8_t id, int16_t digits,
                     const std::string& unit) {
        InitRanged(g, c, id, 0, 120, 8, 2, digits, unit);
    }
    static CanvasPoint Readout(int w, int h) { return {114 - (w >> 1), 98 - (h >> 1)}; }
};

template <> struct Kind<TGauge_HorBar> {
    static constexpr int Width = 242, Height = 109, IconX = 4, IconY = 109 - 30, ValueFont = 20;
    static constexpr bool UnitBottomLeft = false;
    static void Init(TGauge_HorBar& g, Canvas& c, uint8_t id, int16_t digits,
                     const std::string& unit) {
        InitRanged(g, c, id, 0, 500, 10, 2, digits, unit);
    }
    static CanvasPoint Readout(int w, int h) { return {121 - (w >> 1), 75 - (h >> 1)}; }
};

template <> struct Kind<TGauge_VerBar> {
    static constexpr int Width = 162, Height = 197, IconX = 162 - 30, IconY = 4, ValueFont = 20;
    static constexpr bool UnitBottomLeft = false;
    static void Init(TGauge_VerBar& g, Canvas& c, uint8_t id, int16_t digits,
                     const std::string& unit) {
        InitRanged(g, c, id, 0, 125, 10, 2, digits, unit);
    }
    static CanvasPoint Readout(int w, int h) { return {101 - (w >> 1), 98 - (h >> 1)}; }
};

template <> struct Kind<TGauge_Fuel> {
    static constexpr int Width = 242, Height = 144, IconX = 4, IconY = 144 - 28, ValueFont = 18;
    static constexpr bool UnitBottomLeft = false;
    static void Init(TGauge_Fuel& g, Canvas& c, uint8_t id, int16_t digits,
                     const std::string& unit) {
        InitRanged(g, c, id, 0, 100, 10, 2, digits, unit);
    }
    static CanvasPoint Readout(int w, int h) { return {121 - (w >> 1), 127 - h}; }
};

template <> struct Kind<TGauge_Digital> {
    static constexpr int Width = 242, Height = 109, IconX = 4, IconY = 4, ValueFont = 20;
    static constexpr bool UnitBottomLeft = false;
    static void Init(TGauge_Digital& g, Canvas& c, uint8_t id, int16_t digits,
                     const std::string& unit) {
        InitGauge(g, c, id, digits, unit);
    }
    static CanvasPoint Readout(int w, int h) { return {121 - (w >> 1), 54 - (h >> 1)}; }
};

// A canvas of the kind's size with the gauge set up on it and its face drawn.
template <class Gauge> struct GaugeOnCanvas {
    explicit GaugeOnCanvas(int16_t digits = 0, const std::string& unit = "", uint8_t id = 1,
                           const GaugeImageList* icons = nullptr)
        : canvas(Kind<Gauge>::Width, Kind<Gauge>::Height) {
        Kind<Gauge>::Init(gauge, canvas, id, digits, unit);
        DrawGaugeFace(gauge, icons);
    }
    Canvas canvas;
    Gauge gauge;
};

} // namespace vx30::drawtest

/*
 * Named colours the gauges draw with, each built by Rgb from red, green and blue parts; the last
 * two serve as backgrounds set from outside the gauges.
 */
#pragma once

#include "platform/Canvas.h"

namespace vx30::GaugeColours {

constexpr QRgb Navy = Rgb(0, 0, 128);
constexpr QRgb Blue = Rgb(0, 0, 255);
constexpr QRgb DarkGrey = Rgb(64, 64, 64);
constexpr QRgb Black = Rgb(0, 0, 0);
constexpr QRgb White = Rgb(255, 255, 255);
constexpr QRgb Red = Rgb(255, 0, 0);
constexpr QRgb Cream = Rgb(255, 251, 240);
// Backgrounds the meter page gives some gauges.
constexpr QRgb LightYellow = Rgb(255, 255, 200);
constexpr QRgb MoneyGreen = Rgb(192, 220, 192);

} // namespace vx30::GaugeColours

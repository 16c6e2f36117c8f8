#pragma once

#include <QRgb>

#include <optional>
#include <string>
#include <utility>

namespace vx30 {

// The values of render options. Each parser gives nothing on text that is
// not entirely a number in the range.
std::optional<long> ParseWholeNumber(const std::string& text, long min, long max);
std::optional<float> ParseFiniteFloat(const std::string& text);
std::optional<double> ParseFiniteDouble(const std::string& text);
// "A<sep>B" with both parts whole numbers in the range.
std::optional<std::pair<long, long>> ParseNumberPair(const std::string& text, char separator,
                                                     long min, long max);
// "R,G,B", each 0..255.
std::optional<QRgb> ParseColour(const std::string& text);

} // namespace vx30

/*
 * Parses the text of render option values into whole numbers, finite floats and doubles, number
 * pairs and RGB colours; each parser gives nothing unless the whole text is one valid value. The
 * pair and colour parsers split the text and pass each part to ParseWholeNumber. They therefore
 * share its inclusive range check and its refusal of a plus sign, spaces and trailing characters.
 */
#include "render/RenderOptionValues.h"

#include <charconv>
#include <cmath>

namespace vx30 {

std::optional<long> ParseWholeNumber(const std::string& text, long min, long max) {
    long number = 0;
    const char* end = text.data() + text.size();
    // An overflow of long sets error, so "99999999999999999999" gives nothing rather than a
    // wrapped number.
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || number < min || number > max) {
        return std::nullopt;
    }
    return number;
}

namespace {

// from_chars reads "inf" and "nan" as numbers, so isfinite is what refuses them for both float and
// double.
template <class Number> std::optional<Number> ParseFinite(const std::string& text) {
    Number number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::optional<float> ParseFiniteFloat(const std::string& text) {
    return ParseFinite<float>(text);
}

std::optional<double> ParseFiniteDouble(const std::string& text) {
    return ParseFinite<double>(text);
}

std::optional<std::pair<long, long>> ParseNumberPair(const std::string& text, char separator,
                                                     long min, long max) {
    // The first part may itself start with a minus, so split at the first
    // separator after the first character.
    const size_t at = text.find(separator, 1);
    // Empty text also ends here. Example: "-3x4" with 'x' splits at 2 into -3 and 4.
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const auto first = ParseWholeNumber(text.substr(0, at), min, max);
    const auto second = ParseWholeNumber(text.substr(at + 1), min, max);
    if (!first || !second) {
        return std::nullopt;
    }
    return std::make_pair(*first, *second);
}

std::optional<QRgb> ParseColour(const std::string& text) {
    long parts[3] = {};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The last part runs to the end of the text, so "1,2,3,4" fails on "3,4".
        const size_t comma = i < 2 ? text.find(',', start) : text.size();
        if (comma == std::string::npos) {
            return std::nullopt;
        }
        const auto part = ParseWholeNumber(text.substr(start, comma - start), 0, 255);
        if (!part) {
            return std::nullopt;
        }
        parts[i] = *part;
        start = comma + 1;
    }
    return qRgb(parts[0], parts[1], parts[2]);
}

} // namespace vx30

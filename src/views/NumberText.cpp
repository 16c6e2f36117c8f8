#include "views/NumberText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vx30 {

namespace {

// Exact in binary up to 1e22, so scaling by them adds no error of its own.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double PowerOfTen(int exponent) {
    if (exponent >= 0 && exponent <= 22) {
        return ExactPowersOfTen[exponent];
    }
    return std::pow(10.0, exponent);
}

} // namespace

std::string IntegerText(int64_t value) {
    return std::to_string(value);
}

std::string GeneralText(double value, std::string_view decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0.0) {
        return "0"; // -0.0 too: a rounded -0.04 must not read "-0"
    }

    // printf rounds the exact binary value to 15 significant digits, ties
    // to even, independent of the locale's separator since we only take the
    // digits and the exponent from it.
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.14e", value);

    const char* p = scientific;
    const bool negative = *p == '-';
    if (negative) {
        ++p;
    }
    char digits[15];
    int digitCount = 0;
    for (; *p != 'e' && *p != '\0'; ++p) {
        if (*p >= '0' && *p <= '9' && digitCount < 15) {
            digits[digitCount++] = *p;
        }
    }
    const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
    while (digitCount > 1 && digits[digitCount - 1] == '0') {
        --digitCount;
    }

    std::string text;
    if (negative) {
        text += '-';
    }
    if (exponent >= 0) {
        const int wholeDigits = exponent + 1;
        for (int i = 0; i < wholeDigits; ++i) {
            text += i < digitCount ? digits[i] : '0';
        }
        if (digitCount > wholeDigits) {
            text += decimalSeparator;
            text.append(digits + wholeDigits, static_cast<size_t>(digitCount - wholeDigits));
        }
    } else {
        text += '0';
        text += decimalSeparator;
        text.append(static_cast<size_t>(-exponent - 1), '0');
        text.append(digits, static_cast<size_t>(digitCount));
    }
    return text;
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    // value - floor(value) is exact for every double, so a tie is seen only
    // when the binary value is exactly halfway.
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) {
        return below + 1.0;
    }
    if (fraction < 0.5) {
        return below;
    }
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

double RoundToDecimals(double value, int decimals) {
    if (decimals >= 0) {
        const double scale = PowerOfTen(decimals);
        return RoundHalfEven(value * scale) / scale;
    }
    const double scale = PowerOfTen(-decimals);
    return RoundHalfEven(value / scale) * scale;
}

std::string RoundedText(double value, int decimals, std::string_view decimalSeparator) {
    return GeneralText(RoundToDecimals(value, decimals), decimalSeparator);
}

std::string LocaleDecimalSeparator() {
    const std::lconv* conventions = std::localeconv();
    if (conventions == nullptr || conventions->decimal_point == nullptr ||
        conventions->decimal_point[0] == '\0') {
        return ".";
    }
    return conventions->decimal_point;
}

} // namespace vx30

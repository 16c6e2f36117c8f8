#include "gauges/ReadoutText.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace vx30 {

namespace {

// A non-negative decimal number as a digit string with the decimal point
// after the first Point digits. A float's exact value has at most 39 integer
// and 149 fraction digits.
struct Decimal {
    char Digits[200];
    int Count = 0;
    int Point = 0;
};

Decimal ExactDecimal(float magnitude) {
    char text[200];
    std::snprintf(text, sizeof text, "%.149f", static_cast<double>(magnitude));
    Decimal d;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '.') {
            d.Point = d.Count;
        } else {
            d.Digits[d.Count++] = *c;
        }
    }
    return d;
}

// Keeps the first `keep` digits (a negative count keeps none), rounding the
// rest away with halves going to an even last kept digit; the dropped places
// become zeros.
void RoundToKept(Decimal& d, int keep) {
    if (keep >= d.Count) {
        return;
    }
    bool up = false;
    if (keep >= 0) {
        const char first = d.Digits[keep];
        bool restNonZero = false;
        for (int i = keep + 1; i < d.Count; ++i) {
            restNonZero = restNonZero || d.Digits[i] != '0';
        }
        const bool lastKeptOdd = keep > 0 && (d.Digits[keep - 1] - '0') % 2 == 1;
        up = first > '5' || (first == '5' && (restNonZero || lastKeptOdd));
    }
    for (int i = keep < 0 ? 0 : keep; i < d.Count; ++i) {
        d.Digits[i] = '0';
    }
    if (!up) {
        return;
    }
    int i = keep - 1;
    while (i >= 0 && d.Digits[i] == '9') {
        d.Digits[i--] = '0';
    }
    if (i >= 0) {
        ++d.Digits[i];
        return;
    }
    std::memmove(d.Digits + 1, d.Digits, d.Count);
    d.Digits[0] = '1';
    ++d.Count;
    ++d.Point;
}

int FirstNonZero(const Decimal& d) {
    for (int i = 0; i < d.Count; ++i) {
        if (d.Digits[i] != '0') {
            return i;
        }
    }
    return -1;
}

} // namespace

std::string ReadoutText(float value, int16_t digits, const std::string& decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "INF" : "-INF";
    }
    Decimal d = ExactDecimal(std::fabs(value));
    RoundToKept(d, d.Point - digits);

    constexpr int SignificantDigits = 15;
    int first = FirstNonZero(d);
    if (first < 0) {
        return "0";
    }
    RoundToKept(d, first + SignificantDigits);
    first = FirstNonZero(d);

    std::string text = value < 0 ? "-" : "";
    if (first >= d.Point) {
        text += '0';
    } else {
        text.append(d.Digits + first, d.Point - first);
    }
    int last = d.Count - 1;
    while (last >= d.Point && d.Digits[last] == '0') {
        --last;
    }
    if (last >= d.Point) {
        text += decimalSeparator;
        text.append(d.Digits + d.Point, last - d.Point + 1);
    }
    return text;
}

std::string ReadoutDecimalSeparator() {
    return QLocale().decimalPoint().toStdString();
}

} // namespace vx30

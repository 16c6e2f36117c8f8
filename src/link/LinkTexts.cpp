/*
 * Builds the link's two number labels, formatting a prefix and a value into a fixed 40-byte
 * buffer.
 */
#include "link/LinkTexts.h"

#include <cstdio>

namespace vx30 {

namespace {

LabelText NumberLabel(const char* prefix, int32_t number) {
    LabelText label;
    constexpr int capacity = static_cast<int>(sizeof label.Text);
    const int n = std::snprintf(label.Text, capacity, "%s%ld", prefix, static_cast<long>(number));
    // snprintf returns the untruncated length, so Length is clipped to capacity minus one; an
    // error gives 0.
    label.Length = n < 0 ? 0 : (n < capacity ? n : capacity - 1);
    return label;
}

} // namespace

LabelText ReceiveNumText(int32_t frameLength) {
    return NumberLabel("Receive Num : ", frameLength);
}

LabelText AdtcNumberText(int32_t count) {
    return NumberLabel("Number of ADTC : ", count);
}

} // namespace vx30

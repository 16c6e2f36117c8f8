#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vx30 {

// A short label text built without the heap: the link makes one per
// received frame.
struct LabelText {
    char Text[40] = {};
    int32_t Length = 0;
    std::string_view View() const { return {Text, static_cast<size_t>(Length)}; }
};

// "Receive Num : " and the frame length in decimal (diagnostics page).
LabelText ReceiveNumText(int32_t frameLength);

// "Number of ADTC : " and the count in decimal (trouble-code page).
LabelText AdtcNumberText(int32_t count);

} // namespace vx30

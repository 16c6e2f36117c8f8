#pragma once

#include <string>

namespace vx30 {

constexpr int ItemGridRows = 68;   // heading row + item rows 1..67
constexpr int ItemGridColumns = 3; // name, value, unit

// The item list's texts (UTF-8). The item list page shows them; the trouble
// code views, the curve view and the gauge tool tips read names and values
// back from here.
struct ItemTextGrid {
    std::string Cells[ItemGridRows][ItemGridColumns];
    // The separator the value texts are written with. The program sets it
    // once at start from the user's locale (LocaleDecimalSeparator); it lives
    // here so every writer of the value column writes numbers alike.
    std::string DecimalSeparator = ".";
};

// The three boxes of the information page.
struct IdentityTexts {
    std::string FirmwareVersion;
    std::string BarcodeNo;
    std::string DeviceAddress;
};

} // namespace vx30

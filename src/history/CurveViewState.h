#pragma once

#include "history/CurveGraph.h"

#include <cstdint>
#include <string>

namespace vx30 {

constexpr int LiveButtonPicture = 10; // LoadCurveFileButton while the live record is shown
constexpr int FileButtonPicture = 2;  // while a loaded file is shown

// The curve page as the core sees it: what its controls hold. The window
// mirrors these into its controls after every call that returns a
// CurveRedraw, and tells the core when the page is shown.
struct CurveViewState {
    uint8_t SelectedCurveItem = 1; // 1..8
    int32_t TimeScaleIndex = 2;    // TimeScalSelect
    int32_t ScrollPosition = 0;    // TimeScrollBar: first minute of the window
    int32_t ScrollPageSize = 30;   // TimeScrollBar: window minutes
    std::string History_Date;      // name of the viewed file, empty while live
    std::string Item_Value_L;      // current value of the item
    int32_t LoadButtonPicture = LiveButtonPicture;
    bool CurvePageShown = false; // page index 1 is the visible page
    CurveGraph Graph;
};

// What the window must do after a core call, in this order.
struct CurveRedraw {
    bool ItemControls = false; // icon, Unit_L, Item_Name_L of SelectedCurveItem
    bool Axes = false;         // DrawAxes at ScrollPosition (erases the curve)
    bool Curve = false;        // DrawCurve at ScrollPosition with the record in use

    CurveRedraw& operator|=(const CurveRedraw& other) {
        ItemControls |= other.ItemControls;
        Axes |= other.Axes;
        Curve |= other.Curve;
        return *this;
    }
};

} // namespace vx30

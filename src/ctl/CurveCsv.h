#pragma once

#include "history/CurveItems.h"
#include "history/CurveRecord.h"
#include "views/CsvFields.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx30::ctl {

// What `export` writes of a day record.
struct CurveCsvOptions {
    std::vector<int> Items;           // curve items 1..8, in column order
    int32_t FromSecond = 0;           // first second of the day written
    int32_t ToSecond = SecondsPerDay; // end, not written
};

// Column heading of a curve item: its item-list name (the row the curve view
// names it by) and its unit, "190 - Engine Speed (RPM)"; "Item 1 (RPM)" when
// the name is empty.
std::string CurveColumnName(int item, const std::string& itemListName);

// Receives the CSV text in pieces of some tens of kilobytes.
using CsvSink = std::function<bool(std::string_view)>;

// Writes the heading row ("time" and columnNames) and then, for every second
// in [FromSecond, ToSecond) whose presence byte is not 0, the time of day
// "HH:MM:SS" and each item's engineering value as the curve view computes it
// (CurveItemValue) in the general number format with "."; an empty field
// where the item has no value. Lines end in a line feed. Returns
// false as soon as the sink does.
bool WriteCurveCsv(const CurveRecord& record, const CurveCsvOptions& options,
                   const std::vector<std::string>& columnNames, const CsvSink& sink);

} // namespace vx30::ctl

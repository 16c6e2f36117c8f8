#pragma once

#include <cstdint>
#include <string>

namespace vx30 {

constexpr int ItemRowCount = 67;
// What SpnToRow answers for an SPN that no row shows.
constexpr int NoItemRow = 68;

// Entry r - 1 is the SPN shown on item list row r. Rows 65..67 carry 1, 2
// and 3: no J1939 parameters, but the three values computed from others
// (fuel in the tank, estimated range, hours since service).
inline constexpr uint32_t ItemRowTable[ItemRowCount] = {
    51,  52,  82,  84,  91,   92,   94,   96,   97,   98,   100,  102,  103,  105, 106, 107, 108,
    109, 110, 111, 114, 115,  123,  127,  157,  158,  161,  164,  167,  168,  172, 173, 174, 175,
    176, 177, 182, 183, 184,  185,  190,  191,  244,  245,  247,  250,  441,  512, 513, 515, 517,
    523, 524, 573, 975, 1136, 1137, 1138, 1172, 1239, 1240, 1349, 1382, 1387, 1,   2,   3};

// Unit text of each row, same order; an empty unit marks a row that shows a
// state word instead of a number.
extern const char* const ItemUnitTable[ItemRowCount];

// The first row (1..67) whose SPN equals spn, or NoItemRow.
int SpnToRow(int32_t spn);

// Unit text of row 1..67; empty for any other row.
const char* ItemUnitText(int row);

// What the trouble code views show for an SPN without a row: "SPN=" and the
// number read as signed 32 bits, then " Unknow Error!" (English always).
std::string UnknownSpnText(uint32_t spn);

} // namespace vx30

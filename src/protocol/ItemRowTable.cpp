#include "protocol/ItemRowTable.h"

namespace vx30 {

const char* const ItemUnitTable[ItemRowCount] = {
    "%",     "℃",   "KPa",  "Km/H",  "%",     "%",   "KPa",  "%",  "",      "%",     "KPa", "KPa",
    "RPM",   "℃",   "KPa",  "KPa",   "KPa",   "KPa", "℃",    "%",  "AMP",   "AMP",   "KPa", "KPa",
    "MPa",   "VDC", "RPM",  "MPa",   "VDC",   "VDC", "℃",    "℃",  "℃",     "℃",     "℃",   "℃",
    "Litre", "L/H", "Km/L", "Km/L",  "RPM",   "RPM", "Km",   "Km", "Hours", "Litre", "℃",   "%",
    "%",     "RPM", "Km/H", "Gears", "Gears", "",    "%",    "℃",  "℃",     "℃",     "℃",   "",
    "",      "MPa", "KPa",  "KPa",   "Litre", "Km",  "Hours"};

int SpnToRow(int32_t spn) {
    // Trouble codes carry the SPN as 32 raw bits; a negative reading can
    // never equal a table entry, so compare the bits as they came.
    const uint32_t wanted = static_cast<uint32_t>(spn);
    for (int row = 1; row <= ItemRowCount; ++row) {
        if (ItemRowTable[row - 1] == wanted) {
            return row;
        }
    }
    return NoItemRow;
}

const char* ItemUnitText(int row) {
    if (row < 1 || row > ItemRowCount) {
        return "";
    }
    return ItemUnitTable[row - 1];
}

std::string UnknownSpnText(uint32_t spn) {
    return "SPN=" + std::to_string(static_cast<int32_t>(spn)) + " Unknow Error!";
}

} // namespace vx30

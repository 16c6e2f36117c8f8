#pragma once

#include "protocol/LiveTables.h"
#include "views/ItemTexts.h"

#include <cstdint>
#include <string>

namespace vx30 {

// The texts of the trouble code page and of the meter page's message box,
// from AdtcList and parameters 22 (newest record), 23 (records held) and 29
// (alert). Plain functions, so a headless tool prints what the pages draw.

constexpr int AdtcGridRows = 101; // heading row + rows 1..100
constexpr int AdtcLampCount = 4;  // protect, amber warning, red stop, malfunction indicator

// The trouble code sign and the four lamps in ImageList24x24.
constexpr int AdtcSignImage = 0;
constexpr int AdtcFirstLampImage = 19;

// Headings of the grid that the cell drawing writes itself, in English in
// every language: two lines each in columns 2 and 3.
inline constexpr const char* AdtcSpnHeading = "SPN Name";
inline constexpr const char* AdtcFmiHeading = "FMI Name";
inline constexpr const char* AdtcOccurrenceHeading = "Occur Counter";
inline constexpr const char* AdtcLampHeading = "Message Lamp";

// The AdtcList entry that grid row `row` (1..100) shows: row 1 the newest
// record (parameter 22; 0 and 100 both mean record 100), row 2 the one before
// it, backwards around the list. A parameter 22 outside 0..100 is wrapped into
// the list the same way (modulo 100), so every index is 0..99. -1 for a row
// outside 1..100.
int AdtcEntryIndexForRow(const LiveTables& tables, int row);

// Lamp j (0 protect, 1 amber warning, 2 red stop, 3 malfunction indicator) is
// lit when the lower bit of its two-bit field is 1.
bool AdtcLampLit(uint8_t LampStatus, int lamp);

// "Occur Counter=" (or its Chinese form) and the counter.
std::string AdtcOccurrenceText(const AdtcRecord& record, uint8_t LanguageIndex);

// The engine hours (0.05 h per unit) in the general number format.
std::string AdtcHoursText(const AdtcRecord& record, const std::string& decimalSeparator);

// The SPN line: the item list's name of the SPN's row, or for an SPN that no
// row shows "SPN=<number> Unknow Error!".
std::string AdtcSpnLine(const AdtcRecord& record, const ItemTextGrid& itemTexts);

// "FMI=<number> " and the FMI's text in the language.
std::string AdtcFmiLine(const AdtcRecord& record, uint8_t LanguageIndex);

// Everything one grid row shows. Shown is false (and every text empty) when
// the controller holds no records (parameter 23 is 0) or the row's entry is
// not valid; the row then stays as the grid drew it.
struct AdtcGridRow {
    bool Shown = false;
    bool Highlighted = false; // red with yellow text: the alert is exactly 1 and this is row 1
    int EntryIndex = -1;
    std::string Number;             // column 0, centred
    std::string Hours;              // column 1, centred
    std::string SpnLine;            // column 2, first line
    std::string FmiLine;            // column 2, second line
    std::string OccurrenceLine;     // column 3, first line
    bool Lamps[AdtcLampCount] = {}; // column 3, pictures under the occurrence line
};

// Fills `out` for grid row `row` (1..100); a row outside that range is never
// shown. Returns out.Shown.
bool BuildAdtcGridRow(AdtcGridRow& out, const LiveTables& tables, const ItemTextGrid& itemTexts,
                      uint8_t LanguageIndex, int row);

// The newest trouble code for the meter page's message box.
struct TADTC_StringInfo {
    uint8_t ProtectLamp = 0;
    uint8_t AmberLamp = 0;
    uint8_t RedLamp = 0;
    uint8_t MilLamp = 0;
    std::string HoursLine; // engine hours and occurrence counter
    std::string FmiLine;
    std::string SpnLine;
};

// Fills `info` from the newest record (entry parameter 22 - 1, wrapped like
// the grid's row 1). An empty newest entry leaves the lamps off and the
// texts empty. Returns whether a record was found.
bool BuildAdtcStringInfo(TADTC_StringInfo& info, const LiveTables& tables,
                         const ItemTextGrid& itemTexts, uint8_t LanguageIndex);

// "Number of ADTC : " and ADTC_Number.
std::string AdtcCountText(const LiveTables& tables);

} // namespace vx30

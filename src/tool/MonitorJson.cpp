#include "tool/MonitorJson.h"

#include "protocol/FmiText.h"
#include "protocol/ItemRowTable.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ProtocolConstants.h"
#include "tool/DateTimeText.h"
#include "views/AdtcTexts.h"
#include "views/ItemGrid.h"

namespace vx30::tool {

namespace {

JsonDocument ItemsJson(const ItemTextGrid& grid) {
    JsonDocument items = JsonDocument::array();
    for (int row = 1; row <= ItemRowCount; ++row) {
        items.push_back({{"row", row},
                         {"spn", ItemRowTable[row - 1]},
                         {"name", grid.Cells[row][ItemNameColumn]},
                         {"value", grid.Cells[row][ItemValueColumn]},
                         {"unit", ItemUnitText(row)}});
    }
    return items;
}

JsonDocument AdtcRowJson(int number, const AdtcGridRow& row, const AdtcRecord& record,
                         uint8_t languageIndex) {
    static constexpr const char* LampNames[AdtcLampCount] = {"protect", "amber", "red", "mil"};
    JsonDocument lamps = JsonDocument::object();
    for (int lamp = 0; lamp < AdtcLampCount; ++lamp) {
        lamps[LampNames[lamp]] = row.Lamps[lamp];
    }
    return {{"no", number},
            {"spn", static_cast<int32_t>(record.Spn)},
            {"fmi", record.Fmi},
            {"occurrences", record.OccurrenceCount},
            {"lamps", std::move(lamps)},
            // The hours as the page shows them, with "." whatever the
            // program's separator.
            {"engine_hours", JsonNumberAsWritten(AdtcHoursText(record, "."))},
            {"spn_text", row.SpnLine},
            {"fmi_text", FmiText(record.Fmi, languageIndex)}};
}

JsonDocument AdtcJson(const ProgramState& state) {
    JsonDocument rows = JsonDocument::array();
    AdtcGridRow row;
    for (int r = 1; r < AdtcGridRows; ++r) {
        if (BuildAdtcGridRow(row, state, state.ItemTexts, state.LanguageIndex, r)) {
            rows.push_back(
                AdtcRowJson(r, row, state.AdtcList[row.EntryIndex].record, state.LanguageIndex));
        }
    }
    return rows;
}

} // namespace

JsonDocument MonitorValuesJson(const ProgramState& state, const LocalDateTime& time) {
    return {{"time", DateTimeText(time, 'T')},
            {"identity",
             {{"firmware", state.Identity.FirmwareVersion},
              {"barcode", state.Identity.BarcodeNo},
              {"address", state.Identity.DeviceAddress}}},
            {"items", ItemsJson(state.ItemTexts)},
            {"adtc", AdtcJson(state)},
            {"alert", ParameterValue(state, ParameterId::AdtcAlert)}};
}

std::string MonitorJsonLine(const ProgramState& state, const LocalDateTime& time) {
    return JsonText(MonitorValuesJson(state, time));
}

} // namespace vx30::tool

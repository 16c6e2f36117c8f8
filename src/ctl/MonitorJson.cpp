#include "ctl/MonitorJson.h"

#include "ctl/DateTimeText.h"
#include "ctl/JsonText.h"
#include "protocol/FmiText.h"
#include "protocol/ItemRowTable.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ProtocolConstants.h"
#include "views/AdtcTexts.h"
#include "views/ItemGrid.h"

namespace vx30::ctl {

namespace {

void AppendField(std::string& out, const char* name) {
    out += '"';
    out += name;
    out += "\":";
}

void AppendBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

void AppendItems(std::string& out, const ItemTextGrid& grid) {
    out += '[';
    for (int row = 1; row <= ItemRowCount; ++row) {
        if (row > 1) {
            out += ',';
        }
        out += "{\"row\":";
        out += std::to_string(row);
        out += ",\"spn\":";
        out += std::to_string(ItemRowTable[row - 1]);
        out += ",\"name\":";
        AppendJsonString(out, grid.Cells[row][ItemNameColumn]);
        out += ",\"value\":";
        AppendJsonString(out, grid.Cells[row][ItemValueColumn]);
        out += ",\"unit\":";
        AppendJsonString(out, ItemUnitText(row));
        out += '}';
    }
    out += ']';
}

void AppendAdtc(std::string& out, const ProgramState& state) {
    static constexpr const char* LampNames[AdtcLampCount] = {"protect", "amber", "red", "mil"};
    out += '[';
    bool first = true;
    AdtcGridRow row;
    for (int r = 1; r < AdtcGridRows; ++r) {
        if (!BuildAdtcGridRow(row, state, state.ItemTexts, state.LanguageIndex, r)) {
            continue;
        }
        const AdtcRecord& record = state.AdtcList[row.EntryIndex].record;
        if (!first) {
            out += ',';
        }
        first = false;
        out += "{\"no\":";
        out += std::to_string(r);
        out += ",\"spn\":";
        out += std::to_string(static_cast<int32_t>(record.Spn));
        out += ",\"fmi\":";
        out += std::to_string(record.Fmi);
        out += ",\"occurrences\":";
        out += std::to_string(record.OccurrenceCount);
        out += ",\"lamps\":{";
        for (int lamp = 0; lamp < AdtcLampCount; ++lamp) {
            if (lamp > 0) {
                out += ',';
            }
            AppendField(out, LampNames[lamp]);
            AppendBool(out, row.Lamps[lamp]);
        }
        out += "},\"engine_hours\":";
        // The general number format never needs an exponent here, so the
        // hours text is a JSON number as it stands.
        out += AdtcHoursText(record, ".");
        out += ",\"spn_text\":";
        AppendJsonString(out, row.SpnLine);
        out += ",\"fmi_text\":";
        AppendJsonString(out, FmiText(record.Fmi, state.LanguageIndex));
        out += '}';
    }
    out += ']';
}

} // namespace

void AppendMonitorJson(std::string& out, const ProgramState& state, const LocalDateTime& time) {
    out += '{';
    AppendField(out, "time");
    AppendJsonString(out, DateTimeText(time, 'T'));
    out += ',';
    AppendField(out, "identity");
    out += '{';
    AppendField(out, "firmware");
    AppendJsonString(out, state.Identity.FirmwareVersion);
    out += ',';
    AppendField(out, "barcode");
    AppendJsonString(out, state.Identity.BarcodeNo);
    out += ',';
    AppendField(out, "address");
    AppendJsonString(out, state.Identity.DeviceAddress);
    out += "},";
    AppendField(out, "items");
    AppendItems(out, state.ItemTexts);
    out += ',';
    AppendField(out, "adtc");
    AppendAdtc(out, state);
    out += ',';
    AppendField(out, "alert");
    out += std::to_string(ParameterValue(state, ParameterId::AdtcAlert));
    out += '}';
}

} // namespace vx30::ctl

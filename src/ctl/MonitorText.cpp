#include "ctl/MonitorText.h"

#include "ctl/TextWidth.h"
#include "protocol/ItemRowTable.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ProtocolConstants.h"
#include "tool/DateTimeText.h"
#include "views/AdtcTexts.h"
#include "views/ItemGrid.h"
#include "views/PrintableText.h"

#include <algorithm>

namespace vx30::ctl {

using namespace tool;

namespace {

constexpr size_t RowWidth = 4;
constexpr size_t SpnWidth = 6;
constexpr size_t ValueWidth = 12;
constexpr size_t LongestNameShown = 64;

void AppendIdentity(std::string& out, const ProgramState& state, const LocalDateTime& time) {
    out += "VX-30  firmware ";
    out += PrintableText(state.Identity.FirmwareVersion);
    out += "  bar code ";
    out += PrintableText(state.Identity.BarcodeNo);
    out += "  address ";
    out += PrintableText(state.Identity.DeviceAddress);
    out += "  ";
    out += DateTimeText(time, ' ');
    out += '\n';
}

void AppendItems(std::string& out, const ItemTextGrid& grid) {
    // The names come from the language file.
    std::string names[ItemRowCount + 1];
    size_t nameWidth = 4;
    for (int row = 1; row <= ItemRowCount; ++row) {
        names[row] = PrintableText(grid.Cells[row][ItemNameColumn]);
        nameWidth = std::max(nameWidth, DisplayWidth(names[row]));
    }
    nameWidth = std::min(nameWidth, LongestNameShown);

    AppendRightAligned(out, "Row", RowWidth);
    AppendRightAligned(out, "SPN", SpnWidth);
    out += "  ";
    AppendPadded(out, "Name", nameWidth);
    AppendRightAligned(out, "Value", ValueWidth);
    out += "  Unit\n";
    for (int row = 1; row <= ItemRowCount; ++row) {
        AppendRightAligned(out, std::to_string(row), RowWidth);
        AppendRightAligned(out, std::to_string(ItemRowTable[row - 1]), SpnWidth);
        out += "  ";
        AppendPadded(out, names[row], nameWidth);
        AppendRightAligned(out, PrintableText(grid.Cells[row][ItemValueColumn]), ValueWidth);
        out += "  ";
        out += ItemUnitText(row);
        out += '\n';
    }
}

// "P-R-": the letters of the lit lamps (protect, amber, red stop, MIL).
void AppendLamps(std::string& out, const bool (&lamps)[AdtcLampCount]) {
    static constexpr char Letters[AdtcLampCount] = {'P', 'A', 'R', 'M'};
    for (int lamp = 0; lamp < AdtcLampCount; ++lamp) {
        out += lamps[lamp] ? Letters[lamp] : '-';
    }
}

void AppendAdtc(std::string& out, const ProgramState& state) {
    out += AdtcCountText(state);
    out += '\n';
    AdtcGridRow row;
    bool heading = false;
    for (int r = 1; r < AdtcGridRows; ++r) {
        if (!BuildAdtcGridRow(row, state, state.ItemTexts, state.LanguageIndex, r)) {
            continue;
        }
        if (!heading) {
            out += "  NO.  Engine Hour  Lamps  SPN Name / FMI Name / Occur Counter\n";
            heading = true;
        }
        AppendRightAligned(out, row.Number, 5);
        AppendRightAligned(out, row.Hours, 13);
        out += "  ";
        AppendLamps(out, row.Lamps);
        out += "   ";
        out += PrintableText(row.SpnLine);
        out += "\n                             ";
        out += PrintableText(row.FmiLine);
        out += "\n                             ";
        out += PrintableText(row.OccurrenceLine);
        out += '\n';
    }
}

} // namespace

void AppendMonitorText(std::string& out, const ProgramState& state, const LocalDateTime& time) {
    AppendIdentity(out, state, time);
    AppendItems(out, state.ItemTexts);
    AppendAdtc(out, state);
    const int32_t alert = ParameterValue(state, ParameterId::AdtcAlert);
    out += "Alert: ";
    out += alert == 0 ? std::string("none") : "record " + std::to_string(alert);
    out += '\n';
}

} // namespace vx30::ctl

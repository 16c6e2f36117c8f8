#include "gateway/WebControllerState.h"

#include "protocol/ItemRowTable.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ProtocolConstants.h"
#include "views/AdtcTexts.h"
#include "views/ItemGrid.h"
#include "views/MeterFeed.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vx30::gateway {

namespace {

// The lamps of an AdtcGridRow, in its order.
enum Lamp { Protect = 0, Amber = 1, Red = 2, Malfunction = 3 };

constexpr double EngineHoursPerUnit = 0.05;

// A gauge's value is worked out as a float; as a double it would carry the
// float's binary tail into the page and the metrics (27.549999237060547
// for 27.55). Its shortest decimal text gives it back as written.
double AsWritten(float value) {
    if (!std::isfinite(value)) {
        return value;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return std::strtod(text, nullptr);
}

} // namespace

web::ControllerState WebControllerState(const ProgramState& state, const WebLinkView& view) {
    web::ControllerState c;
    c.Name = view.Name;
    c.Gateway = view.Gateway;
    c.LinkUp = view.LinkUp;
    c.LinkReason = view.LinkUp ? std::string() : view.LinkReason;
    c.Firmware = state.Identity.FirmwareVersion;
    c.Barcode = state.Identity.BarcodeNo;
    c.Address = state.Identity.DeviceAddress;
    c.LastCycleMs = view.LastCycleMs;
    c.FramesSent = view.Frames.Sent;
    c.FramesAnswered = view.Frames.Answered;
    c.FramesFailed = view.Frames.Failed;
    c.Items.reserve(ItemRowCount);
    for (int row = 1; row <= ItemRowCount; ++row) {
        c.Items.push_back({row, ItemRowTable[row - 1], state.ItemTexts.Cells[row][ItemValueColumn],
                           ItemUnitText(row)});
    }
    if (!view.LastCycleMs) {
        return c;
    }
    float values[MeterGaugeCount] = {};
    MeterGaugeValues(state, state.EstimatedRange, values);
    std::array<double, web::MeterCount> meters{};
    for (int i = 0; i < MeterGaugeCount; ++i) {
        meters[static_cast<size_t>(i)] = AsWritten(values[i]);
    }
    c.Meters = meters;
    AdtcGridRow row;
    for (int r = 1; r < AdtcGridRows; ++r) {
        if (!BuildAdtcGridRow(row, state, state.ItemTexts, state.LanguageIndex, r)) {
            continue;
        }
        const AdtcRecord& record = state.AdtcList[row.EntryIndex].record;
        web::TroubleCode code;
        code.Number = r;
        code.Spn = record.Spn;
        code.Fmi = record.Fmi;
        code.Occurrences = record.OccurrenceCount;
        code.Protect = row.Lamps[Protect];
        code.Amber = row.Lamps[Amber];
        code.Red = row.Lamps[Red];
        code.Malfunction = row.Lamps[Malfunction];
        code.EngineHours = record.EngineHours * EngineHoursPerUnit;
        c.Codes.push_back(code);
    }
    c.Alert = ParameterValue(state, ParameterId::AdtcAlert);
    return c;
}

} // namespace vx30::gateway

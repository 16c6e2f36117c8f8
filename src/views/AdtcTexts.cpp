#include "views/AdtcTexts.h"

#include "protocol/FmiText.h"
#include "protocol/ItemRowTable.h"
#include "protocol/LiveTableOps.h"
#include "protocol/ProtocolConstants.h"
#include "views/AdtcAlert.h"
#include "views/ItemGrid.h"
#include "views/LanguageTexts.h"
#include "views/NumberText.h"

namespace vx30 {

namespace {

// Parameter 22 counts records 1..100 (0 standing for 100); the entry of the
// record `back` places before it, taken around the list. Worked in 64 bits
// so no parameter value can overflow, and reduced modulo 100 so a value
// outside 0..100 still lands inside the list.
int EntryBefore(const LiveTables& tables, int back) {
    const int64_t newest = ParameterValue(tables, ParameterId::NewestAdtcRecord);
    const int64_t index = (newest - back) % AdtcCapacity;
    return static_cast<int>(index < 0 ? index + AdtcCapacity : index);
}

std::string OccurrenceLabel(uint8_t LanguageIndex) {
    return TextForLanguage(LanguageIndex, "Occur Counter=", "發生次數=", "发生次数=");
}

std::string HoursLabel(uint8_t LanguageIndex) {
    return TextForLanguage(LanguageIndex, "Engine Hour=", "引擎小時=", "发动机小时=");
}

} // namespace

int AdtcEntryIndexForRow(const LiveTables& tables, int row) {
    if (row < 1 || row >= AdtcGridRows) {
        return -1;
    }
    return EntryBefore(tables, row);
}

bool AdtcLampLit(uint8_t LampStatus, int lamp) {
    if (lamp < 0 || lamp >= AdtcLampCount) {
        return false;
    }
    return ((LampStatus >> (2 * lamp)) & 1) != 0;
}

std::string AdtcOccurrenceText(const AdtcRecord& record, uint8_t LanguageIndex) {
    return OccurrenceLabel(LanguageIndex) + IntegerText(record.OccurrenceCount);
}

std::string AdtcHoursText(const AdtcRecord& record, const std::string& decimalSeparator) {
    return GeneralText(record.EngineHours * 0.05, decimalSeparator);
}

std::string AdtcSpnLine(const AdtcRecord& record, const ItemTextGrid& itemTexts) {
    const int row = SpnToRow(static_cast<int32_t>(record.Spn));
    if (row >= 1 && row < NoItemRow) {
        return itemTexts.Cells[row][ItemNameColumn];
    }
    return UnknownSpnText(record.Spn);
}

std::string AdtcFmiLine(const AdtcRecord& record, uint8_t LanguageIndex) {
    return "FMI=" + IntegerText(record.Fmi) + " " + FmiText(record.Fmi, LanguageIndex);
}

bool BuildAdtcGridRow(AdtcGridRow& out, const LiveTables& tables, const ItemTextGrid& itemTexts,
                      uint8_t LanguageIndex, int row) {
    out = AdtcGridRow{};
    const int index = AdtcEntryIndexForRow(tables, row);
    if (index < 0 || ParameterValue(tables, ParameterId::AdtcRecordCount) == 0 ||
        tables.AdtcList[index].valid == 0) {
        return false;
    }
    const AdtcRecord& record = tables.AdtcList[index].record;
    out.Shown = true;
    out.Highlighted = AdtcRowHighlighted(tables, row);
    out.EntryIndex = index;
    out.Number = IntegerText(row);
    out.Hours = AdtcHoursText(record, itemTexts.DecimalSeparator);
    out.SpnLine = AdtcSpnLine(record, itemTexts);
    out.FmiLine = AdtcFmiLine(record, LanguageIndex);
    out.OccurrenceLine = AdtcOccurrenceText(record, LanguageIndex);
    for (int lamp = 0; lamp < AdtcLampCount; ++lamp) {
        out.Lamps[lamp] = AdtcLampLit(record.LampStatus, lamp);
    }
    return true;
}

bool BuildAdtcStringInfo(TADTC_StringInfo& info, const LiveTables& tables,
                         const ItemTextGrid& itemTexts, uint8_t LanguageIndex) {
    info.ProtectLamp = info.AmberLamp = info.RedLamp = info.MilLamp = 0;
    info.HoursLine.clear();
    info.FmiLine.clear();
    info.SpnLine.clear();
    const AdtcEntry& newest = tables.AdtcList[EntryBefore(tables, 1)];
    if (newest.valid == 0) {
        return false;
    }
    const AdtcRecord& record = newest.record;
    info.ProtectLamp = AdtcLampLit(record.LampStatus, 0);
    info.AmberLamp = AdtcLampLit(record.LampStatus, 1);
    info.RedLamp = AdtcLampLit(record.LampStatus, 2);
    info.MilLamp = AdtcLampLit(record.LampStatus, 3);
    info.HoursLine = HoursLabel(LanguageIndex) + AdtcHoursText(record, itemTexts.DecimalSeparator) +
                     " , " + OccurrenceLabel(LanguageIndex) + IntegerText(record.OccurrenceCount);
    info.SpnLine = AdtcSpnLine(record, itemTexts);
    info.FmiLine = AdtcFmiLine(record, LanguageIndex);
    return true;
}

std::string AdtcCountText(const LiveTables& tables) {
    return "Number of ADTC : " + IntegerText(tables.ADTC_Number);
}

} // namespace vx30

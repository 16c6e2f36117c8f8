#include "report/ServiceReport.h"

#include "history/CurveGraph.h"
#include "history/CurveItems.h"
#include "history/CurveView.h"
#include "link/LinkStates.h"
#include "protocol/FmiText.h"
#include "protocol/ItemRowTable.h"
#include "protocol/LiveTableOps.h"
#include "report/ReportCurves.h"
#include "report/ReportMeter.h"
#include "session/LinkStopReason.h"
#include "session/ProgramState.h"
#include "views/ItemGrid.h"
#include "views/NumberText.h"
#include "views/PrintableText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdio>

namespace vx30 {

namespace {

constexpr const char* Missing = "\u2013";   // an en dash where a value was never received
constexpr int EngineHoursDWordItem = 3;     // SPN 247, 0.05 h per unit
constexpr uint32_t DWordLimit = 0xFAFFFFFF; // above: the J1939 error and not-available codes
constexpr uint8_t ServiceHourParameter = 3;
constexpr uint8_t StartEngineHourParameter = 4; // 0.05 h per unit
constexpr int EngineHoursRow = 45;

std::string DateText(const LocalDateTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.Year, time.Month, time.Day);
    return text;
}

std::string ClockText(int32_t minute) {
    return TimeLabelText(minute);
}

LocalDateTime DaysBefore(const LocalDateTime& time, int days) {
    const QDateTime at(QDate(time.Year, time.Month, time.Day),
                       QTime(time.Hour, time.Minute, time.Second));
    const QDateTime before = at.addDays(-days);
    LocalDateTime result;
    result.Year = before.date().year();
    result.Month = before.date().month();
    result.Day = before.date().day();
    result.Hour = before.time().hour();
    result.Minute = before.time().minute();
    result.Second = before.time().second();
    return result;
}

// Text from the controller or a store, safe to set: control characters
// would show as boxes.
std::string Shown(const std::string& text) {
    return text.empty() ? std::string(Missing) : PrintableText(text);
}

// A store's text for one table cell: its line breaks and tabs as blanks.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    const size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return PrintableText(text);
}

ReportSource SourceOf(const ProgramState& state) {
    if (state.DemoMode) {
        return ReportSource::Demo;
    }
    const bool linked = state.CommunicationState == LinkState::Polling ||
                        state.CommunicationState == LinkState::WritingParameters;
    return linked ? ReportSource::Live : ReportSource::LastKnown;
}

// "110 - Engine Coolant Temperature": the item list's name, which starts
// with the number; the number alone when the language file names none.
std::string SpnText(uint32_t spn, const ItemTextGrid& items, const ReportTexts& texts) {
    const auto signedSpn = static_cast<int32_t>(spn);
    const int row = SpnToRow(signedSpn);
    if (row >= 1 && row <= ItemRowCount) {
        const std::string& name = items.Cells[row][ItemNameColumn];
        return name.empty() ? std::to_string(signedSpn) : PrintableText(name);
    }
    return std::to_string(signedSpn) + " - " + texts[ReportText::UnknownSpn];
}

std::string FmiLine(uint8_t fmi, uint8_t language) {
    return IntegerText(fmi) + " - " + FmiText(fmi, language);
}

void FillHours(ServiceReport& report, const ProgramState& state) {
    const std::string& separator = state.ItemTexts.DecimalSeparator;
    const std::string& unit = report.Texts[ReportText::HoursUnit];
    const DWordItemEntry& hours = state.J1939DWordItems[EngineHoursDWordItem];
    // A flag is cleared before each request; the item list's text says a
    // value came at least once, as the program shows it.
    const bool received =
        hours.valid != 0 || !state.ItemTexts.Cells[EngineHoursRow][ItemValueColumn].empty();
    double since = 0.0;
    if (received && hours.value <= DWordLimit) {
        const double value = hours.value * 0.05;
        const double start =
            static_cast<uint32_t>(ParameterValue(state, StartEngineHourParameter)) * 0.05;
        since = value >= start ? RoundToDecimals(value - start, 1) : 0.0;
        report.EngineHours = RoundedText(value, 1, separator) + " " + unit;
        report.SinceService = GeneralText(since, separator) + " " + unit;
    } else {
        report.EngineHours = report.SinceService = Missing;
    }
    // The controller's own interval once its parameters were read; before
    // that, what the settings window holds.
    const ParameterEntry& parameter = state.ParameterList[ServiceHourParameter - 1];
    const int32_t interval = parameter.valid ? parameter.value : state.Settings.ServiceHour;
    if (interval > 0) {
        report.ServiceInterval = IntegerText(interval) + " " + unit;
        report.ServiceDue = received && since >= interval;
    } else {
        report.ServiceInterval = report.Texts[ReportText::NoInterval];
    }
}

void FillCodes(ServiceReport& report, const ProgramState& state) {
    for (int row = 1; row < AdtcGridRows; ++row) {
        AdtcGridRow shown;
        if (!BuildAdtcGridRow(shown, state, state.ItemTexts, report.LanguageIndex, row)) {
            continue;
        }
        const AdtcRecord& record = state.AdtcList[shown.EntryIndex].record;
        ReportCodeRow code;
        code.Number = shown.Number;
        code.Hours = shown.Hours;
        code.Spn = SpnText(record.Spn, state.ItemTexts, report.Texts);
        code.Fmi = FmiLine(record.Fmi, report.LanguageIndex);
        code.Occurrences = IntegerText(record.OccurrenceCount);
        for (int lamp = 0; lamp < AdtcLampCount; ++lamp) {
            code.Lamps[lamp] = shown.Lamps[lamp];
        }
        report.Codes.push_back(std::move(code));
    }
}

std::string EventKindText(ReportEventKind kind, const ReportTexts& texts) {
    switch (kind) {
    case ReportEventKind::CodeAppeared:
        return texts[ReportText::EventCodeAppeared];
    case ReportEventKind::CodeCleared:
        return texts[ReportText::EventCodeCleared];
    case ReportEventKind::CodeCountChanged:
        return texts[ReportText::EventCodeCount];
    case ReportEventKind::LinkUp:
        return texts[ReportText::EventLinkUp];
    case ReportEventKind::LinkDown:
        return texts[ReportText::EventLinkDown];
    case ReportEventKind::ParameterWrite:
        return texts[ReportText::EventParameterWrite];
    }
    return {};
}

bool IsCodeEvent(ReportEventKind kind) {
    return kind == ReportEventKind::CodeAppeared || kind == ReportEventKind::CodeCleared ||
           kind == ReportEventKind::CodeCountChanged;
}

ReportEventRow EventRow(const ReportEvent& event, const ServiceReport& report,
                        const EventTexts& eventTexts, const ItemTextGrid& items) {
    ReportEventRow row;
    row.Time = ReportTimeText(event.Time);
    row.Kind = EventKindText(event.Kind, report.Texts);
    std::vector<std::string> lines;
    // A code's SPN and count on one line, its FMI text on the next.
    if (IsCodeEvent(event.Kind)) {
        // A changed count says from what: it can fall as well as rise.
        const std::string count = event.Kind == ReportEventKind::CodeCountChanged
                                      ? IntegerText(event.PreviousOccurrenceCount) + " \u2192 " +
                                            IntegerText(event.OccurrenceCount)
                                      : IntegerText(event.OccurrenceCount);
        lines.push_back("SPN " + SpnText(event.Spn, items, report.Texts) + "  \u00b7  " +
                        report.Texts[ReportText::ColumnOccurrences] + " " + count);
        lines.push_back("FMI " + FmiLine(event.Fmi, report.LanguageIndex));
    }
    if (!event.Firmware.empty()) {
        lines.push_back(report.Texts[ReportText::Firmware] + " " + Shown(event.Firmware));
    }
    const std::string detail = event.Kind == ReportEventKind::LinkDown
                                   ? LinkStopText(event.Cause, event.Detail, eventTexts, items)
                                   : event.Detail;
    if (!detail.empty()) {
        lines.push_back(OneLine(detail));
    }
    if (event.Failed) {
        lines.push_back(report.Texts[ReportText::EventWriteFailed]);
    }
    for (const std::string& line : lines) {
        row.Detail += (row.Detail.empty() ? "" : "\n") + line;
    }
    return row;
}

void FillEvents(ServiceReport& report, const ProgramState& state, const ReportInputs& inputs) {
    if (inputs.Events == nullptr) {
        return;
    }
    ReportEventSection section;
    section.Period =
        DateText(DaysBefore(inputs.Now, inputs.Days)) + " \u2013 " + DateText(inputs.Now);
    std::vector<ReportEvent> events;
    // One more than shown tells whether older ones are left out.
    if (!inputs.Events->EventsOfLastDays(state.Identity.BarcodeNo, inputs.Now, inputs.Days,
                                         ReportEventsShown + 1, events, section.Error)) {
        section.Readable = false;
        section.Error = OneLine(section.Error);
    } else {
        if (events.size() > ReportEventsShown) {
            section.OlderLeftOut = true;
            events.resize(ReportEventsShown);
        }
        const EventTexts eventTexts(inputs.LanguageContent, report.LanguageIndex);
        // Newest first from the history; a report reads as it happened.
        for (auto event = events.rbegin(); event != events.rend(); ++event) {
            section.Rows.push_back(EventRow(*event, report, eventTexts, state.ItemTexts));
        }
    }
    report.Events = std::move(section);
}

std::string CurveCaption(const ProgramState& state, int item) {
    const CurveItemInfo& info = CurveItem(item);
    std::string name = PrintableText(CurveItemName(state.ItemTexts, item));
    if (name.empty()) {
        name = "SPN " + std::to_string(ItemRowTable[info.ItemRow - 1]);
    }
    return name + " (" + info.Unit + ")";
}

void FillDay(ServiceReport& report, const ProgramState& state, const ReportInputs& inputs) {
    if (inputs.Day == nullptr) {
        return;
    }
    const DayWindow window = ChooseDayWindow(*inputs.Day);
    if (!window.Recorded) {
        return;
    }
    ReportDay day;
    const int32_t minutes = TimeWindow(window.WindowIndex).Minutes;
    day.Caption = DateText(inputs.DayDate) + ", " + ClockText(window.FirstMinute) + " \u2013 " +
                  ClockText(window.FirstMinute + minutes);
    for (int item : ReportCurveItems) {
        day.Curves.push_back(
            {CurveCaption(state, item), DrawReportCurve(*inputs.Day, item, window)});
    }
    report.Day = std::move(day);
}

} // namespace

std::string ReportTimeText(const LocalDateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", time.Year, time.Month, time.Day,
                  time.Hour, time.Minute);
    return text;
}

ServiceReport BuildServiceReport(const ProgramState& state, const ReportInputs& inputs) {
    ServiceReport report;
    report.LanguageIndex = state.LanguageIndex;
    report.Texts = ReportTexts(inputs.LanguageContent, state.LanguageIndex);
    report.MadeAt = ReportTimeText(inputs.Now);
    report.Source = inputs.Source ? *inputs.Source : SourceOf(state);

    report.Model = report.Texts[ReportText::ModelText];
    report.FirmwareVersion = Shown(state.Identity.FirmwareVersion);
    report.BarcodeNo = Shown(state.Identity.BarcodeNo);
    report.DeviceAddress = Shown(state.Identity.DeviceAddress);
    FillHours(report, state);

    report.MeterPage = inputs.MeterPage.isNull() ? DrawMeterPageOf(state) : inputs.MeterPage;
    FillCodes(report, state);
    FillEvents(report, state, inputs);
    FillDay(report, state, inputs);
    report.Notes = inputs.Notes;
    return report;
}

} // namespace vx30

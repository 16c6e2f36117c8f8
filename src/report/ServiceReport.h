#pragma once

#include "history/CurveRecord.h"
#include "platform/Clock.h"
#include "report/ReportEvents.h"
#include "report/ReportTexts.h"
#include "views/AdtcTexts.h"

#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx30 {

struct ProgramState;

// Where the values of a report come from.
enum class ReportSource {
    Live,      // the link polls the controller
    LastKnown, // no link: what the program received last
    Demo,      // demo mode's made-up values
};

// The four items whose curves a report shows, as curve item numbers:
// engine speed, coolant temperature, oil pressure and battery voltage.
inline constexpr std::array<int, 4> ReportCurveItems = {1, 2, 6, 4};

// One active trouble code as the report's table writes it.
struct ReportCodeRow {
    std::string Number; // the trouble code page's row number, newest first
    std::string Hours;  // engine hours when it was raised
    std::string Spn;    // number and name
    std::string Fmi;    // number and text in the report's language
    std::string Occurrences;
    bool Lamps[AdtcLampCount] = {};
};

// One event as the report's table writes it.
struct ReportEventRow {
    std::string Time;
    std::string Kind;
    std::string Detail; // may run over lines ('\n')
};

// The events section: left out of the report when there is no event
// history to read from.
struct ReportEventSection {
    std::string Period; // "2024-06-05 – 2024-06-12"
    bool Readable = true;
    std::string Error;                // why the history could not be read
    std::vector<ReportEventRow> Rows; // oldest first
    bool OlderLeftOut = false;        // the period held more than ReportEventsShown
};

// The most events a report lists: the newest of the period, about a page.
inline constexpr size_t ReportEventsShown = 30;

// One curve of the recorded day, drawn by the program's curve drawing.
struct ReportCurve {
    std::string Caption; // the item list's name and the unit
    QImage Graph;
};

// The recorded day's curves; none when no day was recorded.
struct ReportDay {
    std::string Caption; // the date and the hours shown
    std::vector<ReportCurve> Curves;
};

// Everything a report shows, as ready texts and pictures: the pages are
// laid out and painted from this alone.
struct ServiceReport {
    uint8_t LanguageIndex = 0;
    ReportTexts Texts;
    std::string MadeAt; // "2024-06-12 14:30"
    ReportSource Source = ReportSource::Live;

    std::string Model;
    std::string FirmwareVersion;
    std::string BarcodeNo;
    std::string DeviceAddress;
    std::string EngineHours;
    std::string SinceService;
    std::string ServiceInterval;
    bool ServiceDue = false;

    QImage MeterPage; // the composed meter page, MeterPageWidth x MeterPageHeight

    std::vector<ReportCodeRow> Codes; // newest first
    std::optional<ReportEventSection> Events;
    std::optional<ReportDay> Day;
    std::string Notes;
};

// What a report is made from besides the program state.
struct ReportInputs {
    std::string LanguageContent; // the language file's text; empty: built-in texts
    LocalDateTime Now;
    // The meter page as the program shows it; a null image has the page
    // drawn afresh from the state.
    QImage MeterPage;
    // The recorded day and its date; null when no day was recorded.
    const CurveRecord* Day = nullptr;
    LocalDateTime DayDate;
    // Where the events come from; null leaves the events section out.
    const ReportEventSource* Events = nullptr;
    int Days = 7;
    std::string Notes;
    // Where the values come from; none: as the state's link and demo mode
    // stand now. A tool that has read the controller and closed the port
    // again says Live.
    std::optional<ReportSource> Source;
};

// Gathers a report from one controller's state: identity, hours and the
// service interval, the meter page, the active trouble codes with their
// texts in the state's language, the events of the last inputs.Days days
// and the recorded day's curves.
ServiceReport BuildServiceReport(const ProgramState& state, const ReportInputs& inputs);

// "2024-06-12 14:30"
std::string ReportTimeText(const LocalDateTime& time);

} // namespace vx30

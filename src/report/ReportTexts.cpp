#include "report/ReportTexts.h"

#include "views/LanguageTexts.h"

namespace vx30 {

namespace {

struct TextEntry {
    const char* Key;
    const char* English;
};

// In the order of ReportText.
constexpr TextEntry Entries[ReportTextCount] = {
    {"ServiceReport->Title", "Service Report"},
    {"ServiceReport->MadeAt", "Date and Time"},
    {"ServiceReport->Model", "Model"},
    {"ServiceReport->ModelText", "VX-30"},
    {"ServiceReport->Firmware", "Firmware Version"},
    {"ServiceReport->Barcode", "Barcode No"},
    {"ServiceReport->DeviceAddress", "Device Address"},
    {"ServiceReport->EngineHours", "Engine Hours"},
    {"ServiceReport->SinceService", "Hours Since Service"},
    {"ServiceReport->ServiceInterval", "Service Interval"},
    {"ServiceReport->HoursUnit", "h"},
    {"ServiceReport->NoInterval", "not set"},
    {"ServiceReport->ServiceDue", "service due"},
    {"ServiceReport->NoLink",
     "No link to the controller when this report was made: the values are the last ones "
     "received."},
    {"ServiceReport->DemoMode",
     "Demo mode: the values are made up by the program, not read from a controller."},
    {"ServiceReport->MeterTitle", "Meter"},
    {"ServiceReport->CodesTitle", "Active Trouble Codes"},
    {"ServiceReport->CodesNone", "No active trouble codes."},
    {"ServiceReport->ColumnNumber", "No."},
    {"ServiceReport->ColumnHours", "Engine Hour"},
    {"ServiceReport->ColumnSpn", "SPN"},
    {"ServiceReport->ColumnFmi", "FMI"},
    {"ServiceReport->ColumnLamps", "Lamps"},
    {"ServiceReport->ColumnOccurrences", "Occurrences"},
    {"ServiceReport->UnknownSpn", "not in the item list"},
    {"ServiceReport->LampProtect", "Protect"},
    {"ServiceReport->LampAmber", "Amber Warning"},
    {"ServiceReport->LampRed", "Red Stop"},
    {"ServiceReport->LampMalfunction", "Malfunction Indicator"},
    {"ServiceReport->EventsTitle", "Events"},
    {"ServiceReport->EventsNone", "No events in this period."},
    {"ServiceReport->EventsUnreadable", "The event history could not be read:"},
    {"ServiceReport->EventsNewestOnly", "Only the newest %1 events are shown."},
    {"ServiceReport->ColumnTime", "Time"},
    {"ServiceReport->ColumnEvent", "Event"},
    {"ServiceReport->ColumnDetail", "Details"},
    {"ServiceReport->EventCodeAppeared", "Trouble code appeared"},
    {"ServiceReport->EventCodeCleared", "Trouble code cleared"},
    {"ServiceReport->EventCodeCount", "Occurrence count changed"},
    {"ServiceReport->EventLinkUp", "Link up"},
    {"ServiceReport->EventLinkDown", "Link down"},
    {"ServiceReport->EventParameterWrite", "Parameters written"},
    {"ServiceReport->EventWriteFailed", "not taken by the controller"},
    {"ServiceReport->CurvesTitle", "Recorded Day"},
    {"ServiceReport->CurvesNone", "No day file has been recorded for this controller."},
    {"ServiceReport->NotesTitle", "Notes"},
    {"ServiceReport->Page", "Page %1 of %2"},
    {"ServiceReport1->Caption", "Service Report..."},
    {"ServiceReportDialog->Caption", "Service Report"},
    {"ServiceReportDialog->Notes", "Notes for the report"},
    {"ServiceReportDialog->Days", "Events of the last (days)"},
    {"ServiceReportDialog->But_OK", "OK"},
    {"ServiceReportDialog->But_Cancel", "Cancel"},
    {"ServiceReportDialog->SaveCaption", "Save the Service Report"},
    {"ServiceReportDialog->SaveFailed", "The report could not be saved:"},
};

} // namespace

const char* ReportTextKey(ReportText text) {
    return Entries[static_cast<size_t>(text)].Key;
}

const char* ReportTextDefault(ReportText text) {
    return Entries[static_cast<size_t>(text)].English;
}

ReportTexts::ReportTexts() {
    for (int i = 0; i < ReportTextCount; ++i) {
        texts_[static_cast<size_t>(i)] = Entries[i].English;
    }
}

ReportTexts::ReportTexts(std::string_view languageContent, uint8_t LanguageIndex) {
    for (int i = 0; i < ReportTextCount; ++i) {
        texts_[static_cast<size_t>(i)] =
            LanguageTextIn(languageContent, LanguageIndex, Entries[i].Key, Entries[i].English);
    }
}

} // namespace vx30

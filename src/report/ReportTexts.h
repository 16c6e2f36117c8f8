#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx30 {

// The texts the service report and its dialog write. Each has a key in the
// language file's section of every language and an English text built in,
// which stands when the file, the section or the key is missing.
enum class ReportText : int {
    Title,
    MadeAt,
    Model,
    ModelText,
    Firmware,
    Barcode,
    DeviceAddress,
    EngineHours,
    SinceService,
    ServiceInterval,
    HoursUnit,
    NoInterval,
    ServiceDue,
    NoLink,
    DemoMode,
    MeterTitle,
    CodesTitle,
    CodesNone,
    ColumnNumber,
    ColumnHours,
    ColumnSpn,
    ColumnFmi,
    ColumnLamps,
    ColumnOccurrences,
    UnknownSpn,
    LampProtect,
    LampAmber,
    LampRed,
    LampMalfunction,
    EventsTitle,
    EventsNone,
    EventsUnreadable,
    EventsNewestOnly, // "%1" the number shown
    ColumnTime,
    ColumnEvent,
    ColumnDetail,
    EventCodeAppeared,
    EventCodeCleared,
    EventCodeCount,
    EventLinkUp,
    EventLinkDown,
    EventParameterWrite,
    EventWriteFailed,
    CurvesTitle,
    CurvesNone,
    NotesTitle,
    Page, // "%1" the page, "%2" the page count
    MenuCaption,
    DialogCaption,
    DialogNotes,
    DialogDays,
    DialogOk,
    DialogCancel,
    SaveCaption,
    SaveFailed,
    Count
};

constexpr int ReportTextCount = static_cast<int>(ReportText::Count);

// The language file's key of a text ("ServiceReport->Title") and its
// built-in English text.
const char* ReportTextKey(ReportText text);
const char* ReportTextDefault(ReportText text);

// Every report text in one language, read from the language file's text
// (IniFile::ReadContentOrEmpty) in one pass.
class ReportTexts {
public:
    ReportTexts(); // the built-in English texts
    ReportTexts(std::string_view languageContent, uint8_t LanguageIndex);

    const std::string& operator[](ReportText text) const {
        return texts_[static_cast<size_t>(text)];
    }

private:
    std::array<std::string, ReportTextCount> texts_;
};

} // namespace vx30

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx30 {

// The words an event is shown with outside its own columns: the names and
// values of its fields, why a link stopped, and the joints of lists. The
// Event Log, its CSV, the service report and the gateway's event payloads
// take them from the language file, so an engineer reads the history in
// the program's language. Each has a key in every section of the language
// file and an English text built in, which stands when the file, the
// section or the key is missing. Patterns hold %1, %2: a pattern also keeps
// the blanks around a joint, which the language file's reader would trim
// from a bare ", ".
enum class EventText : int {
    FieldLamps,
    FieldOccurrences,
    FieldPreviousOccurrences,
    FieldEngineHours,
    FieldFirmware,
    FieldReason,
    FieldOutcome,
    FieldParameters,
    FieldBlocks,
    FieldNote,
    Field,     // "%1 %2": a field's name and value
    FieldJoin, // "%1, %2": two fields
    LampProtect,
    LampAmber,
    LampRed,
    LampMil,
    LampJoin, // "%1+%2": two lit lamps
    LampsNone,
    Succeeded,
    Failed,
    ParametersNone,
    ParameterChange, // "%1: %2 -> %3": ID, old and new value
    Acknowledged,
    NotAcknowledged,
    ReadBack, // "read back %1"
    NotReadBack,
    ChangeDetail, // "%1 %2, %3": change, acknowledgement, read-back
    ChangeJoin,   // "%1; %2": two parameter changes
    ReasonEcho,
    ReasonIdentity,
    ReasonSilent,
    ReasonClosed,
    ReasonState,            // "%1" the step number
    ReasonMissingSpn,       // "%1" the SPN, "%2" the reply
    ReasonMissingSpns,      // "%1" the list, "%2" the reply
    ReasonMissingParameter, // the same for parameter IDs
    ReasonMissingParameters,
    ReasonPortGone, // "%1" the port, "%2" the system's reason
    ReplyAllParameters,
    ReplyParameters,
    ReplyByteItems,
    ReplyWordItems,
    ReplyDWordItems,
    SpnNamed, // "%1 (%2)": an SPN and its name
    ListJoin, // "%1, %2": items of a list but the last
    ListLast, // "%1 and %2": the last item
    ListMore, // "%1 and %2 more": the first few and how many are left out
    Count
};

constexpr int EventTextCount = static_cast<int>(EventText::Count);

// The language file's key of a text ("Event->FieldLamps") and its built-in
// English text.
const char* EventTextKey(EventText text);
const char* EventTextDefault(EventText text);

// Every event text in one language, read from the language file's text
// (IniFile::ReadContentOrEmpty) in one pass.
class EventTexts {
public:
    EventTexts(); // the built-in English texts
    EventTexts(std::string_view languageContent, uint8_t LanguageIndex);

    const std::string& operator[](EventText text) const {
        return texts_[static_cast<size_t>(text)];
    }

private:
    std::array<std::string, EventTextCount> texts_;
};

} // namespace vx30

#include "session/EventTexts.h"

#include "views/LanguageTexts.h"

namespace vx30 {

namespace {

struct TextEntry {
    const char* Key;
    const char* English;
};

// In the order of EventText. The English field names and values are the
// ones vx30ctl writes, so the two front ends read alike in English.
constexpr TextEntry Entries[EventTextCount] = {
    {"Event->FieldLamps", "lamps"},
    {"Event->FieldOccurrences", "occurrences"},
    {"Event->FieldPreviousOccurrences", "previous-occurrences"},
    {"Event->FieldEngineHours", "engine-hours"},
    {"Event->FieldFirmware", "firmware"},
    {"Event->FieldReason", "reason"},
    {"Event->FieldOutcome", "outcome"},
    {"Event->FieldParameters", "parameters"},
    {"Event->FieldBlocks", "blocks"},
    {"Event->FieldNote", "note"},
    {"Event->Field", "%1 %2"},
    {"Event->FieldJoin", "%1, %2"},
    {"Event->LampProtect", "protect"},
    {"Event->LampAmber", "amber"},
    {"Event->LampRed", "red"},
    {"Event->LampMil", "mil"},
    {"Event->LampJoin", "%1+%2"},
    {"Event->LampsNone", "none"},
    {"Event->Succeeded", "succeeded"},
    {"Event->Failed", "failed"},
    {"Event->ParametersNone", "none"},
    {"Event->ParameterChange", "%1: %2 -> %3"},
    {"Event->Acknowledged", "acknowledged"},
    {"Event->NotAcknowledged", "not acknowledged"},
    {"Event->ReadBack", "read back %1"},
    {"Event->NotReadBack", "not read back"},
    {"Event->ChangeDetail", "%1 %2, %3"},
    {"Event->ChangeJoin", "%1; %2"},
    {"Event->ReasonEcho", "the controller did not answer the echo handshake"},
    {"Event->ReasonIdentity", "the controller did not deliver its 32 parameters"},
    {"Event->ReasonSilent", "the controller stopped answering"},
    {"Event->ReasonClosed", "the link is closed"},
    {"Event->ReasonState", "the link is in state %1"},
    {"Event->ReasonMissingSpn", "the controller answered without SPN %1 in its %2"},
    {"Event->ReasonMissingSpns", "the controller answered without SPNs %1 in its %2"},
    {"Event->ReasonMissingParameter", "the controller answered without parameter %1 in its %2"},
    {"Event->ReasonMissingParameters", "the controller answered without parameters %1 in its %2"},
    {"Event->ReasonPortGone", "the port %1 is gone: %2"},
    {"Event->ReplyAllParameters", "reply to the request for all 32 parameters"},
    {"Event->ReplyParameters", "parameter reply"},
    {"Event->ReplyByteItems", "byte-item reply"},
    {"Event->ReplyWordItems", "word-item reply"},
    {"Event->ReplyDWordItems", "double-word-item reply"},
    {"Event->SpnNamed", "%1 (%2)"},
    {"Event->ListJoin", "%1, %2"},
    {"Event->ListLast", "%1 and %2"},
    {"Event->ListMore", "%1 and %2 more"},
};

} // namespace

const char* EventTextKey(EventText text) {
    return Entries[static_cast<size_t>(text)].Key;
}

const char* EventTextDefault(EventText text) {
    return Entries[static_cast<size_t>(text)].English;
}

EventTexts::EventTexts() {
    for (int i = 0; i < EventTextCount; ++i) {
        texts_[static_cast<size_t>(i)] = Entries[i].English;
    }
}

EventTexts::EventTexts(std::string_view languageContent, uint8_t LanguageIndex) {
    for (int i = 0; i < EventTextCount; ++i) {
        texts_[static_cast<size_t>(i)] =
            LanguageTextIn(languageContent, LanguageIndex, Entries[i].Key, Entries[i].English);
    }
}

} // namespace vx30

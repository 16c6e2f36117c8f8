#include "session/EventDetailsShown.h"

#include "events/EventFields.h"
#include "session/LinkStopReason.h"
#include "views/LanguageTexts.h"

namespace vx30 {

namespace {

constexpr EventText LampWords[4] = {EventText::LampProtect, EventText::LampAmber,
                                    EventText::LampRed, EventText::LampMil};

std::string OutcomeShown(ActionOutcome outcome, const EventTexts& texts) {
    return texts[outcome == ActionOutcome::Succeeded ? EventText::Succeeded : EventText::Failed];
}

class FieldList {
public:
    explicit FieldList(const EventTexts& texts) : texts_(texts) {}

    void Add(EventText name, const std::string& value) {
        const std::string field = FilledText(texts_[EventText::Field], {texts_[name], value});
        text_ = text_.empty() ? field : FilledText(texts_[EventText::FieldJoin], {text_, field});
    }

    const std::string& Text() const { return text_; }

private:
    const EventTexts& texts_;
    std::string text_;
};

} // namespace

std::string LampsShown(uint8_t lampStatus, const EventTexts& texts) {
    std::string text;
    for (int lamp = 0; lamp < 4; ++lamp) {
        // A lamp is lit when the lower bit of its 2-bit field is set.
        if (((lampStatus >> (2 * lamp)) & 1) == 0) {
            continue;
        }
        const std::string& word = texts[LampWords[lamp]];
        text = text.empty() ? word : FilledText(texts[EventText::LampJoin], {text, word});
    }
    return text.empty() ? texts[EventText::LampsNone] : text;
}

std::string ParameterChangesShown(const std::vector<ParameterChange>& parameters,
                                  const EventTexts& texts) {
    std::string text;
    for (const ParameterChange& change : parameters) {
        const std::string values =
            FilledText(texts[EventText::ParameterChange],
                       {std::to_string(change.Id), std::to_string(change.OldValue),
                        std::to_string(change.NewValue)});
        const std::string readBack =
            change.ReadBack
                ? FilledText(texts[EventText::ReadBack], {std::to_string(change.ReadBackValue)})
                : texts[EventText::NotReadBack];
        const std::string shown = FilledText(
            texts[EventText::ChangeDetail],
            {values,
             texts[change.Acknowledged ? EventText::Acknowledged : EventText::NotAcknowledged],
             readBack});
        text = text.empty() ? shown : FilledText(texts[EventText::ChangeJoin], {text, shown});
    }
    return text.empty() ? texts[EventText::ParametersNone] : text;
}

std::string EventDetailsShown(const Event& event, const EventTexts& texts,
                              const ItemTextGrid& items) {
    FieldList fields(texts);
    switch (event.Kind) {
    case EventKind::CodeAppeared:
    case EventKind::CodeCleared:
    case EventKind::CodeCountChanged:
        fields.Add(EventText::FieldLamps, LampsShown(event.Code.LampStatus, texts));
        fields.Add(EventText::FieldOccurrences, std::to_string(event.Code.Occurrences));
        if (event.Kind == EventKind::CodeCountChanged) {
            fields.Add(EventText::FieldPreviousOccurrences,
                       std::to_string(event.Code.PreviousOccurrences));
        }
        fields.Add(EventText::FieldEngineHours, EngineHoursText(event.Code.EngineHoursRaw));
        break;
    case EventKind::LinkUp:
        fields.Add(EventText::FieldFirmware, event.Firmware);
        break;
    case EventKind::LinkDown:
        fields.Add(EventText::FieldReason, LinkStopText(event.Cause, event.Text, texts, items));
        break;
    case EventKind::ParameterWrite:
        fields.Add(EventText::FieldOutcome, OutcomeShown(event.Outcome, texts));
        fields.Add(EventText::FieldParameters, ParameterChangesShown(event.Parameters, texts));
        break;
    case EventKind::PictureUpload:
    case EventKind::PictureDownload:
    case EventKind::PictureDefault:
        fields.Add(EventText::FieldBlocks, std::to_string(event.Blocks));
        fields.Add(EventText::FieldOutcome, OutcomeShown(event.Outcome, texts));
        break;
    case EventKind::ProgramStart:
    case EventKind::ProgramStop:
    case EventKind::GatewayStart:
    case EventKind::GatewayStop:
        if (!event.Text.empty()) {
            fields.Add(EventText::FieldNote, event.Text);
        }
        break;
    }
    return fields.Text();
}

} // namespace vx30

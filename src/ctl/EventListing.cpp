#include "ctl/EventListing.h"

#include "events/EventFields.h"
#include "views/AdtcTexts.h"
#include "views/CsvFields.h"
#include "views/PrintableText.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace vx30::ctl {

namespace {

// The CSV's columns after id, time, kind and bar code: the fields of every
// kind, by their names, with the two language texts after SPN and FMI.
constexpr std::array<std::string_view, 14> FieldColumns = {"spn",
                                                           "fmi",
                                                           "spn_name",
                                                           "fmi_text",
                                                           "lamps",
                                                           "occurrences",
                                                           "previous-occurrences",
                                                           "engine-hours",
                                                           "firmware",
                                                           "reason",
                                                           "outcome",
                                                           "parameters",
                                                           "blocks",
                                                           "note"};

AdtcRecord RecordOf(const Event& event) {
    AdtcRecord record;
    record.Spn = event.Code.Spn;
    record.Fmi = event.Code.Fmi;
    record.LampStatus = event.Code.LampStatus;
    record.OccurrenceCount = event.Code.Occurrences;
    record.EngineHours = event.Code.EngineHoursRaw;
    return record;
}

std::string SnakeCase(std::string_view name) {
    std::string text(name);
    for (char& c : text) {
        if (c == '-') {
            c = '_';
        }
    }
    return text;
}

std::string TextLine(const Event& event, const ItemTextGrid& itemTexts, uint8_t languageIndex) {
    std::string line = EventTimeText(event.Time) + "  " + std::string(EventKindName(event.Kind)) +
                       "  " + (event.BarCode.empty() ? std::string("-") : event.BarCode);
    const std::string details = EventDetailsText(event);
    if (!details.empty()) {
        line += "  " + details;
    }
    if (IsTroubleCodeKind(event.Kind)) {
        const AdtcRecord record = RecordOf(event);
        line += " | " + AdtcSpnLine(record, itemTexts) + " | " + AdtcFmiLine(record, languageIndex);
    }
    return PrintableText(line) + "\n";
}

std::string CsvLine(const Event& event, const ItemTextGrid& itemTexts, uint8_t languageIndex) {
    std::string line = std::to_string(event.Id) + "," + EventTimeText(event.Time) + "," +
                       std::string(EventKindName(event.Kind)) + ",";
    // Every text may come from the controller or the language file.
    AppendCsvText(line, PrintableText(event.BarCode));
    const std::vector<EventField> fields = EventFieldsOf(event);
    const bool code = IsTroubleCodeKind(event.Kind);
    const AdtcRecord record = RecordOf(event);
    for (const std::string_view column : FieldColumns) {
        line += ',';
        if (code && column == "spn_name") {
            AppendCsvText(line, PrintableText(AdtcSpnLine(record, itemTexts)));
        } else if (code && column == "fmi_text") {
            AppendCsvText(line, PrintableText(AdtcFmiLine(record, languageIndex)));
        }
        for (const EventField& field : fields) {
            if (field.Name == column) {
                AppendCsvText(line, PrintableText(field.Value));
            }
        }
    }
    return line + "\n";
}

std::string JsonLine(const Event& event, const ItemTextGrid& itemTexts, uint8_t languageIndex) {
    if (!IsTroubleCodeKind(event.Kind)) {
        return EventJson(event) + "\n";
    }
    nlohmann::ordered_json object = nlohmann::ordered_json::parse(EventJson(event));
    const AdtcRecord record = RecordOf(event);
    object["spn_name"] = AdtcSpnLine(record, itemTexts);
    object["fmi_text"] = AdtcFmiLine(record, languageIndex);
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

} // namespace

std::string EventCsvHeader() {
    std::string header = std::string(Utf8ByteOrderMark) + "id,time,kind,barcode";
    for (const std::string_view column : FieldColumns) {
        header += "," + SnakeCase(column);
    }
    return header + "\n";
}

std::string EventLine(const Event& event, EventFormat format, const ItemTextGrid& itemTexts,
                      uint8_t languageIndex) {
    switch (format) {
    case EventFormat::Csv:
        return CsvLine(event, itemTexts, languageIndex);
    case EventFormat::Json:
        return JsonLine(event, itemTexts, languageIndex);
    case EventFormat::Text:
        break;
    }
    return TextLine(event, itemTexts, languageIndex);
}

} // namespace vx30::ctl

#include "ctl/ParameterListing.h"

#include "ctl/ParameterTable.h"
#include "ctl/TextWidth.h"
#include "protocol/LiveTables.h"
#include "tool/JsonText.h"
#include "views/PrintableText.h"

namespace vx30::ctl {

using namespace tool;

namespace {

std::string MeaningText(const ParameterMeaning& meaning, int32_t value) {
    std::string text = ParameterValueText(meaning, value);
    const bool plainNumber = text == std::to_string(value);
    if (meaning.Unit[0] != '\0') {
        text += ' ';
        text += meaning.Unit;
    } else if (plainNumber) {
        text.clear();
    }
    return text;
}

} // namespace

void AppendParameterLine(std::string& out, const ProgramState& state, int32_t id,
                         const LanguageChoice& language) {
    const ParameterMeaning& meaning = MeaningOf(id);
    const int32_t value = state.ParameterList[id - 1].value;
    AppendRightAligned(out, std::to_string(id), 3);
    out += "  ";
    AppendPadded(out, PrintableText(ParameterName(meaning, language)), 30);
    AppendRightAligned(out, std::to_string(value), 11);
    const std::string text = PrintableText(MeaningText(meaning, value));
    if (!text.empty()) {
        out += "  ";
        out += text;
    }
    out += '\n';
}

std::string ParametersText(const ProgramState& state, const LanguageChoice& language) {
    std::string out = "VX-30  firmware " + PrintableText(state.Identity.FirmwareVersion) +
                      "  bar code " + PrintableText(state.Identity.BarcodeNo) + "  address " +
                      PrintableText(state.Identity.DeviceAddress) + "\n";
    out += " ID  ";
    AppendPadded(out, "Name", 30);
    AppendRightAligned(out, "Value", 11);
    out += "  Meaning\n";
    for (int32_t id = 1; id <= ParameterCount; ++id) {
        AppendParameterLine(out, state, id, language);
    }
    return out;
}

std::string ParametersJson(const ProgramState& state, const LanguageChoice& language) {
    JsonDocument parameters = JsonDocument::array();
    for (int32_t id = 1; id <= ParameterCount; ++id) {
        const ParameterMeaning& meaning = MeaningOf(id);
        const int32_t value = state.ParameterList[id - 1].value;
        parameters.push_back({{"id", id},
                              {"name", ParameterName(meaning, language)},
                              {"value", value},
                              {"text", ParameterValueText(meaning, value)},
                              {"unit", meaning.Unit},
                              {"writable", meaning.Writable}});
    }
    const JsonDocument document = {{"identity",
                                    {{"firmware", state.Identity.FirmwareVersion},
                                     {"barcode", state.Identity.BarcodeNo},
                                     {"address", state.Identity.DeviceAddress}}},
                                   {"parameters", std::move(parameters)}};
    return JsonText(document) + "\n";
}

} // namespace vx30::ctl

#include "tool/JsonText.h"

#include "views/PrintableText.h"

namespace vx30::tool {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";
constexpr const char* ReplacementCharacter = "\xEF\xBF\xBD";

// nlohmann-json refuses to write a string that is not well-formed UTF-8,
// and its own replacement takes a cut sequence as one character where the
// output has always had one U+FFFD a byte.
void MakeWellFormed(std::string& text) {
    size_t i = 0;
    while (i < text.size() && Utf8SequenceLength(text, i) != 0) {
        i += Utf8SequenceLength(text, i);
    }
    if (i == text.size()) {
        return;
    }
    std::string fixed(text, 0, i);
    while (i < text.size()) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            fixed += ReplacementCharacter;
            ++i;
        } else {
            fixed.append(text, i, length);
            i += length;
        }
    }
    text = std::move(fixed);
}

void MakeStringsWellFormed(JsonDocument& value) {
    if (value.is_string()) {
        MakeWellFormed(value.get_ref<std::string&>());
    } else if (value.is_structured()) {
        for (JsonDocument& item : value) {
            MakeStringsWellFormed(item);
        }
    }
}

void AppendUnicodeEscape(std::string& out, unsigned char code) {
    out += "\\u00";
    out += HexDigits[code >> 4];
    out += HexDigits[code & 0x0F];
}

// nlohmann-json escapes only the C0 controls. DEL and C1 are valid JSON
// either way, but escaped they cannot act on a terminal that shows the
// output. Outside its strings a dump holds nothing but ASCII, so every such
// character found is inside a string.
std::string EscapeDeleteAndC1(std::string dumped) {
    if (dumped.find_first_of("\x7f\xc2") == std::string::npos) {
        return dumped;
    }
    std::string out;
    out.reserve(dumped.size());
    for (size_t i = 0; i < dumped.size(); ++i) {
        const auto c = static_cast<unsigned char>(dumped[i]);
        if (c == 0x7F) {
            AppendUnicodeEscape(out, c);
        } else if (IsC1Control(dumped, i)) {
            AppendUnicodeEscape(out, static_cast<unsigned char>(dumped[++i]));
        } else {
            out += dumped[i];
        }
    }
    return out;
}

} // namespace

std::string JsonText(JsonDocument document) {
    MakeStringsWellFormed(document);
    return EscapeDeleteAndC1(document.dump());
}

JsonDocument JsonNumberAsWritten(const std::string& text) {
    JsonDocument number = JsonDocument::parse(text, nullptr, false);
    return number.is_number() ? number : JsonDocument();
}

} // namespace vx30::tool

#include "ctl/JsonText.h"

#include "views/PrintableText.h"

namespace vx30::ctl {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";
constexpr const char* ReplacementCharacter = "\xEF\xBF\xBD";

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\u00";
                    out += HexDigits[c >> 4];
                    out += HexDigits[c & 0x0F];
                } else {
                    out += static_cast<char>(c);
                }
                break;
            }
            ++i;
            continue;
        }
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            out += ReplacementCharacter;
            ++i;
        } else if (IsC1Control(text, i)) {
            // Valid JSON either way, but escaped it cannot act on a terminal
            // that shows the output.
            const auto code = static_cast<unsigned char>(text[i + 1]);
            out += "\\u00";
            out += HexDigits[code >> 4];
            out += HexDigits[code & 0x0F];
            i += length;
        } else {
            out.append(text.data() + i, length);
            i += length;
        }
    }
    out += '"';
}

} // namespace vx30::ctl

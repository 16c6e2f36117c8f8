#include "views/CsvFields.h"

namespace vx30 {

namespace {

bool StartsAsFormula(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

void AppendQuotedIfNeeded(std::string& out, std::string_view prefix, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += prefix;
        out += text;
        return;
    }
    out += '"';
    out += prefix;
    for (const char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

} // namespace

void AppendCsvField(std::string& out, std::string_view text) {
    AppendQuotedIfNeeded(out, {}, text);
}

void AppendCsvText(std::string& out, std::string_view text) {
    AppendQuotedIfNeeded(out, StartsAsFormula(text) ? "'" : "", text);
}

} // namespace vx30

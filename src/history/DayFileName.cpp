#include "history/DayFileName.h"

#include "platform/Folders.h"

#include <cstdio>

namespace vx30 {

namespace {

bool LeftOutOfName(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || !FileNameCanHold(c);
}

// The length of the well-formed UTF-8 sequence at text[at], 0 when there is
// none there.
size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    const size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                                                         : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::string DayText(const LocalDateTime& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.Year, date.Month, date.Day);
    return text;
}

std::string DayFileBarcode(std::string_view barcode) {
    std::string kept;
    kept.reserve(barcode.size());
    for (size_t at = 0; at < barcode.size();) {
        const auto c = static_cast<unsigned char>(barcode[at]);
        if (c < 0x80) {
            if (!LeftOutOfName(c)) {
                kept.push_back(static_cast<char>(c));
            }
            ++at;
            continue;
        }
        // C1 control characters (U+0080..U+009F, or a lone byte 0x80..0x9F
        // of a bar code that is not UTF-8) have no place in a file name:
        // file managers and terminals act on them.
        const size_t length = Utf8Length(barcode, at);
        if (length == 0) {
            if (c > 0x9F && !LeftOutOfName(c)) {
                kept.push_back(static_cast<char>(c));
            }
            ++at;
            continue;
        }
        const bool c1 = c == 0xC2 && static_cast<unsigned char>(barcode[at + 1]) <= 0x9F;
        if (!c1) {
            kept.append(barcode.substr(at, length));
        }
        at += length;
    }
    const size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = kept.find_last_not_of(' ');
    return kept.substr(first, last - first + 1);
}

std::string DayFileName(const LocalDateTime& date, std::string_view barcode) {
    return DayText(date) + "-" + DayFileBarcode(barcode) + ".rec";
}

std::string RecordFolderPath(const std::string& programFolder) {
    if (programFolder.empty()) {
        return "Record";
    }
    if (programFolder.back() == '/') {
        return programFolder + "Record";
    }
    return programFolder + "/Record";
}

std::string DayFilePath(const std::string& programFolder, const LocalDateTime& date,
                        std::string_view barcode) {
    return RecordFolderPath(programFolder) + "/" + DayFileName(date, barcode);
}

bool CreateRecordFolder(const std::string& programFolder) {
    return MakeFolders(RecordFolderPath(programFolder));
}

} // namespace vx30

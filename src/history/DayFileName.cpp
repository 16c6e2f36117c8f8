#include "history/DayFileName.h"

#include "platform/Folders.h"

#include <cstdio>

namespace vx30 {

namespace {

bool LeftOutOfName(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || !FileNameCanHold(c);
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
    for (const char c : barcode) {
        if (!LeftOutOfName(static_cast<unsigned char>(c))) {
            kept.push_back(c);
        }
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

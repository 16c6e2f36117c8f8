#pragma once

#include "platform/Clock.h"

#include <string>
#include <string_view>

namespace vx30 {

// The local date as yyyymmdd: 5 March 2012 gives "20120305".
std::string DayText(const LocalDateTime& date);

// The bar-code text as it goes into a file name: control characters, the
// path separators / and \ and the drive separator : left out, then leading
// and trailing blanks removed.
std::string DayFileBarcode(std::string_view barcode);

// DayText, "-", the cleaned bar code, ".rec". Never holds a path separator
// and never names "." or "..", so it always stays inside the Record folder.
std::string DayFileName(const LocalDateTime& date, std::string_view barcode);

// programFolder/Record: where the day files live.
std::string RecordFolderPath(const std::string& programFolder);

// RecordFolderPath / DayFileName.
std::string DayFilePath(const std::string& programFolder, const LocalDateTime& date,
                        std::string_view barcode);

// Creates the Record folder with any missing parents; true when it exists as
// a folder afterwards, else false with errno saying why (ENOTDIR when a file
// stands in its place).
bool CreateRecordFolder(const std::string& programFolder);

} // namespace vx30

#include "history/RecordFile.h"

#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <cstring>

namespace vx30 {

RecordFileLoad LoadRecordFile(const std::string& path, CurveRecord& record, std::string* reason) {
    std::memset(&record, 0, sizeof record);
    size_t length = 0;
    const FileReadResult read = ReadFileStart(path, &record, sizeof record, length);
    if (reason != nullptr) {
        *reason = read.Error;
    }
    if (read.Status == FileReadStatus::Missing) {
        return RecordFileLoad::Missing;
    }
    if (read.Status == FileReadStatus::Failed) {
        std::memset(&record, 0, sizeof record);
        return RecordFileLoad::Failed;
    }
    if (length == sizeof record) {
        return RecordFileLoad::Whole;
    }
    // Word channel 4 comes last in the file, so a second is whole exactly
    // when its value there was read. Without that, a cut file would show
    // made-up zeros as recorded values.
    size_t wholeSeconds = 0;
    if (length > LastWordChannelOffset) {
        wholeSeconds = (length - LastWordChannelOffset) / 2;
    }
    std::memset(record.Presence + wholeSeconds, 0, SecondsPerDay - wholeSeconds);
    return RecordFileLoad::Short;
}

bool SaveRecordFile(const std::string& path, const CurveRecord& record, std::string* error) {
    const FileReplaceResult replaced = ReplaceFile(path, &record, sizeof record);
    if (error != nullptr) {
        *error = replaced.Error;
    }
    return replaced.Ok;
}

} // namespace vx30

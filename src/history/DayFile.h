#pragma once

#include "history/RecordFile.h"
#include "history/RecorderFields.h"

#include <string>

namespace vx30 {

// Reads the file named by RecordFileName into the live record (emptied
// first; see LoadRecordFile, which also says what reason gets), through
// the recorder's Files when it has one.
RecordFileLoad LoadDayFile(RecorderFields& recorder, std::string* reason = nullptr);

// Writes the live record to RecordFileName, atomically (or hands it to the
// recorder's Files), and keeps the reason of a failure in SaveError. A failure leaves the previous
// file as it was; the next save writes the whole record again.
bool SaveDayFile(RecorderFields& recorder);

} // namespace vx30

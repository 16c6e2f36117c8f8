#pragma once

#include "history/CurveRecord.h"

#include <string>

namespace vx30 {

enum class RecordFileLoad {
    Whole,   // the file held a whole record (a longer file: its first 1,123,200 bytes)
    Short,   // the file was shorter: the seconds it holds whole, the rest empty
    Missing, // no such file: the record is empty
    Failed,  // the file could not be opened or read: the record is empty
};

// Reads a day file into record. The record is emptied first, so nothing of
// what it held before survives; of a short file, a second counts as recorded
// only when the file holds all nine of its values. Failed leaves errno saying
// why.
RecordFileLoad LoadRecordFile(const std::string& path, CurveRecord& record);

// Writes the whole record to path, atomically: a temporary file beside it
// (path + ".tmp") is written, flushed to the disk and renamed over path. A
// failure leaves whatever path held untouched, removes the temporary file
// and gives false with errno saying why.
bool SaveRecordFile(const std::string& path, const CurveRecord& record);

} // namespace vx30

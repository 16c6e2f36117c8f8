#pragma once

#include "history/CurveRecord.h"

#include <string>

namespace vx30 {

enum class RecordFileLoad {
    Whole,   // the file held a whole record (a longer file: its first 1,123,200 bytes)
    Short,   // the file was shorter: the seconds it holds whole, the rest empty
    Missing, // no such file: the record is empty
    Failed,  // something is there but cannot be read (not a regular file, no
             // permission, an I/O error): the record is empty
};

// Reads a day file into record. The record is emptied first, so nothing of
// what it held before survives; of a short file, a second counts as recorded
// only when the file holds all nine of its values. Only a regular file is
// read, and no more of it than a record holds, so a FIFO or a device in the
// file's place neither blocks nor passes for a day. reason, when given, says
// why the file was not read (empty when it was).
RecordFileLoad LoadRecordFile(const std::string& path, CurveRecord& record,
                              std::string* reason = nullptr);

// Writes the whole record to path with ReplaceFile (FileReplace.h):
// atomically, only over a regular file or a new one, through a symbolic link
// to its file. A failure leaves whatever path held untouched and removes the
// temporary file; error, when given, says why.
bool SaveRecordFile(const std::string& path, const CurveRecord& record,
                    std::string* error = nullptr);

} // namespace vx30

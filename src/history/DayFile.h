#pragma once

#include "history/RecordFile.h"
#include "history/RecorderFields.h"

namespace vx30 {

// Reads the file named by RecordFileName into the live record (emptied
// first; see LoadRecordFile).
RecordFileLoad LoadDayFile(RecorderFields& recorder);

// Writes the live record to RecordFileName, atomically, and keeps the
// outcome's errno in SaveErrorNumber. A failure leaves the previous file as
// it was; the next save writes the whole record again.
bool SaveDayFile(RecorderFields& recorder);

} // namespace vx30

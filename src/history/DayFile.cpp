#include "history/DayFile.h"

namespace vx30 {

RecordFileLoad LoadDayFile(RecorderFields& recorder) {
    return LoadRecordFile(recorder.RecordFileName, *recorder.LiveRecord);
}

bool SaveDayFile(const RecorderFields& recorder) {
    return SaveRecordFile(recorder.RecordFileName, *recorder.LiveRecord);
}

} // namespace vx30

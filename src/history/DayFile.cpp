#include "history/DayFile.h"

namespace vx30 {

RecordFileLoad LoadDayFile(RecorderFields& recorder, std::string* reason) {
    return LoadRecordFile(recorder.RecordFileName, *recorder.LiveRecord, reason);
}

bool SaveDayFile(RecorderFields& recorder) {
    return SaveRecordFile(recorder.RecordFileName, *recorder.LiveRecord, &recorder.SaveError);
}

} // namespace vx30

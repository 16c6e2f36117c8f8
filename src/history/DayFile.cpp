#include "history/DayFile.h"

#include <cerrno>

namespace vx30 {

RecordFileLoad LoadDayFile(RecorderFields& recorder) {
    return LoadRecordFile(recorder.RecordFileName, *recorder.LiveRecord);
}

bool SaveDayFile(RecorderFields& recorder) {
    const bool saved = SaveRecordFile(recorder.RecordFileName, *recorder.LiveRecord);
    recorder.SaveErrorNumber = saved ? 0 : errno;
    return saved;
}

} // namespace vx30

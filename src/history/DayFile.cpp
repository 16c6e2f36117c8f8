#include "history/DayFile.h"

namespace vx30 {

RecordFileLoad LoadDayFile(RecorderFields& recorder, std::string* reason) {
    if (recorder.Files != nullptr) {
        return recorder.Files->Load(recorder.RecordFileName, *recorder.LiveRecord, reason);
    }
    return LoadRecordFile(recorder.RecordFileName, *recorder.LiveRecord, reason);
}

bool SaveDayFile(RecorderFields& recorder) {
    if (recorder.Files != nullptr) {
        return recorder.Files->Save(recorder.RecordFileName, *recorder.LiveRecord,
                                    &recorder.SaveError);
    }
    return SaveRecordFile(recorder.RecordFileName, *recorder.LiveRecord, &recorder.SaveError);
}

} // namespace vx30

#pragma once

#include "history/CurveRecord.h"
#include "history/CurveViewState.h"
#include "history/DayFileStore.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vx30 {

// The recorder's state, the curve view's state and the two day records. The
// records are 1.1 MB each, so they live on the heap and a ProgramState stays
// cheap to make in tests; the viewed one is made only when a file is first
// viewed, as only the desktop program's curve page views files, and a
// gateway of many sessions would otherwise carry one unused per session.
struct RecorderFields {
    bool RecordArmed = false;
    // The link is up but the day file RecordFileName names is there and
    // cannot be read, so recording is not armed onto it (its first save would
    // put this connection's samples alone in its place); the record timer
    // tries the next day's file.
    bool DayFileUnreadable = false;
    std::string RecordFileName;
    // Why the last day-file save failed, empty after one that worked: what
    // a front end tells the user besides "cannot save".
    std::string SaveError;
    int32_t LastRecordSecond = 0;
    int16_t LastRecordDay = 0;
    // Where in each ten minutes of the day the periodic save falls, 0..599 s
    // after the block begins. Sessions that run side by side take different
    // offsets so that their saves do not all fall into the same tick.
    int32_t SaveOffsetSeconds = 0;
    // Not owned; null: day files are read and written at once, here.
    DayFileStore* Files = nullptr;
    bool ViewingFile = false;
    CurveViewState CurveView;
    std::unique_ptr<CurveRecord> LiveRecord = std::make_unique<CurveRecord>();
    std::unique_ptr<CurveRecord> ViewedRecord; // null until a file is viewed
};

// The record the curve page draws: the loaded file while one is viewed
// (ViewingFile is set only once ViewedRecord holds a file).
inline const CurveRecord& RecordInUse(const RecorderFields& recorder) {
    return recorder.ViewingFile ? *recorder.ViewedRecord : *recorder.LiveRecord;
}

} // namespace vx30

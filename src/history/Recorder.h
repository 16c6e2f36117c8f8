#pragma once

#include "history/CurveViewState.h"
#include "history/RecordFile.h"
#include "history/RecorderFields.h"
#include "platform/Clock.h"
#include "protocol/LiveTables.h"

#include <string>

namespace vx30 {

// Outcome of a save the recorder attempted.
enum class DaySave { NotAttempted, Saved, Failed };

struct ArmResult {
    DaySave PreviousSave = DaySave::NotAttempted; // recording was armed already
    RecordFileLoad Load = RecordFileLoad::Missing;
    std::string LoadError; // why the day file could not be read, when Load is Failed
    bool Reloaded = false; // the live record now holds what the day file holds
    CurveRedraw Redraw;
};

// Starts recording into today's day file of the controller with this bar
// code: the file is loaded into the live record, the curve page goes back to
// live at the current minute. When recording was armed already, the live
// record is saved to its file first, so no sample is lost by the reload; if
// that save fails and the file name is the same, the live record is kept as
// it is instead of being replaced by the older file.
//
// A day file that is there but cannot be read (Load Failed) is never
// recorded onto nor replaced: RecordArmed stays clear and DayFileUnreadable
// is set, the live record is empty, and the record timer tries again with
// the next day's file.
ArmResult ArmRecording(RecorderFields& recorder, const std::string& barcode, const Clock& clock,
                       const std::string& programFolder);

// Ends recording, saving the live record first when recording was armed.
DaySave DisarmRecording(RecorderFields& recorder);

struct RecordTickResult {
    bool Sampled = false;
    bool DayChanged = false;
    DaySave Save = DaySave::NotAttempted;
    RecordFileLoad Load = RecordFileLoad::Missing; // of the new day's file, on a day change
    std::string LoadError; // why that file could not be read, when Load is Failed
    CurveRedraw Redraw;
};

// The record timer (every 500 ms): while the link timer runs and recording is
// armed, one sample per second of the clock, a save each time a ten-minute
// block of the day begins, and on a new day a save under the old name and a
// fresh record under the new one. A new day's file that cannot be read is
// not recorded onto (as in ArmRecording); while DayFileUnreadable is set,
// each new day's file is tried until one can be recorded onto.
RecordTickResult RecordTimerTick(RecorderFields& recorder, const LiveTables& tables,
                                 bool linkTimerRunning, const std::string& barcode,
                                 const Clock& clock, const std::string& programFolder);

} // namespace vx30

#include "history/Recorder.h"

#include "history/CurveView.h"
#include "history/DayFile.h"
#include "history/DayFileName.h"
#include "history/RecordSample.h"
#include "history/TimeOfDay.h"

namespace vx30 {

namespace {

constexpr int32_t SaveInterval = 600; // seconds

// The ten-minute block of the day a second falls in, the blocks moved on by
// offset seconds (taken modulo 600); the seconds before the first moved
// boundary count as the block before it.
int32_t SaveBlock(int32_t second, int32_t offset) {
    const int32_t shift = ((offset % SaveInterval) + SaveInterval) % SaveInterval;
    return (second + SaveInterval - shift) / SaveInterval;
}

DaySave Save(RecorderFields& recorder) {
    return SaveDayFile(recorder) ? DaySave::Saved : DaySave::Failed;
}

} // namespace

ArmResult ArmRecording(RecorderFields& state, const std::string& barcode, const Clock& clock,
                       const std::string& programFolder) {
    ArmResult result;
    const LocalDateTime now = clock.Now();
    const std::string fileName = DayFilePath(programFolder, now, barcode);
    if (state.RecordArmed) {
        result.PreviousSave = Save(state);
    }
    const bool keepLiveRecord =
        result.PreviousSave == DaySave::Failed && fileName == state.RecordFileName;
    state.RecordFileName = fileName;
    if (!keepLiveRecord) {
        result.Load = LoadDayFile(state, &result.LoadError);
        result.Reloaded = true;
    }
    if (result.Load != RecordFileLoad::Failed) {
        result.LoadError.clear();
    }
    state.RecordArmed = result.Load != RecordFileLoad::Failed;
    state.DayFileUnreadable = !state.RecordArmed;
    ResetViewToLive(state);
    state.LastRecordSecond = SecondOfDay(now);
    state.LastRecordDay = static_cast<int16_t>(now.Day);
    state.CurveView.ScrollPosition = MinuteOfDay(now);
    result.Redraw = FitWindow(state.CurveView);
    return result;
}

DaySave DisarmRecording(RecorderFields& recorder) {
    DaySave save = DaySave::NotAttempted;
    if (recorder.RecordArmed) {
        save = Save(recorder);
    }
    recorder.RecordArmed = false;
    recorder.DayFileUnreadable = false;
    return save;
}

RecordTickResult RecordTimerTick(RecorderFields& state, const LiveTables& tables,
                                 bool linkTimerRunning, const std::string& barcode,
                                 const Clock& clock, const std::string& programFolder) {
    RecordTickResult result;
    if (!linkTimerRunning || !(state.RecordArmed || state.DayFileUnreadable)) {
        return result;
    }
    const LocalDateTime now = clock.Now();
    const int32_t second = SecondOfDay(now);
    if (second == state.LastRecordSecond) {
        return result;
    }
    const int16_t day = static_cast<int16_t>(now.Day);
    if (second != 0 && day == state.LastRecordDay) {
        if (state.RecordArmed) {
            result.Sampled = RecordSample(*state.LiveRecord, tables, second);
            if (result.Sampled) {
                result.Redraw = LiveFollow(state, second, now);
            }
            // A new ten-minute block rather than the exact second, so a tick
            // that misses 12:10:00 still saves at 12:10:01.
            if (SaveBlock(second, state.SaveOffsetSeconds) !=
                SaveBlock(state.LastRecordSecond, state.SaveOffsetSeconds)) {
                result.Save = Save(state);
            }
        }
    } else {
        result.DayChanged = true;
        if (state.RecordArmed) {
            result.Save = Save(state);
        }
        state.RecordFileName = DayFilePath(programFolder, now, barcode);
        result.Load = LoadDayFile(state, &result.LoadError);
        state.RecordArmed = result.Load != RecordFileLoad::Failed;
        state.DayFileUnreadable = !state.RecordArmed;
        if (state.RecordArmed) {
            result.LoadError.clear();
            result.Sampled = RecordSample(*state.LiveRecord, tables, second);
        }
        result.Redraw = FollowCurrentMinute(state, now);
        state.LastRecordDay = day;
    }
    state.LastRecordSecond = second;
    return result;
}

} // namespace vx30

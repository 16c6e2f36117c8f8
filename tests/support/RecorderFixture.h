#pragma once

// What the recorder's tests share: a controller "AB12" with its link timer
// running, a manual clock and a temporary program folder, and the times,
// slots and files they look at.

#include "history/DayFileName.h"
#include "history/RecordFile.h"
#include "history/Recorder.h"
#include "platform/Clock.h"
#include "session/ProgramState.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vx30 {

inline LocalDateTime At(int day, int hour, int minute, int second) {
    LocalDateTime t;
    t.Year = 2012;
    t.Month = 3;
    t.Day = day;
    t.Hour = hour;
    t.Minute = minute;
    t.Second = second;
    return t;
}

inline int32_t Slot(int hour, int minute, int second) {
    return hour * 3600 + minute * 60 + second;
}

class RecorderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateRecordFolder(temp.Path()));
        state.Identity.BarcodeNo = "AB12";
        state.LinkTimerRunning = true;
        state.J1939WordItems[15].value = 8000; // engine speed
    }

    ArmResult ArmAt(const LocalDateTime& t) {
        clock.SetNow(t);
        return ArmRecording(state, state.Identity.BarcodeNo, clock, temp.Path());
    }

    RecordTickResult TickAt(const LocalDateTime& t) {
        clock.SetNow(t);
        return RecordTimerTick(state, state, state.LinkTimerRunning, state.Identity.BarcodeNo,
                               clock, temp.Path());
    }

    std::string DayFile(int day) const {
        return DayFilePath(temp.Path(), At(day, 0, 0, 0), "AB12");
    }

    // What the day file holds, loaded on its own.
    std::unique_ptr<CurveRecord> FileRecord(int day) const {
        auto record = std::make_unique<CurveRecord>();
        LoadRecordFile(DayFile(day), *record);
        return record;
    }

    // What the Record folder holds: the day files and no temporary file.
    std::vector<std::string> RecordFolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.Path() + "/Record")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    support::TempFolder temp;
    ManualClock clock;
    ProgramState state;
};

} // namespace vx30

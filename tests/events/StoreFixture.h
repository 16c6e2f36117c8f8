#pragma once

// Small helpers of the event store's tests: a store in a temporary folder,
// events of every kind, and what a store holds.

#include "support/TempFolder.h"

#include "events/EventFields.h"
#include "events/EventStore.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace vx30::eventstest {

constexpr int64_t Day = 86400000;
// 2026-12-16 00:00 UTC.
constexpr int64_t Base = 1797379200000;

inline EventTime At(int64_t utcMs, int32_t offset = 60) {
    return {utcMs, offset};
}

inline TroubleCodeFields CodeFields(uint32_t spn, uint8_t fmi, uint8_t occurrences) {
    TroubleCodeFields code;
    code.Spn = spn;
    code.Fmi = fmi;
    code.Occurrences = occurrences;
    code.LampStatus = 0x14;
    code.EngineHoursRaw = 1234;
    return code;
}

// A program note whose text tells events apart.
inline Event Note(const std::string& text, int64_t utcMs = Base) {
    return ProgramEvent(EventKind::ProgramStart, At(utcMs), text);
}

// Everything the store holds, oldest first.
inline std::vector<Event> AllEvents(EventStore& store) {
    EventQuery query;
    query.NewestFirst = false;
    std::vector<Event> events;
    const StoreStatus status = store.Query(query, events);
    EXPECT_TRUE(status.Ok) << status.Error;
    return events;
}

inline std::vector<std::string> Texts(const std::vector<Event>& events) {
    std::vector<std::string> texts;
    for (const Event& event : events) {
        texts.push_back(event.Text);
    }
    return texts;
}

inline bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

inline off_t SizeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

} // namespace vx30::eventstest

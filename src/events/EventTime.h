#pragma once

#include <cstdint>
#include <string>

namespace vx30 {

// When an event happened: the instant in UTC and the local clock's offset
// from UTC at that instant, so that a log read in another time zone, or
// after a change to summer time, still shows the time the user saw.
struct EventTime {
    int64_t UtcMilliseconds = 0; // since 1970-01-01 00:00 UTC
    int32_t OffsetMinutes = 0;   // local time minus UTC
};

// The system's wall clock now, with the local offset.
EventTime CurrentEventTime();

// The local offset in effect at utcMilliseconds, as the system's time zone
// rules have it.
int32_t LocalOffsetMinutes(int64_t utcMilliseconds);

// ISO 8601 in the local time of the event, with its offset:
// "2026-12-16T19:30:12.345+01:00" ("Z" for offset 0 is not used, so that
// every text has the same shape).
std::string EventTimeText(const EventTime& time);

// Milliseconds since 1970 of a UTC calendar time (proleptic Gregorian).
int64_t UtcMillisecondsOf(int year, int month, int day, int hour, int minute, int second);

} // namespace vx30

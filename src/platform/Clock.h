#pragma once

#include <cstdint>

namespace vx30 {

// Local calendar time as the PC shows it.
struct LocalDateTime {
    int Year = 2000;
    int Month = 1; // 1..12
    int Day = 1;   // 1..31
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// Time as the program sees it. The millisecond counter is only ever used for
// differences; tests drive both readings by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int32_t Milliseconds() const = 0;
    virtual LocalDateTime Now() const = 0;
};

// The real clock: steady_clock since construction, localtime_r (Windows:
// localtime_s) for the date.
class SystemClock final : public Clock {
public:
    SystemClock();
    int32_t Milliseconds() const override;
    LocalDateTime Now() const override;

private:
    int64_t startNanoseconds_;
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
public:
    int32_t Milliseconds() const override { return milliseconds_; }
    LocalDateTime Now() const override { return now_; }
    // Wraps like the real 32-bit counter instead of overflowing.
    void Advance(int32_t ms) {
        milliseconds_ =
            static_cast<int32_t>(static_cast<uint32_t>(milliseconds_) + static_cast<uint32_t>(ms));
    }
    void SetMilliseconds(int32_t ms) { milliseconds_ = ms; }
    void SetNow(const LocalDateTime& now) { now_ = now; }

private:
    int32_t milliseconds_ = 0;
    LocalDateTime now_;
};

} // namespace vx30

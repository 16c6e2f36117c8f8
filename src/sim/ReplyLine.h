#pragma once

#include <cstdint>

namespace vx30::sim {

// The controller's transmit line: replies leave one after the other at the
// line's byte rate (3840 bytes/s at 38400 baud, ten bits a byte), each no
// earlier than the moment it is ready. Times are in microseconds on any
// steady clock. A rate of 0 sends everything the moment it is ready.
class ReplyLine {
public:
    static constexpr int32_t Capacity = 16384; // bytes waiting to go out
    static constexpr int32_t MaxSegments = 64; // replies waiting to go out

    explicit ReplyLine(int32_t bytesPerSecond = 3840) : bytesPerSecond_(bytesPerSecond) {}

    // Queues n bytes to start at readyAt; false (and nothing queued) when the
    // line has no room, as when nobody reads a real line.
    bool Queue(const uint8_t* bytes, int32_t n, int64_t readyAtMicros);

    // Moves up to max bytes whose time has come by now into out.
    int32_t Take(uint8_t* out, int32_t max, int64_t nowMicros);

    // Bytes whose time has come by now.
    int32_t DueCount(int64_t nowMicros) const;

    // When the next byte is due; INT64_MAX when nothing waits.
    int64_t NextDueMicros() const;

    int32_t Pending() const { return size_; }
    uint32_t Overruns() const { return overruns_; }
    int32_t BytesPerSecond() const { return bytesPerSecond_; }

    void Clear();

private:
    struct Segment {
        int64_t startMicros; // first bit on the line
        int32_t length;
        int32_t sent;
    };

    // Time by which byte index (0-based) of a segment has fully arrived.
    int64_t DueAt(const Segment& segment, int32_t index) const;

    int32_t bytesPerSecond_;
    uint8_t bytes_[Capacity] = {};
    int32_t head_ = 0;
    int32_t size_ = 0;
    Segment segments_[MaxSegments] = {};
    int32_t firstSegment_ = 0;
    int32_t segmentCount_ = 0;
    int64_t lineFreeMicros_ = 0;
    uint32_t overruns_ = 0;
};

} // namespace vx30::sim

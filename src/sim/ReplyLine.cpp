#include "sim/ReplyLine.h"

#include <limits>

namespace vx30::sim {

int64_t ReplyLine::DueAt(const Segment& segment, int32_t index) const {
    if (bytesPerSecond_ <= 0) {
        return segment.startMicros;
    }
    const int64_t bits = static_cast<int64_t>(index + 1) * 1000000;
    return segment.startMicros + (bits + bytesPerSecond_ - 1) / bytesPerSecond_;
}

bool ReplyLine::Queue(const uint8_t* bytes, int32_t n, int64_t readyAtMicros) {
    if (n <= 0) {
        return true;
    }
    if (n > Capacity - size_ || segmentCount_ == MaxSegments) {
        ++overruns_;
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        bytes_[(head_ + size_ + i) % Capacity] = bytes[i];
    }
    size_ += n;
    const int64_t start = readyAtMicros > lineFreeMicros_ ? readyAtMicros : lineFreeMicros_;
    segments_[(firstSegment_ + segmentCount_) % MaxSegments] = {start, n, 0};
    ++segmentCount_;
    if (bytesPerSecond_ > 0) {
        const int64_t bits = static_cast<int64_t>(n) * 1000000;
        lineFreeMicros_ = start + (bits + bytesPerSecond_ - 1) / bytesPerSecond_;
    } else {
        lineFreeMicros_ = start;
    }
    return true;
}

int32_t ReplyLine::DueCount(int64_t nowMicros) const {
    int32_t due = 0;
    for (int32_t s = 0; s < segmentCount_; ++s) {
        const Segment& segment = segments_[(firstSegment_ + s) % MaxSegments];
        int32_t ready = 0;
        if (nowMicros >= segment.startMicros) {
            if (bytesPerSecond_ <= 0) {
                ready = segment.length;
            } else {
                const int64_t elapsed = nowMicros - segment.startMicros;
                const int64_t arrived = elapsed * bytesPerSecond_ / 1000000;
                ready = arrived >= segment.length ? segment.length : static_cast<int32_t>(arrived);
            }
        }
        due += ready - segment.sent;
        if (ready < segment.length) {
            break; // later replies start after this one ends
        }
    }
    return due;
}

int32_t ReplyLine::Take(uint8_t* out, int32_t max, int64_t nowMicros) {
    int32_t due = DueCount(nowMicros);
    if (due > max) {
        due = max;
    }
    for (int32_t i = 0; i < due; ++i) {
        out[i] = bytes_[head_];
        head_ = (head_ + 1) % Capacity;
        --size_;
        Segment& segment = segments_[firstSegment_];
        if (++segment.sent == segment.length) {
            firstSegment_ = (firstSegment_ + 1) % MaxSegments;
            --segmentCount_;
        }
    }
    return due;
}

int64_t ReplyLine::NextDueMicros() const {
    if (segmentCount_ == 0) {
        return std::numeric_limits<int64_t>::max();
    }
    const Segment& segment = segments_[firstSegment_];
    return DueAt(segment, segment.sent);
}

void ReplyLine::Clear() {
    head_ = 0;
    size_ = 0;
    firstSegment_ = 0;
    segmentCount_ = 0;
}

} // namespace vx30::sim

#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace vx30::ctl {

// The picture transfer's progress on stderr, redrawn in place:
// "blocks 57/160  35%  4.2 s". Shown only when the stream is a terminal, so
// logs and pipes stay clean.
class ProgressLine {
public:
    explicit ProgressLine(std::FILE* stream);
    void Show(int32_t blocks);
    // Ends the line (once something was shown).
    void Finish();

private:
    std::FILE* stream_;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
};

} // namespace vx30::ctl

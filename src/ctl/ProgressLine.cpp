#include "ctl/ProgressLine.h"

#include "platform/Console.h"
#include "protocol/ProtocolConstants.h"

namespace vx30::ctl {

ProgressLine::ProgressLine(std::FILE* stream)
    : stream_(stream), enabled_(IsTerminal(stream)), start_(std::chrono::steady_clock::now()) {}

void ProgressLine::Show(int32_t blocks) {
    if (!enabled_) {
        return;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::fprintf(stream_, "\rblocks %d/%d  %3d%%  %.1f s ", blocks, PictureBlockCount,
                 blocks * 100 / PictureBlockCount, seconds);
    std::fflush(stream_);
    shown_ = true;
}

void ProgressLine::Finish() {
    if (shown_) {
        std::fputc('\n', stream_);
        std::fflush(stream_);
        shown_ = false;
    }
}

} // namespace vx30::ctl

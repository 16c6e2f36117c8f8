// link_transfer: picture transfers through the link supervisor against a
// controller on a real line (vx30-sim on a pseudo-terminal, or a VX-30),
// driven like the program drives it: one tick every 10 ms on the real clock.
//
// Prints the poll cycle period, then for an upload and a download of the
// same picture: the seconds taken, every byte that crossed the line during
// the transfer (both ways, polls included), the time those bytes need at
// 3840 bytes/s, the ratio, and how the time splits between waiting for
// answers and waiting for the next tick to send. A pseudo-terminal delivers
// the program's requests at once; only vx30-sim's replies keep the line's
// pace, so there the ratio comes out below what a real line gives.
//
//   link_transfer --port PATH [--poll-seconds N]

#include "link/LinkStates.h"
#include "platform/SerialPort.h"
#include "session/LinkSession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vx30;
using SteadyClock = std::chrono::steady_clock;

constexpr double LineBytesPerSecond = 3840.0; // 38400 baud, 10 bits a byte

// Counts what crosses the line.
class CountingDevice final : public SerialDevice {
public:
    explicit CountingDevice(SerialDevice& inner) : inner_(inner) {}
    bool IsOpen() const override { return inner_.IsOpen(); }
    bool QueueStatus(SerialQueueStatus& status) override { return inner_.QueueStatus(status); }
    bool Write(const uint8_t* bytes, int32_t n) override {
        const bool ok = inner_.Write(bytes, n);
        if (ok) {
            Written += n;
        }
        return ok;
    }
    bool Read(uint8_t* buffer, int32_t n, int32_t& received) override {
        const bool ok = inner_.Read(buffer, n, received);
        Read_ += received;
        return ok;
    }
    bool PurgeInput() override { return inner_.PurgeInput(); }
    void Close() override { inner_.Close(); }

    int64_t Written = 0;
    int64_t Read_ = 0;

private:
    SerialDevice& inner_;
};

struct Driver {
    SystemClock clock;
    SerialPort port;
    std::unique_ptr<CountingDevice> line;
    std::unique_ptr<LinkSession> session;
    ProgramState* state = nullptr;

    // Exchanges of the current measurement: when each request went out
    // and when its answer was taken.
    std::vector<int64_t> sends;
    std::vector<int64_t> accepts;
    SteadyClock::time_point origin = SteadyClock::now();

    int64_t Micros() const {
        return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - origin)
            .count();
    }

    bool Open(const std::string& path) {
        SerialSettingTexts texts;
        texts.PortName = path;
        if (!port.Open(texts)) {
            std::fprintf(stderr, "link_transfer: %s\n", SerialErrorText(port.LastError()).c_str());
            return false;
        }
        line = std::make_unique<CountingDevice>(port);
        session = std::make_unique<LinkSession>(
            SessionSetup{"/nonexistent/vx30-bench", &clock, line.get(), std::nullopt});
        state = &session->State();
        return true;
    }

    // One tick every 10 ms until done() or the limit.
    bool RunUntil(const std::function<bool()>& done, double limitSeconds) {
        const auto start = SteadyClock::now();
        auto next = start;
        while (!done()) {
            if (SteadyClock::now() - start > std::chrono::duration<double>(limitSeconds)) {
                return false;
            }
            const bool awaiting = state->AwaitingReply;
            const LinkTickResult tick = session->TickLink();
            if (tick.Sent) {
                sends.push_back(Micros());
            }
            if (awaiting && !state->AwaitingReply && tick.RepliesDispatched > 0) {
                accepts.push_back(Micros());
            }
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
        return true;
    }
};

bool MeasurePolling(Driver& driver, double seconds) {
    std::vector<int32_t> starts;
    driver.RunUntil(
        [&] {
            if (starts.empty() || starts.back() != driver.state->CycleStartTime) {
                starts.push_back(driver.state->CycleStartTime);
            }
            return false;
        },
        seconds);
    if (starts.size() < 3) {
        std::printf("poll cycle: too few cycles\n");
        return false;
    }
    // The first entry is the cycle that was running when measuring began.
    double sum = 0;
    int32_t least = INT32_MAX;
    int32_t most = 0;
    for (size_t i = 2; i < starts.size(); ++i) {
        const int32_t period = starts[i] - starts[i - 1];
        sum += period;
        least = period < least ? period : least;
        most = period > most ? period : most;
    }
    std::printf("poll cycle: %zu cycles, mean %.1f ms, min %d ms, max %d ms\n", starts.size() - 2,
                sum / static_cast<double>(starts.size() - 2), least, most);
    return true;
}

bool MeasureTransfer(Driver& driver, const char* name, bool upload) {
    ProgramState& state = *driver.state;
    driver.sends.clear();
    driver.accepts.clear();
    const int64_t written = driver.line->Written;
    const int64_t read = driver.line->Read_;
    const auto start = SteadyClock::now();
    const bool started =
        upload ? driver.session->StartPictureUpload() : driver.session->StartPictureDownload();
    if (!started) {
        std::printf("%s: could not start\n", name);
        return false;
    }
    const bool done = driver.RunUntil([&] { return state.PictureAction == Picture::None; }, 120.0);
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
    if (!done || state.PictureState != LampColour::Lime) {
        std::printf("%s: failed after %.2f s\n", name, seconds);
        return false;
    }
    const int64_t out = driver.line->Written - written;
    const int64_t in = driver.line->Read_ - read;
    const int64_t bytes = out + in;
    const double wire = static_cast<double>(bytes) / LineBytesPerSecond;

    // Time from each request to the tick that took its answer, and from
    // there to the next request.
    double waiting = 0;
    double gaps = 0;
    size_t a = 0;
    for (size_t s = 0; s < driver.sends.size(); ++s) {
        while (a < driver.accepts.size() && driver.accepts[a] < driver.sends[s]) {
            ++a;
        }
        if (a < driver.accepts.size()) {
            waiting += (driver.accepts[a] - driver.sends[s]) / 1e6;
            if (s + 1 < driver.sends.size() && driver.sends[s + 1] > driver.accepts[a]) {
                gaps += (driver.sends[s + 1] - driver.accepts[a]) / 1e6;
            }
        }
    }
    std::printf("%s: %.2f s, %lld bytes on the line in %zu requests, wire time %.2f s, "
                "ratio %.2f\n",
                name, seconds, static_cast<long long>(bytes), driver.sends.size(), wire,
                seconds / wire);
    std::printf("  %lld bytes out (%.2f s at line speed), %lld bytes in (%.2f s)\n",
                static_cast<long long>(out), static_cast<double>(out) / LineBytesPerSecond,
                static_cast<long long>(in), static_cast<double>(in) / LineBytesPerSecond);
    std::printf("  request sent to answer taken: %.2f s; answer taken to next request: %.2f s; "
                "other %.2f s\n",
                waiting, gaps, seconds - waiting - gaps);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string path;
    double pollSeconds = 3.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            path = argv[++i];
        } else if (std::strcmp(argv[i], "--poll-seconds") == 0 && i + 1 < argc) {
            pollSeconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: link_transfer --port PATH [--poll-seconds N]\n");
            return 2;
        }
    }
    if (path.empty()) {
        std::fprintf(stderr, "usage: link_transfer --port PATH [--poll-seconds N]\n");
        return 2;
    }

    Driver driver;
    if (!driver.Open(path)) {
        return 1;
    }
    driver.session->Connect();
    if (!driver.RunUntil([&] { return driver.state->CommunicationState == LinkState::Polling; },
                         10.0)) {
        std::fprintf(stderr, "link_transfer: no polling after 10 s (state %d)\n",
                     StepNumber(driver.state->CommunicationState));
        return 1;
    }
    if (!MeasurePolling(driver, pollSeconds)) {
        return 1;
    }

    uint32_t pattern = 12345;
    uint8_t picture[CoverPictureSize];
    for (uint8_t& byte : picture) {
        pattern = pattern * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(pattern >> 16);
    }
    std::memcpy(driver.state->CoverPicture, picture, CoverPictureSize);
    driver.state->PictureLoaded = true;
    if (!MeasureTransfer(driver, "upload", true) || !MeasureTransfer(driver, "download", false)) {
        return 1;
    }
    const bool same = std::memcmp(picture, driver.state->CoverPicture, CoverPictureSize) == 0;
    std::printf("round trip: %s\n", same ? "identical" : "DIFFERENT");
    return same ? 0 : 1;
}

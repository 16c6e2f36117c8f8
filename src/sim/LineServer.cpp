#include "sim/LineServer.h"

#include "sim/LineSink.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <poll.h>
#include <unistd.h>

namespace vx30::sim {

namespace {

int64_t SteadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Nobody reading the other end leaves a full buffer; a real line would
// lose the bytes all the same, so they are dropped instead of waited for.
void WriteOut(int descriptor, const uint8_t* bytes, int32_t n) {
    int32_t written = 0;
    while (written < n) {
        const ssize_t result =
            ::write(descriptor, bytes + written, static_cast<size_t>(n - written));
        if (result > 0) {
            written += static_cast<int32_t>(result);
        } else if (result < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

} // namespace

bool ServeLine(int descriptor, ControllerModel& model, const LineServerOptions& options,
               const volatile std::sig_atomic_t& stop, const sigset_t* waitMask,
               std::string& error) {
    ReplyLine line(options.BytesPerSecond);
    QueueToLine sink(line, model, options.Verbose);
    const int64_t startMicros = SteadyMicros();
    uint8_t buffer[4096];

    while (stop == 0) {
        int64_t now = SteadyMicros();
        const int64_t due = line.NextDueMicros();
        timespec wait{};
        timespec* timeout = nullptr;
        if (due != std::numeric_limits<int64_t>::max()) {
            // Whole milliseconds: bytes leave in small bursts rather than one
            // wake-up per byte, a millisecond late at most.
            const int64_t left = due > now + 1000 ? due - now : 1000;
            wait.tv_sec = static_cast<time_t>(left / 1000000);
            wait.tv_nsec = static_cast<long>((left % 1000000) * 1000);
            timeout = &wait;
        }
        // A descriptor of -1 is passed over by ppoll.
        pollfd watch[3] = {{descriptor, POLLIN, 0},
                           {options.ControlDescriptor, POLLIN, 0},
                           {options.ListenDescriptor, POLLIN, 0}};
        const int ready = ppoll(watch, 3, timeout, waitMask);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = std::string("poll: ") + std::strerror(errno);
            return false;
        }
        now = SteadyMicros();
        if ((watch[1].revents & POLLIN) != 0 && options.ControlReady) {
            options.ControlReady();
        }
        if ((watch[2].revents & POLLIN) != 0 && options.ListenReady) {
            options.ListenReady();
        }
        if (ready > 0 && (watch[0].revents & POLLIN) != 0) {
            const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                error = got == 0 ? std::string("the line was closed")
                                 : std::string("read: ") + std::strerror(errno);
                return false;
            }
            if (got > 0) {
                if (options.Verbose) {
                    LogBytes("<-", buffer, static_cast<int32_t>(got));
                }
                sink.receivedMicros = now;
                model.Receive(buffer, static_cast<int32_t>(got), (now - startMicros) / 1000, sink);
            }
        } else if (ready > 0 && (watch[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            error = "the device hung up";
            return false;
        }
        for (;;) {
            const int32_t n = line.Take(buffer, static_cast<int32_t>(sizeof buffer), now);
            if (n == 0) {
                break;
            }
            WriteOut(descriptor, buffer, n);
        }
    }
    return true;
}

} // namespace vx30::sim

#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vx30::gateway {

// What scripts/bench-gateway reads (VX30_GATEWAY_TRACE=FILE), one line each:
//   values <unix µs> <name> <n>   a values message published: the time its
//                                 cycle's last reply was read
//   tick <unix s> <µs> <µs> <µs>  once a second: the latest any session's
//                                 10 ms tick came in that second, the
//                                 longest a whole loop tick took, and the
//                                 most CPU time one took (on a busy machine
//                                 the second is mostly others' turns)
//   save <unix µs> <name> <ms>    a day file written, and how long it took
// Nothing is written without a file.
class GatewayTrace {
public:
    explicit GatewayTrace(const std::string& path);
    ~GatewayTrace();
    GatewayTrace(const GatewayTrace&) = delete;
    GatewayTrace& operator=(const GatewayTrace&) = delete;

    bool On() const { return file_ != nullptr; }

    // Microseconds of the wall clock, as mosquitto_sub's %U gives them.
    static int64_t WallMicroseconds();

    void Values(int64_t readAtMicroseconds, const std::string& name, int64_t number);
    void Save(const std::string& name, double milliseconds);
    // A session's tick came lateMicroseconds after its 10 ms were up.
    void TickLateness(int64_t lateMicroseconds);
    // A loop tick, all sessions and the broker, took this long, of which
    // cpuMicroseconds on this thread.
    void TickWork(int64_t microseconds, int64_t cpuMicroseconds);
    // CPU time of the calling thread.
    static int64_t ThreadCpuMicroseconds();

private:
    std::FILE* file_ = nullptr;
    int64_t second_ = 0;
    int64_t worstLate_ = 0;
    int64_t longestWork_ = 0;
    int64_t mostCpu_ = 0;
};

} // namespace vx30::gateway

#include "gateway/GatewayTrace.h"

#include <ctime>

namespace vx30::gateway {

GatewayTrace::GatewayTrace(const std::string& path) {
    if (!path.empty()) {
        file_ = std::fopen(path.c_str(), "w");
    }
}

GatewayTrace::~GatewayTrace() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

int64_t GatewayTrace::WallMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void GatewayTrace::Values(int64_t readAtMicroseconds, const std::string& name, int64_t number) {
    if (file_ != nullptr) {
        std::fprintf(file_, "values %lld.%06lld %s %lld\n",
                     static_cast<long long>(readAtMicroseconds / 1000000),
                     static_cast<long long>(readAtMicroseconds % 1000000), name.c_str(),
                     static_cast<long long>(number));
    }
}

void GatewayTrace::Save(const std::string& name, double milliseconds) {
    if (file_ != nullptr) {
        const int64_t now = WallMicroseconds();
        std::fprintf(file_, "save %lld.%06lld %s %.3f\n", static_cast<long long>(now / 1000000),
                     static_cast<long long>(now % 1000000), name.c_str(), milliseconds);
    }
}

void GatewayTrace::TickLateness(int64_t lateMicroseconds) {
    if (file_ == nullptr) {
        return;
    }
    const int64_t second = WallMicroseconds() / 1000000;
    if (second != second_) {
        if (second_ != 0) {
            std::fprintf(file_, "tick %lld %lld %lld %lld\n", static_cast<long long>(second_),
                         static_cast<long long>(worstLate_), static_cast<long long>(longestWork_),
                         static_cast<long long>(mostCpu_));
            std::fflush(file_);
        }
        second_ = second;
        worstLate_ = 0;
        longestWork_ = 0;
        mostCpu_ = 0;
    }
    if (lateMicroseconds > worstLate_) {
        worstLate_ = lateMicroseconds;
    }
}

} // namespace vx30::gateway

namespace vx30::gateway {

void GatewayTrace::TickWork(int64_t microseconds, int64_t cpuMicroseconds) {
    if (file_ == nullptr) {
        return;
    }
    if (microseconds > longestWork_) {
        longestWork_ = microseconds;
    }
    if (cpuMicroseconds > mostCpu_) {
        mostCpu_ = cpuMicroseconds;
    }
}

int64_t GatewayTrace::ThreadCpuMicroseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace vx30::gateway

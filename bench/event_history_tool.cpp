// The helper of scripts/bench-event-history: makes a history of N events
// and runs the Event Log's CSV export on one, printing what the script
// measures that a process's outside cannot show.
//
//   event_history_tool make STORE N
//   event_history_tool export STORE OUT.csv
//     prints "events N seconds S longest_page_ms P peak_rss_kb K"

#include "events/EventStore.h"
#include "session/EventLogExport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace vx30;
using Clocked = std::chrono::steady_clock;

constexpr int64_t Day = 86400000;
constexpr int64_t Start = 1767225600000; // 2026-01-01 00:00 UTC

// Events over two years, three controllers, mostly trouble codes, in the
// proportions a busy site might see.
Event NthEvent(int64_t i, int64_t count) {
    static const char* const barCodes[] = {"VX3024060017", "VX3024060018", "VX3024060019"};
    const EventTime time{Start + i * (730 * Day / std::max<int64_t>(count, 1)), 480};
    const std::string barCode = barCodes[i % 3];
    switch (i % 10) {
    case 0:
        return LinkUpEvent(time, barCode, "2.10");
    case 1:
        return LinkDownEvent(time, barCode, "the controller stopped answering");
    case 2:
        return ParameterWriteEvent(time, barCode, {{1, 5, 8, true, true, 8}},
                                   ActionOutcome::Succeeded);
    default: {
        TroubleCodeFields code{static_cast<uint32_t>(90 + i % 40),
                               static_cast<uint8_t>(i % 32),
                               0x14,
                               static_cast<uint8_t>(i % 200),
                               0,
                               static_cast<uint32_t>(i % 100000)};
        return TroubleCodeEvent(i % 3 == 0 ? EventKind::CodeCleared : EventKind::CodeAppeared, time,
                                barCode, code);
    }
    }
}

int Make(const std::string& path, int64_t count) {
    EventStore store;
    const StoreOpenResult opened = store.Open(path);
    if (!opened.Recording()) {
        std::fprintf(stderr, "%s\n", opened.Error.c_str());
        return 1;
    }
    for (int64_t i = 0; i < count; i += 10000) {
        std::vector<Event> batch;
        for (int64_t j = i; j < std::min(count, i + 10000); ++j) {
            batch.push_back(NthEvent(j, count));
        }
        const AppendResult appended = store.Append(std::move(batch));
        if (appended.Outcome != AppendOutcome::Written) {
            std::fprintf(stderr, "%s\n", appended.Error.c_str());
            return 1;
        }
    }
    return 0;
}

int Export(const std::string& path, const std::string& out) {
    EventStore store;
    const StoreOpenResult opened = store.Open(path);
    if (!opened.Recording()) {
        std::fprintf(stderr, "%s\n", opened.Error.c_str());
        return 1;
    }
    ItemTextGrid itemTexts;
    const auto begin = Clocked::now();
    auto last = begin;
    Clocked::duration longest{};
    const EventLogExportResult result =
        ExportEventLogCsv(store, EventQuery{}, itemTexts, 0, out, [&](int64_t) {
            // The window handles its events here: the longest stretch
            // between two calls is the longest it would not answer.
            const auto now = Clocked::now();
            longest = std::max(longest, now - last);
            last = now;
            return true;
        });
    const double seconds = std::chrono::duration<double>(Clocked::now() - begin).count();
    if (!result.Ok) {
        std::fprintf(stderr, "export failed: %s%s\n", result.ReadError.c_str(),
                     result.WriteError.c_str());
        return 1;
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("events %lld seconds %.2f longest_page_ms %.1f peak_rss_kb %ld\n",
                static_cast<long long>(result.Written), seconds,
                std::chrono::duration<double, std::milli>(longest).count(), usage.ru_maxrss);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "make") {
        return Make(args[1], std::atoll(args[2].c_str()));
    }
    if (args.size() == 3 && args[0] == "export") {
        return Export(args[1], args[2]);
    }
    std::fprintf(stderr, "usage: event_history_tool make STORE N | export STORE OUT.csv\n");
    return 2;
}

// Events from a real link: the session on the real serial port code and
// clock against vx30-sim on a pseudo-terminal, with trouble codes switched
// on and off through the simulator's control FIFO, recorded into a real
// store file.

#include "support/SimProcess.h"
#include "support/TempFolder.h"

#include "events/EventStore.h"
#include "history/DayFileName.h"
#include "link/LinkStates.h"
#include "session/LinkSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

namespace vx30::e2e {
namespace {

class RecordedLink {
public:
    explicit RecordedLink(const std::vector<std::string>& simArguments)
        : sim(simArguments), session(SessionSetup{folder.Path(), nullptr, nullptr, 7u}) {
        CreateRecordFolder(folder.Path());
        opened = store.Open(folder.File(EventStoreFileName));
        session.SetEventStore(&store);
    }

    bool Connect() {
        const std::string device = sim.Device();
        std::string error;
        if (device.empty() || !session.OpenPort(device, error)) {
            return false;
        }
        session.Connect();
        return true;
    }

    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto start = std::chrono::steady_clock::now();
        auto next = start;
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > limit) {
                return false;
            }
            session.TickLink();
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
        return true;
    }

    std::vector<std::string> Kinds() {
        EventQuery query;
        query.NewestFirst = false;
        std::vector<Event> events;
        EXPECT_TRUE(store.Query(query, events).Ok);
        std::vector<std::string> kinds;
        for (const Event& event : events) {
            std::string text(EventKindName(event.Kind));
            if (IsTroubleCodeKind(event.Kind)) {
                text += " " + std::to_string(event.Code.Spn) + "/" +
                        std::to_string(event.Code.Fmi) + " x" +
                        std::to_string(event.Code.Occurrences);
            }
            kinds.push_back(text);
        }
        return kinds;
    }

    bool RunUntilEvents(size_t n) {
        return RunUntil([&] { return Kinds().size() >= n; }, std::chrono::seconds(5));
    }

    support::TempFolder folder;
    support::SimProcess sim;
    LinkSession session;
    EventStore store;
    StoreOpenResult opened;
};

// One command down the simulator's control FIFO.
bool Command(const std::string& fifo, const std::string& line) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    const std::string text = line + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

TEST(EventsEndToEnd, CodesSwitchedOnAndOffInTheSimulatorBecomeEvents) {
    support::TempFolder control;
    const std::string fifo = control.File("control");
    RecordedLink live({"--adtc", "2", "--control", fifo});
    ASSERT_TRUE(live.opened.Recording()) << live.opened.Error;
    ASSERT_TRUE(live.Connect());
    ASSERT_TRUE(live.RunUntilEvents(3));

    ASSERT_TRUE(Command(fifo, "add 190 16"));
    ASSERT_TRUE(live.RunUntilEvents(4));
    ASSERT_TRUE(Command(fifo, "add 190 16 3 0x10"));
    ASSERT_TRUE(live.RunUntilEvents(5));
    ASSERT_TRUE(Command(fifo, "clear 110 0"));
    ASSERT_TRUE(live.RunUntilEvents(6));
    ASSERT_TRUE(Command(fifo, "clear-all"));
    ASSERT_TRUE(live.RunUntilEvents(8));
    live.RunUntil([] { return false; }, std::chrono::milliseconds(1200)); // nothing more comes
    live.session.Disconnect();

    EXPECT_EQ(live.Kinds(), (std::vector<std::string>{
                                "link-up", "code-appeared 100/1 x2", "code-appeared 110/0 x1",
                                "code-appeared 190/16 x1", "code-count-changed 190/16 x3",
                                "code-cleared 110/0 x1", "code-cleared 100/1 x2",
                                "code-cleared 190/16 x3", "link-down"}));
}

} // namespace
} // namespace vx30::e2e

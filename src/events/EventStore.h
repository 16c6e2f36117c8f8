#pragma once

#include "events/Event.h"
#include "events/EventQuery.h"
#include "events/StoreStatus.h"
#include "events/TroubleCodeEvents.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vx30 {

class StoreConnection;

// The event store's file beside the program: "vx30-events.sqlite".
constexpr const char* EventStoreFileName = "vx30-events.sqlite";

struct EventStoreOptions {
    // Events kept in memory while the file does not take them (a full
    // disk): the oldest go first beyond this, and are counted.
    size_t PendingLimit = 1000;
    // How long a normal stop waits for another process's lock to write
    // the events still waiting: far longer than an append may (it holds up
    // no tick), short enough that a stop does not seem to hang.
    int CloseWaitMilliseconds = 5000;
};

// The durable history of one program folder: one SQLite file of events in
// sequence, the trouble codes each controller held at its last complete
// read ("open codes"), and the position of each consumer (a publisher) in
// the sequence.
//
// Nothing here stops the caller: every call returns what it came to, and a
// store that cannot record leaves the link running.
//   - A file that is not a database, or is damaged, is renamed aside with
//     the time in its name and a new store begun, at open or whenever a
//     later statement finds it out; the result names the set-aside file so
//     the front end can tell the user.
//   - A file written by a newer program (a newer schema) or by another
//     program is left as it is, and nothing is recorded.
//   - A full disk, an I/O error or a lock held too long by another process
//     keeps the events in memory (up to PendingLimit); they go in, in
//     order and each once, with the next append or RetryPending. So does a
//     store that cannot be opened at the start for such a reason: the open
//     is tried again then.
//
// Appends are meant for the link's tick: each is one short transaction on
// statements prepared once. One thread at a time: a program that writes
// from another thread hands the store over, as it holds no lock of its
// own. Several processes may open the same file (the desktop program and
// vx30ctl): SQLite's locks keep their appends apart.
class EventStore {
public:
    explicit EventStore(EventStoreOptions options = {});
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // Opens path (made when missing), closing any store open before. A
    // store that cannot be opened now for a passing reason is tried again
    // with each append and RetryPending, the events waiting meanwhile.
    StoreOpenResult Open(const std::string& path);
    // Closes the file. Events still waiting in memory are tried once more,
    // waiting up to CloseWaitMilliseconds for another process's lock, then
    // given up (counted in Dropped).
    void Close();
    // Open, or waiting to be opened with the events kept meanwhile.
    bool Recording() const { return connection_ != nullptr || reopen_; }
    const std::string& Path() const { return path_; }

    // Appends the events in one transaction, in order, after any that wait
    // in memory. Each gets the next number of the sequence when written.
    AppendResult Append(const Event& event);
    AppendResult Append(std::vector<Event> events);

    // A complete trouble-code read of controller barCode: its events, and
    // the codes it showed as the controller's open codes from now on, in
    // one transaction, so that a history and its open codes never disagree.
    AppendResult RecordTroubleCodeRead(const std::string& barCode, std::vector<Event> events,
                                       std::vector<OpenCode> openNow);

    // The open codes of barCode, sorted by SPN and FMI: those of a read
    // still waiting in memory, else those in the file; none for a
    // controller never read.
    StoreStatus OpenCodes(const std::string& barCode, std::vector<OpenCode>& codes);

    // Writes what waits in memory; Written when nothing waits.
    AppendResult RetryPending();
    size_t Pending() const { return pendingEvents_; }
    uint64_t Dropped() const { return dropped_; }

    // The events query chooses, in its order. Events waiting in memory are
    // not among them.
    StoreStatus Query(const EventQuery& query, std::vector<Event>& events);
    // The same events handed to visit one at a time as they are read, so
    // that listing a history of any length holds one event in memory; visit
    // ends the reading early by giving false. A store found damaged midway
    // is set aside (SetAsidePath): visit has then seen only part of it.
    StoreStatus QueryEach(const EventQuery& query, const EventVisitor& visit);
    // How many events query chooses, its Limit aside.
    StoreStatus CountEvents(const EventQuery& query, int64_t& count);
    // The number of the newest event written; 0 for an empty store.
    StoreStatus LastEventId(int64_t& id);
    // The store's own id (StoreConnection::StoreId): with an event's number
    // it names the event apart from the events of every other store, and of
    // a store begun anew in this one's place.
    StoreStatus StoreId(std::string& id);

    // The outbox. A consumer (by its name, such as "mqtt") keeps its
    // position in the sequence in the store: the number of the last event
    // it has dealt with, 0 for a consumer not seen before. It reads the
    // events after its position and acknowledges what it has published, so
    // that after a restart it goes on with the first event it has not
    // acknowledged: each event once, none left out.
    StoreStatus ConsumerPosition(const std::string& consumer, int64_t& position);
    // Up to limit events after the consumer's position, oldest first.
    StoreStatus EventsForConsumer(const std::string& consumer, int32_t limit,
                                  std::vector<Event>& events);
    // Moves the consumer's position forward to upToId (never back, never
    // past the newest event). When the file does not take it, the position
    // is kept in memory and written with the next append.
    StoreStatus AcknowledgeEvents(const std::string& consumer, int64_t upToId);
    // A consumer that does not want the history before it: a consumer not
    // seen before starts at the newest event; one seen before keeps its place.
    StoreStatus StartConsumerAtEnd(const std::string& consumer);

private:
    // One append waiting in memory.
    struct PendingWrite {
        std::vector<Event> Events;
        bool HasOpenCodes = false;
        std::string BarCode;
        std::vector<OpenCode> OpenCodes;
    };

    AppendResult Queue(PendingWrite write);
    AppendResult WritePending();
    void DropOverLimit();
    // Damaged: close, rename aside, open a new store. Error says what went
    // wrong when no new store could be begun.
    bool ReplaceDamagedStore(const std::string& why, std::string& aside, std::string& error);
    StoreOpenResult OpenFile();
    // Tries the open again when it is due; true when the store is open.
    bool Reopened(AppendResult& result);
    // Runs read on the connection; a damaged store is set aside and read is
    // run again on the new one.
    template <typename Read> StoreStatus Reading(Read read);

    EventStoreOptions options_;
    std::string path_;
    std::unique_ptr<StoreConnection> connection_;
    // The open failed for a passing reason: tried again before each write.
    bool reopen_ = false;
    std::deque<PendingWrite> pending_;
    size_t pendingEvents_ = 0;
    uint64_t dropped_ = 0;
    // Consumer positions acknowledged but not yet in the file.
    std::map<std::string, int64_t> pendingPositions_;
};

} // namespace vx30

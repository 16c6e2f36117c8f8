#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx30 {

// How opening an event store went.
enum class StoreOpenOutcome {
    Opened,      // recording
    SetAside,    // the file was damaged or no database: renamed to SetAsidePath, a new
                 // store begun there; recording
    NewerSchema, // written by a newer VX-30 Remote: left as it is; nothing is recorded
    NotAStore,   // another program's database: left as it is; nothing is recorded
    Waiting,     // cannot be opened or made now (Error says why: a full disk, a folder not
                 // there yet): events wait in memory, and the open is tried again with
                 // each append and RetryPending; recording
    Failed,      // refused for good (Error says why: not a regular file); nothing is recorded
};

struct StoreOpenResult {
    StoreOpenOutcome Outcome = StoreOpenOutcome::Failed;
    // For a person: why nothing is recorded, or what was wrong with the file
    // that was set aside.
    std::string Error;
    std::string SetAsidePath; // where the damaged file went (its -wal and -shm beside it)

    bool Recording() const {
        return Outcome == StoreOpenOutcome::Opened || Outcome == StoreOpenOutcome::SetAside ||
               Outcome == StoreOpenOutcome::Waiting;
    }
};

// How an append went.
enum class AppendOutcome {
    Written,      // the events are in the file, with any that waited before them
    Queued,       // the file did not take them (Error says why, e.g. a full disk): they
                  // wait in memory and go in with the next append or RetryPending
    NotRecording, // the store is not open: nothing is kept
    Lost,         // the database refused them for good (Error says why): not kept
};

struct AppendResult {
    AppendOutcome Outcome = AppendOutcome::Written;
    std::string Error;
    // Not empty: the store was found damaged on the way, renamed to this
    // path and a new one begun, which took the events.
    std::string SetAsidePath;
    size_t Pending = 0;   // events waiting in memory now
    uint64_t Dropped = 0; // events given up since the store was opened: the wait was full
    int64_t LastId = 0;   // the sequence number of the last event written, when Written
};

// How a read or a consumer's acknowledgement went.
struct StoreStatus {
    bool Ok = true;
    std::string Error;        // why not, for a person
    std::string SetAsidePath; // as in AppendResult
};

} // namespace vx30

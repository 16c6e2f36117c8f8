#pragma once

#include "history/DayFileStore.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vx30::gateway {

// How one handed-over save went.
struct DayFileWritten {
    size_t Owner = 0; // whose save: the number the owner's DayFiles gave
    std::string Path;
    bool Ok = false;
    std::string Error; // why not
    double Milliseconds = 0.0;
};

// The one thread that writes day files for the gateway's sessions, so that
// a save (1.1 MB written, flushed to the disk, renamed: some 15 ms) never
// holds up the 10 ms link ticks of the others. A save hands over a copy of
// the record and returns; the thread writes the copies in the order given.
// At most MostWaiting copies wait at once (memory stays bounded); a save
// beyond that waits for the thread instead.
//
// A load of a path with a save still waiting or under way gives that
// save's record instead of the file, as the file will hold it. How each
// save went comes back through TakeWritten.
//
// The queue is the only state shared with the thread.
class DayFileWriter {
public:
    static constexpr size_t MostWaiting = 4;

    DayFileWriter();
    ~DayFileWriter(); // writes what is waiting, then ends the thread
    DayFileWriter(const DayFileWriter&) = delete;
    DayFileWriter& operator=(const DayFileWriter&) = delete;

    // A session's view of the writer: its loads and saves, marked as its own.
    class Files final : public DayFileStore {
    public:
        Files(DayFileWriter& writer, size_t owner) : writer_(writer), owner_(owner) {}
        RecordFileLoad Load(const std::string& path, CurveRecord& record,
                            std::string* reason) override;
        // Always true: the save is taken on; TakeWritten tells how it went.
        bool Save(const std::string& path, const CurveRecord& record, std::string* error) override;

    private:
        DayFileWriter& writer_;
        size_t owner_;
    };

    // The saves finished since the last call.
    std::vector<DayFileWritten> TakeWritten();

    // Waits until every save handed over is written.
    void Flush();

    // Saves handed over so far, and how often one had to wait for room.
    int64_t Saves() const;
    int64_t WaitsForRoom() const;

private:
    struct Job {
        size_t Owner;
        std::string Path;
        std::shared_ptr<const CurveRecord> Record;
    };

    void Submit(size_t owner, const std::string& path, const CurveRecord& record);
    RecordFileLoad LoadPending(const std::string& path, CurveRecord& record, std::string* reason);
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> waiting_;
    size_t writing_ = 0; // jobs taken by the thread and not yet done
    // The latest record handed over for each path not yet written.
    std::map<std::string, std::shared_ptr<const CurveRecord>> latest_;
    std::vector<DayFileWritten> written_;
    int64_t saves_ = 0;
    int64_t waitsForRoom_ = 0;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace vx30::gateway

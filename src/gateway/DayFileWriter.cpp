#include "gateway/DayFileWriter.h"

#include <chrono>
#include <cstring>

namespace vx30::gateway {

DayFileWriter::DayFileWriter() : thread_([this] { Run(); }) {}

DayFileWriter::~DayFileWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

RecordFileLoad DayFileWriter::Files::Load(const std::string& path, CurveRecord& record,
                                          std::string* reason) {
    return writer_.LoadPending(path, record, reason);
}

bool DayFileWriter::Files::Save(const std::string& path, const CurveRecord& record,
                                std::string* error) {
    writer_.Submit(owner_, path, record);
    if (error != nullptr) {
        error->clear();
    }
    return true;
}

void DayFileWriter::Submit(size_t owner, const std::string& path, const CurveRecord& record) {
    // The copy is made outside the lock: the thread may be mid-write.
    auto copy = std::make_shared<CurveRecord>();
    std::memcpy(copy.get(), &record, sizeof record);
    std::unique_lock<std::mutex> lock(mutex_);
    if (waiting_.size() + writing_ >= MostWaiting) {
        ++waitsForRoom_;
        changed_.wait(lock, [this] { return waiting_.size() + writing_ < MostWaiting; });
    }
    latest_[path] = copy;
    waiting_.push_back({owner, path, std::move(copy)});
    ++saves_;
    lock.unlock();
    changed_.notify_all();
}

RecordFileLoad DayFileWriter::LoadPending(const std::string& path, CurveRecord& record,
                                          std::string* reason) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = latest_.find(path);
        if (found != latest_.end()) {
            std::memcpy(&record, found->second.get(), sizeof record);
            if (reason != nullptr) {
                reason->clear();
            }
            return RecordFileLoad::Whole;
        }
    }
    // Nothing of this path is waiting, and only this thread hands saves
    // over: the file is as the last save left it.
    return LoadRecordFile(path, record, reason);
}

std::vector<DayFileWritten> DayFileWriter::TakeWritten() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<DayFileWritten> written;
    written.swap(written_);
    return written;
}

void DayFileWriter::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && writing_ == 0; });
}

int64_t DayFileWriter::Saves() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return saves_;
}

int64_t DayFileWriter::WaitsForRoom() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return waitsForRoom_;
}

void DayFileWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) {
            return; // ending, and everything written
        }
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        ++writing_;
        lock.unlock();

        const auto start = std::chrono::steady_clock::now();
        DayFileWritten done;
        done.Owner = job.Owner;
        done.Path = job.Path;
        done.Ok = SaveRecordFile(job.Path, *job.Record, &done.Error);
        done.Milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();

        lock.lock();
        // A failed save keeps its record for loads until a later one of the
        // same path goes through: what a reload then finds is still there.
        const auto latest = latest_.find(job.Path);
        if (done.Ok && latest != latest_.end() && latest->second == job.Record) {
            latest_.erase(latest);
        }
        --writing_;
        written_.push_back(std::move(done));
        lock.unlock();
        changed_.notify_all();
        lock.lock();
    }
}

} // namespace vx30::gateway

#include "events/EventStore.h"

#include "events/StoreConnection.h"
#include "events/StoreFiles.h"
#include "platform/Clock.h"

#include <algorithm>
#include <utility>

namespace vx30 {

namespace {

std::string Described(const SqlStatus& status) {
    return status.Message.empty() ? "error " + std::to_string(status.Code) : status.Message;
}

} // namespace

EventStore::EventStore(EventStoreOptions options) : options_(options) {}

EventStore::~EventStore() {
    Close();
}

StoreOpenResult EventStore::Open(const std::string& path) {
    Close();
    path_ = path;
    dropped_ = 0;
    return OpenFile();
}

StoreOpenResult EventStore::OpenFile() {
    StoreOpenResult result;
    ConnectionOpen outcome = ConnectionOpen::Failed;
    SqlStatus status;
    int newerVersion = 0;
    connection_ = StoreConnection::Open(path_, outcome, status, newerVersion);
    switch (outcome) {
    case ConnectionOpen::Ready:
        result.Outcome = StoreOpenOutcome::Opened;
        break;
    case ConnectionOpen::Damaged: {
        std::string error;
        if (ReplaceDamagedStore(Described(status), result.SetAsidePath, error)) {
            result.Outcome = StoreOpenOutcome::SetAside;
            result.Error = path_ + " was damaged (" + Described(status) +
                           "); it was set aside as " + result.SetAsidePath +
                           " and a new store begun";
        } else {
            result.Outcome = StoreOpenOutcome::Failed;
            result.Error = error;
        }
        break;
    }
    case ConnectionOpen::NewerSchema:
        result.Outcome = StoreOpenOutcome::NewerSchema;
        result.Error = path_ + " was written by a newer VX-30 Remote (schema " +
                       std::to_string(newerVersion) + "; this one knows " +
                       std::to_string(EventStoreSchemaVersion) + "); events are not recorded";
        break;
    case ConnectionOpen::NotAStore:
        result.Outcome = StoreOpenOutcome::NotAStore;
        result.Error = path_ + " is another program's database; events are not recorded";
        break;
    case ConnectionOpen::Refused:
        result.Outcome = StoreOpenOutcome::Failed;
        result.Error =
            "cannot use " + path_ + ": " + Described(status) + "; events are not recorded";
        break;
    case ConnectionOpen::Failed:
        if (status.Transient()) {
            result.Outcome = StoreOpenOutcome::Waiting;
            result.Error = "cannot open " + path_ + ": " + Described(status) +
                           "; events wait in memory and it is tried again";
        } else {
            result.Outcome = StoreOpenOutcome::Failed;
            result.Error =
                "cannot open " + path_ + ": " + Described(status) + "; events are not recorded";
        }
        break;
    }
    reopen_ = result.Outcome == StoreOpenOutcome::Waiting;
    return result;
}

bool EventStore::Reopened(AppendResult& result) {
    if (connection_ != nullptr) {
        return true;
    }
    if (!reopen_) {
        result.Outcome = AppendOutcome::NotRecording;
        result.Error = "events are not recorded";
        return false;
    }
    const StoreOpenResult opened = OpenFile();
    result.SetAsidePath = opened.SetAsidePath;
    if (connection_ != nullptr) {
        if (!opened.SetAsidePath.empty()) {
            result.Error = opened.Error;
        }
        return true;
    }
    if (opened.Outcome == StoreOpenOutcome::Waiting) {
        result.Outcome = AppendOutcome::Queued;
        result.Error = opened.Error;
        DropOverLimit();
        return false;
    }
    // What stands there now will not take events at all.
    result.Outcome = AppendOutcome::Lost;
    result.Error = opened.Error;
    dropped_ += pendingEvents_;
    pending_.clear();
    pendingEvents_ = 0;
    pendingPositions_.clear();
    return false;
}

bool EventStore::ReplaceDamagedStore(const std::string& why, std::string& aside,
                                     std::string& error) {
    connection_.reset();
    std::string renameError;
    if (!SetAsideStoreFiles(path_, SystemClock().Now(), aside, renameError)) {
        error =
            path_ + " is damaged (" + why + ") and " + renameError + "; events are not recorded";
        return false;
    }
    ConnectionOpen outcome = ConnectionOpen::Failed;
    SqlStatus status;
    int newerVersion = 0;
    connection_ = StoreConnection::Open(path_, outcome, status, newerVersion);
    if (connection_ == nullptr) {
        error = path_ + " was damaged (" + why + ") and set aside as " + aside +
                ", but no new store can be begun: " + Described(status) +
                "; events are not recorded";
        return false;
    }
    return true;
}

void EventStore::Close() {
    if (Recording() && (!pending_.empty() || !pendingPositions_.empty())) {
        AppendResult reopened;
        if (Reopened(reopened)) {
            connection_->SetBusyWait(options_.CloseWaitMilliseconds);
            WritePending();
        }
    }
    dropped_ += pendingEvents_;
    pending_.clear();
    pendingEvents_ = 0;
    pendingPositions_.clear();
    connection_.reset();
    reopen_ = false;
}

AppendResult EventStore::Append(const Event& event) {
    return Append(std::vector<Event>{event});
}

AppendResult EventStore::Append(std::vector<Event> events) {
    PendingWrite write;
    write.Events = std::move(events);
    return Queue(std::move(write));
}

AppendResult EventStore::RecordTroubleCodeRead(const std::string& barCode,
                                               std::vector<Event> events,
                                               std::vector<OpenCode> openNow) {
    PendingWrite write;
    write.Events = std::move(events);
    write.HasOpenCodes = true;
    write.BarCode = barCode;
    write.OpenCodes = std::move(openNow);
    return Queue(std::move(write));
}

AppendResult EventStore::Queue(PendingWrite write) {
    if (!Recording()) {
        AppendResult result;
        result.Outcome = AppendOutcome::NotRecording;
        result.Error = "events are not recorded";
        result.Dropped = dropped_;
        return result;
    }
    if (write.HasOpenCodes) {
        // Only the newest read of a controller counts; the events of the
        // reads before it still go in.
        for (PendingWrite& earlier : pending_) {
            if (earlier.HasOpenCodes && earlier.BarCode == write.BarCode) {
                earlier.HasOpenCodes = false;
                earlier.OpenCodes.clear();
            }
        }
    }
    pendingEvents_ += write.Events.size();
    pending_.push_back(std::move(write));
    return WritePending();
}

AppendResult EventStore::RetryPending() {
    return WritePending();
}

AppendResult EventStore::WritePending() {
    AppendResult result;
    if (pending_.empty() && pendingPositions_.empty()) {
        if (!Recording()) {
            result.Outcome = AppendOutcome::NotRecording;
            result.Error = "events are not recorded";
        }
    } else if (Reopened(result)) {
        const auto writeAll = [this](int64_t& lastId) {
            SqlStatus status = connection_->Begin();
            for (const PendingWrite& write : pending_) {
                for (const Event& event : write.Events) {
                    if (status.Ok()) {
                        status = connection_->InsertEvent(event, lastId);
                    }
                }
                if (status.Ok() && write.HasOpenCodes) {
                    status = connection_->ReplaceOpenCodes(write.BarCode, write.OpenCodes);
                }
            }
            for (const auto& [consumer, position] : pendingPositions_) {
                if (status.Ok()) {
                    status = connection_->SetConsumerPosition(consumer, position);
                }
            }
            if (status.Ok()) {
                status = connection_->Commit();
            }
            if (!status.Ok()) {
                connection_->Rollback();
                lastId = 0;
            }
            return status;
        };
        SqlStatus status = writeAll(result.LastId);
        if (status.Damaged()) {
            std::string error;
            if (ReplaceDamagedStore(Described(status), result.SetAsidePath, error)) {
                result.Error = path_ + " was damaged (" + Described(status) +
                               "); it was set aside as " + result.SetAsidePath +
                               " and a new store begun";
                status = writeAll(result.LastId);
            } else {
                result.Error = error;
            }
        }
        if (connection_ == nullptr) {
            result.Outcome = AppendOutcome::NotRecording;
            dropped_ += pendingEvents_;
            pending_.clear();
            pendingEvents_ = 0;
            pendingPositions_.clear();
        } else if (status.Ok()) {
            pending_.clear();
            pendingEvents_ = 0;
            pendingPositions_.clear();
        } else if (status.Transient()) {
            result.Outcome = AppendOutcome::Queued;
            result.Error = "cannot write to " + path_ + ": " + Described(status) +
                           "; the events wait in memory";
            DropOverLimit();
        } else {
            // Refused for good: kept, they would hold up every event after them.
            result.Outcome = AppendOutcome::Lost;
            result.Error =
                "cannot write to " + path_ + ": " + Described(status) + "; the events are lost";
            dropped_ += pendingEvents_;
            pending_.clear();
            pendingEvents_ = 0;
            pendingPositions_.clear();
        }
    }
    result.Pending = pendingEvents_;
    result.Dropped = dropped_;
    return result;
}

void EventStore::DropOverLimit() {
    // The oldest go first; a waiting read's open codes stay, as the events
    // after it were worked out against them.
    for (auto it = pending_.begin();
         it != pending_.end() && pendingEvents_ > options_.PendingLimit;) {
        const size_t over = pendingEvents_ - options_.PendingLimit;
        const size_t dropped = std::min(it->Events.size(), over);
        it->Events.erase(it->Events.begin(),
                         it->Events.begin() + static_cast<std::ptrdiff_t>(dropped));
        pendingEvents_ -= dropped;
        dropped_ += dropped;
        if (it->Events.empty() && !it->HasOpenCodes) {
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

template <typename Read> StoreStatus EventStore::Reading(Read read) {
    StoreStatus result;
    AppendResult reopened;
    if (!Reopened(reopened)) {
        result.Ok = false;
        result.Error = reopened.Error.empty() ? "the event store is not open" : reopened.Error;
        return result;
    }
    SqlStatus status = read(*connection_);
    if (status.Damaged()) {
        std::string error;
        if (!ReplaceDamagedStore(Described(status), result.SetAsidePath, error)) {
            result.Ok = false;
            result.Error = error;
            dropped_ += pendingEvents_;
            pending_.clear();
            pendingEvents_ = 0;
            return result;
        }
        result.Error = path_ + " was damaged (" + Described(status) + "); it was set aside as " +
                       result.SetAsidePath + " and a new store begun";
        status = read(*connection_);
    }
    if (!status.Ok()) {
        result.Ok = false;
        result.Error = "cannot read " + path_ + ": " + Described(status);
    }
    return result;
}

StoreStatus EventStore::OpenCodes(const std::string& barCode, std::vector<OpenCode>& codes) {
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->HasOpenCodes && it->BarCode == barCode) {
            codes = it->OpenCodes;
            return {};
        }
    }
    return Reading([&](StoreConnection& c) { return c.ReadOpenCodes(barCode, codes); });
}

StoreStatus EventStore::Query(const EventQuery& query, std::vector<Event>& events) {
    return Reading([&](StoreConnection& c) { return c.Query(query, events); });
}

StoreStatus EventStore::QueryEach(const EventQuery& query, const EventVisitor& visit) {
    return Reading([&](StoreConnection& c) { return c.Query(query, visit); });
}

StoreStatus EventStore::CountEvents(const EventQuery& query, int64_t& count) {
    return Reading([&](StoreConnection& c) { return c.Count(query, count); });
}

StoreStatus EventStore::LastEventId(int64_t& id) {
    return Reading([&](StoreConnection& c) { return c.LastEventId(id); });
}

StoreStatus EventStore::StoreId(std::string& id) {
    return Reading([&](StoreConnection& c) { return c.StoreId(id); });
}

StoreStatus EventStore::ConsumerPosition(const std::string& consumer, int64_t& position) {
    const auto waiting = pendingPositions_.find(consumer);
    if (waiting != pendingPositions_.end()) {
        position = waiting->second;
        return {};
    }
    bool known = false;
    return Reading(
        [&](StoreConnection& c) { return c.ConsumerPosition(consumer, position, known); });
}

StoreStatus EventStore::EventsForConsumer(const std::string& consumer, int32_t limit,
                                          std::vector<Event>& events) {
    events.clear();
    int64_t position = 0;
    StoreStatus status = ConsumerPosition(consumer, position);
    if (!status.Ok) {
        return status;
    }
    return Reading(
        [&](StoreConnection& c) { return c.EventsAfter(position, std::max(limit, 0), events); });
}

StoreStatus EventStore::AcknowledgeEvents(const std::string& consumer, int64_t upToId) {
    int64_t position = 0;
    int64_t last = 0;
    StoreStatus status = ConsumerPosition(consumer, position);
    if (status.Ok) {
        status = LastEventId(last);
    }
    if (!status.Ok) {
        return status;
    }
    const int64_t target = std::min(upToId, last);
    if (target <= position) {
        return status;
    }
    pendingPositions_[consumer] = target;
    const AppendResult written = WritePending();
    status.SetAsidePath = written.SetAsidePath;
    if (written.Outcome != AppendOutcome::Written) {
        status.Ok = false;
        status.Error = written.Error;
    }
    return status;
}

StoreStatus EventStore::StartConsumerAtEnd(const std::string& consumer) {
    if (pendingPositions_.count(consumer) != 0) {
        return {};
    }
    int64_t position = 0;
    bool known = false;
    StoreStatus status =
        Reading([&](StoreConnection& c) { return c.ConsumerPosition(consumer, position, known); });
    if (!status.Ok || known) {
        return status;
    }
    int64_t last = 0;
    status = LastEventId(last);
    if (!status.Ok) {
        return status;
    }
    pendingPositions_[consumer] = last;
    const AppendResult written = WritePending();
    if (written.Outcome != AppendOutcome::Written) {
        status.Ok = false;
        status.Error = written.Error;
    }
    return status;
}

} // namespace vx30

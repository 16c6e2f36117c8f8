#pragma once

// The event store's SQL: one connection to one file with its statements
// prepared once. EventStore decides what to do when a call fails; this
// only says how it failed.

#include "events/Event.h"
#include "events/EventQuery.h"
#include "events/TroubleCodeEvents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vx30 {

// The layout of the file this program writes (PRAGMA user_version).
constexpr int EventStoreSchemaVersion = 1;

// What an SQL call came to: SQLite's extended result code and its message.
struct SqlStatus {
    int Code = 0; // SQLITE_OK
    std::string Message;

    bool Ok() const { return Code == 0; }
    // The file is not a database, or its pages do not hold together.
    bool Damaged() const;
    // A condition that may pass: a full disk, an I/O error, another
    // program holding the lock, a file made read-only for a while.
    bool Transient() const;
};

// How an open went, before the store's policy acts on it.
// Refused: something other than a regular file stands at the path or at a
// file SQLite keeps beside it; it is never opened, renamed or replaced.
enum class ConnectionOpen { Ready, Damaged, NewerSchema, NotAStore, Refused, Failed };

class StoreConnection {
public:
    // Opens path (made when missing) as an event store: WAL, synchronous
    // NORMAL, schema checked or created, statements prepared. Null with
    // outcome and status saying why on any failure; the file is then left
    // as it is. newerVersion is the file's version for NewerSchema.
    static std::unique_ptr<StoreConnection> Open(const std::string& path, ConnectionOpen& outcome,
                                                 SqlStatus& status, int& newerVersion);
    ~StoreConnection();
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    // BEGIN IMMEDIATE: the write lock now, so that a busy file is seen
    // before anything is half done.
    SqlStatus Begin();
    // How long a statement waits for another process's lock.
    void SetBusyWait(int milliseconds);
    SqlStatus Commit();
    // Undoes what the open transaction did; nothing when SQLite has
    // already rolled it back itself.
    void Rollback();

    SqlStatus InsertEvent(const Event& event, int64_t& id);
    SqlStatus ReplaceOpenCodes(const std::string& barCode, const std::vector<OpenCode>& codes);
    SqlStatus ReadOpenCodes(const std::string& barCode, std::vector<OpenCode>& codes);
    SqlStatus Query(const EventQuery& query, std::vector<Event>& events);
    // Hands each event to visit as it is read, so that a listing of any
    // length holds one event at a time; stops early when visit says so.
    SqlStatus Query(const EventQuery& query, const EventVisitor& visit);
    // How many events query gives (its Limit aside).
    SqlStatus Count(const EventQuery& query, int64_t& count);
    SqlStatus EventsAfter(int64_t position, int32_t limit, std::vector<Event>& events);
    SqlStatus LastEventId(int64_t& id);
    // The store's own id: 32 hex digits drawn at random when first asked
    // for, and kept in the file from then on. A store begun anew (the old
    // one damaged, or deleted) has another.
    SqlStatus StoreId(std::string& id);
    // known false, and position 0, for a consumer not seen before.
    SqlStatus ConsumerPosition(const std::string& consumer, int64_t& position, bool& known);
    SqlStatus SetConsumerPosition(const std::string& consumer, int64_t position);

private:
    explicit StoreConnection(sqlite3* db);
    static std::unique_ptr<StoreConnection> OpenOnce(const std::string& path,
                                                     ConnectionOpen& outcome, SqlStatus& status,
                                                     int& newerVersion);
    SqlStatus Status(int code) const;
    SqlStatus Prepare();
    SqlStatus Execute(const char* sql);
    // The first column of the first row of sql, as text.
    SqlStatus ReadValue(const char* sql, std::string& value);

    sqlite3* db_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* insertEvent_ = nullptr;
    sqlite3_stmt* deleteOpenCodes_ = nullptr;
    sqlite3_stmt* insertOpenCode_ = nullptr;
    sqlite3_stmt* selectOpenCodes_ = nullptr;
    sqlite3_stmt* selectAfter_ = nullptr;
    sqlite3_stmt* selectLastId_ = nullptr;
    sqlite3_stmt* selectPosition_ = nullptr;
    sqlite3_stmt* upsertPosition_ = nullptr;
};

} // namespace vx30

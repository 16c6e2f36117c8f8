#include "events/StoreConnection.h"

#include "events/EventDetails.h"
#include "platform/FileRead.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace vx30 {

namespace {

// "VX30" in the file's header: tells our store from another program's
// database that happens to have the same name.
constexpr int64_t ApplicationId = 0x56583330;

// Another program (vx30ctl beside the desktop program) may hold the write
// lock for the few milliseconds of its own append. Waiting longer would
// hold up the link's tick: a lock held longer makes the append wait in
// memory instead.
constexpr int BusyMilliseconds = 50;
// The wait at the start, while the store is opened: see Open.
constexpr int OpenBusyMilliseconds = 5000;

// The events themselves, one row each; the fields every kind has, and SPN
// and FMI, have columns with indexes for the queries; the rest of a kind's
// fields go into details as a JSON object. AUTOINCREMENT keeps the
// sequence from ever giving a number twice, which the consumers' positions
// rely on.
constexpr const char* SchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    time_ms INTEGER NOT NULL,
    utc_offset_minutes INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    bar_code TEXT NOT NULL,
    spn INTEGER,
    fmi INTEGER,
    details TEXT
);
CREATE INDEX IF NOT EXISTS events_by_time ON events (time_ms);
CREATE INDEX IF NOT EXISTS events_by_kind ON events (kind, time_ms);
CREATE INDEX IF NOT EXISTS events_by_bar_code ON events (bar_code, time_ms);
CREATE INDEX IF NOT EXISTS events_by_code ON events (spn, fmi) WHERE spn IS NOT NULL;
CREATE TABLE IF NOT EXISTS open_codes (
    bar_code TEXT NOT NULL,
    spn INTEGER NOT NULL,
    fmi INTEGER NOT NULL,
    lamp_status INTEGER NOT NULL,
    occurrences INTEGER NOT NULL,
    engine_hours_raw INTEGER NOT NULL,
    PRIMARY KEY (bar_code, spn, fmi)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS consumers (
    name TEXT PRIMARY KEY,
    position INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS kinds (
    kind INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);
)sql";

// The tables in one transaction, with the file's marks: a store is never
// seen half made.
std::string CreateSchemaSql() {
    std::string kinds;
    for (const EventKind kind : AllEventKinds()) {
        kinds += kinds.empty() ? "" : ",";
        kinds += "(" + std::to_string(static_cast<int>(kind)) + ",'" +
                 std::string(EventKindName(kind)) + "')";
    }
    return std::string("BEGIN IMMEDIATE;") + SchemaSql +
           "INSERT OR REPLACE INTO kinds (kind, name) VALUES " + kinds +
           ";PRAGMA application_id=" + std::to_string(ApplicationId) +
           ";PRAGMA user_version=" + std::to_string(EventStoreSchemaVersion) + ";COMMIT;";
}

constexpr const char* EventColumns =
    "SELECT id, time_ms, utc_offset_minutes, kind, bar_code, spn, fmi, details FROM events";

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using OwnedStatement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a kept statement when a call is done with it, however it ends, so
// that it holds no read lock between calls.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    return text != nullptr
               ? std::string(reinterpret_cast<const char*>(text),
                             static_cast<size_t>(sqlite3_column_bytes(statement, column)))
               : std::string();
}

Event EventOfRow(sqlite3_stmt* statement) {
    Event event;
    event.Id = sqlite3_column_int64(statement, 0);
    event.Time.UtcMilliseconds = sqlite3_column_int64(statement, 1);
    event.Time.OffsetMinutes = sqlite3_column_int(statement, 2);
    // A kind this program does not know (written by a newer one) keeps its
    // number and is named "unknown".
    event.Kind = static_cast<EventKind>(sqlite3_column_int(statement, 3));
    event.BarCode = ColumnText(statement, 4);
    event.Code.Spn = static_cast<uint32_t>(sqlite3_column_int64(statement, 5));
    event.Code.Fmi = static_cast<uint8_t>(sqlite3_column_int(statement, 6));
    ReadEventDetails(ColumnText(statement, 7), event);
    return event;
}

// The WHERE clause of a query's conditions, with named values that
// BindQueryConditions fills in; empty when it has none.
std::string QueryConditions(const EventQuery& query) {
    std::string where;
    const auto condition = [&where](const std::string& text) {
        where += where.empty() ? " WHERE " : " AND ";
        where += text;
    };
    if (query.SinceUtcMilliseconds) {
        condition("time_ms >= :since");
    }
    if (query.UntilUtcMilliseconds) {
        condition("time_ms < :until");
    }
    if (!query.Kinds.empty()) {
        std::string kinds;
        for (const EventKind kind : query.Kinds) {
            kinds += kinds.empty() ? "" : ",";
            kinds += std::to_string(static_cast<int>(kind));
        }
        condition("kind IN (" + kinds + ")");
    }
    if (query.BarCode) {
        condition("bar_code = :bar_code");
    }
    if (query.Spn) {
        condition("spn = :spn");
    }
    if (query.Fmi) {
        condition("fmi = :fmi");
    }
    if (query.After) {
        // The bound on time alone lets the time index find the page's start;
        // the rest orders events of one millisecond by their number.
        condition(query.NewestFirst
                      ? "time_ms <= :after_time AND (time_ms < :after_time OR id < :after_id)"
                      : "time_ms >= :after_time AND (time_ms > :after_time OR id > :after_id)");
    }
    return where;
}

void BindQueryConditions(sqlite3_stmt* statement, const EventQuery& query) {
    const auto bind = [statement](const char* name) {
        return sqlite3_bind_parameter_index(statement, name);
    };
    if (query.SinceUtcMilliseconds) {
        sqlite3_bind_int64(statement, bind(":since"), *query.SinceUtcMilliseconds);
    }
    if (query.UntilUtcMilliseconds) {
        sqlite3_bind_int64(statement, bind(":until"), *query.UntilUtcMilliseconds);
    }
    if (query.BarCode) {
        BindText(statement, bind(":bar_code"), *query.BarCode);
    }
    if (query.Spn) {
        sqlite3_bind_int64(statement, bind(":spn"), *query.Spn);
    }
    if (query.Fmi) {
        sqlite3_bind_int(statement, bind(":fmi"), *query.Fmi);
    }
    if (query.After) {
        sqlite3_bind_int64(statement, bind(":after_time"), query.After->UtcMilliseconds);
        sqlite3_bind_int64(statement, bind(":after_id"), query.After->Id);
    }
}

// What stands at the store's path, told before SQLite opens anything: SQLite
// opens with a blocking open (a FIFO would hold it for good), would read a
// device as a file, and would first take up a log beside a file that is no
// database and may change that log, which belongs with the damaged file as
// it was. The files SQLite keeps beside the store are looked at too: it
// opens them the same way.
enum class FileAtPath { Missing, Database, NoDatabase, Refused, Unreadable };

FileAtPath LookAtStoreFiles(const std::string& path, std::string& why) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        char ignored = 0;
        size_t length = 0;
        const FileReadResult companion = ReadFileStart(path + suffix, &ignored, 0, length);
        if (companion.Status == FileReadStatus::Failed && companion.NotRegular) {
            why = path + suffix + ": " + companion.Error;
            return FileAtPath::Refused;
        }
    }
    char header[16] = {};
    size_t got = 0;
    const FileReadResult read = ReadFileStart(path, header, sizeof header, got);
    switch (read.Status) {
    case FileReadStatus::Missing:
        return FileAtPath::Missing;
    case FileReadStatus::Failed:
        why = read.Error;
        return read.NotRegular ? FileAtPath::Refused : FileAtPath::Unreadable;
    case FileReadStatus::Ok:
        break;
    }
    // An empty file is a store another writer has only just made.
    if (got == 0) {
        return FileAtPath::Database;
    }
    return got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0
               ? FileAtPath::Database
               : FileAtPath::NoDatabase;
}

} // namespace

bool SqlStatus::Damaged() const {
    const int primary = Code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool SqlStatus::Transient() const {
    switch (Code & 0xFF) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

StoreConnection::StoreConnection(sqlite3* db) : db_(db) {}

StoreConnection::~StoreConnection() {
    for (sqlite3_stmt* statement :
         {begin_, commit_, insertEvent_, deleteOpenCodes_, insertOpenCode_, selectOpenCodes_,
          selectAfter_, selectLastId_, selectPosition_, upsertPosition_}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

SqlStatus StoreConnection::Status(int code) const {
    if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) {
        return {};
    }
    return {code, sqlite3_errmsg(db_)};
}

SqlStatus StoreConnection::Execute(const char* sql) {
    return Status(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

std::unique_ptr<StoreConnection> StoreConnection::Open(const std::string& path,
                                                       ConnectionOpen& outcome, SqlStatus& status,
                                                       int& newerVersion) {
    // SQLite answers some meetings of two openers at once with "busy" at
    // once rather than through the busy wait (one changing the journal
    // mode while the other reads, two that both want to write after
    // reading): the open is tried again for as long as the wait allows.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(OpenBusyMilliseconds);
    for (;;) {
        std::unique_ptr<StoreConnection> connection = OpenOnce(path, outcome, status, newerVersion);
        const int primary = status.Code & 0xFF;
        if (connection != nullptr || (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) ||
            std::chrono::steady_clock::now() >= deadline) {
            return connection;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::unique_ptr<StoreConnection> StoreConnection::OpenOnce(const std::string& path,
                                                           ConnectionOpen& outcome,
                                                           SqlStatus& status, int& newerVersion) {
    outcome = ConnectionOpen::Failed;
    std::string reason;
    switch (LookAtStoreFiles(path, reason)) {
    case FileAtPath::Refused:
        outcome = ConnectionOpen::Refused;
        status = {SQLITE_CANTOPEN, reason};
        return nullptr;
    case FileAtPath::NoDatabase:
        outcome = ConnectionOpen::Damaged;
        status = {SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB)};
        return nullptr;
    case FileAtPath::Unreadable:
        status = {SQLITE_CANTOPEN, reason};
        return nullptr;
    case FileAtPath::Missing:
    case FileAtPath::Database:
        break;
    }
    sqlite3* db = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        status = {opened, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(opened)};
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<StoreConnection> connection(new StoreConnection(db));
    sqlite3_extended_result_codes(db, 1);
    // Another writer may be making this very store (its schema, the switch
    // to WAL) or holding the lock for a checkpoint: worth a wait at the
    // start, where no tick waits with it.
    sqlite3_busy_timeout(db, OpenBusyMilliseconds);
    if (sqlite3_db_readonly(db, "main") == 1) {
        status = {SQLITE_READONLY, "the file is read-only"};
        return nullptr;
    }
    const auto failed = [&](const SqlStatus& why) {
        status = why;
        outcome = why.Damaged() ? ConnectionOpen::Damaged : ConnectionOpen::Failed;
        return nullptr;
    };

    // The first reads of the file: a file that is no database, or whose
    // header does not match its size, fails here. One read transaction, so
    // that the marks and the tables are seen as of one moment: read apart,
    // they could straddle the commit of another writer making the store and
    // show its tables without the marks that came with them.
    std::string applicationId;
    std::string version;
    std::string objects;
    SqlStatus read = connection->Execute("BEGIN");
    for (const auto& [sql, value] :
         {std::pair<const char*, std::string*>{"PRAGMA application_id", &applicationId},
          {"PRAGMA user_version", &version},
          {"SELECT count(*) FROM sqlite_master", &objects}}) {
        if (read.Ok()) {
            read = connection->ReadValue(sql, *value);
        }
    }
    if (read.Ok()) {
        read = connection->Execute("COMMIT");
    }
    if (!read.Ok()) {
        connection->Rollback();
        return failed(read);
    }
    if (std::stoll(version) > EventStoreSchemaVersion) {
        outcome = ConnectionOpen::NewerSchema;
        newerVersion = static_cast<int>(std::stoll(version));
        return nullptr;
    }
    const bool empty = objects == "0";
    if (!empty && std::stoll(applicationId) != ApplicationId) {
        outcome = ConnectionOpen::NotAStore;
        return nullptr;
    }

    // WAL: a writer never waits for a reader (the Event Log window, vx30ctl
    // events), and a commit is one append to the log. With synchronous
    // NORMAL a commit is not synced to the disk; the log is synced at each
    // checkpoint instead. A process killed at any moment (SIGKILL, a crash)
    // loses at most the event it was writing: every commit that returned
    // is in the operating system's hands and in the file when the store is
    // opened again. A power loss or an operating system crash may take the
    // commits since the last checkpoint with it, but never leaves a torn
    // file.
    std::string journal;
    SqlStatus step = connection->ReadValue("PRAGMA journal_mode=WAL", journal);
    if (!step.Ok()) {
        return failed(step);
    }
    if (journal != "wal") {
        status = {SQLITE_CANTOPEN,
                  "no write-ahead log can be kept beside the file (journal mode " + journal + ")"};
        return nullptr;
    }
    step = connection->Execute("PRAGMA synchronous=NORMAL");
    if (step.Ok() && empty) {
        step = connection->Execute(CreateSchemaSql().c_str());
        if (!step.Ok()) {
            connection->Rollback();
        }
    }
    if (step.Ok()) {
        step = connection->Prepare();
    }
    // The end of the sequence is where every append goes: a page there that
    // does not hold together shows now rather than on the first event.
    int64_t last = 0;
    if (step.Ok()) {
        step = connection->LastEventId(last);
    }
    if (!step.Ok()) {
        return failed(step);
    }
    sqlite3_busy_timeout(db, BusyMilliseconds);
    status = {};
    outcome = ConnectionOpen::Ready;
    return connection;
}

SqlStatus StoreConnection::ReadValue(const char* sql, std::string& value) {
    value.clear();
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &raw, nullptr);
    const OwnedStatement statement(raw);
    if (code == SQLITE_OK) {
        code = sqlite3_step(raw);
        if (code == SQLITE_ROW) {
            value = ColumnText(raw, 0);
        }
    }
    return Status(code);
}

SqlStatus StoreConnection::Prepare() {
    const struct {
        sqlite3_stmt** statement;
        const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&insertEvent_, "INSERT INTO events (time_ms, utc_offset_minutes, kind, bar_code, spn, "
                        "fmi, details) VALUES (?, ?, ?, ?, ?, ?, ?)"},
        {&deleteOpenCodes_, "DELETE FROM open_codes WHERE bar_code = ?"},
        {&insertOpenCode_, "INSERT OR REPLACE INTO open_codes (bar_code, spn, fmi, lamp_status, "
                           "occurrences, engine_hours_raw) VALUES (?, ?, ?, ?, ?, ?)"},
        {&selectOpenCodes_, "SELECT spn, fmi, lamp_status, occurrences, engine_hours_raw FROM "
                            "open_codes WHERE bar_code = ? ORDER BY spn, fmi"},
        {&selectAfter_, "SELECT id, time_ms, utc_offset_minutes, kind, bar_code, spn, fmi, "
                        "details FROM events WHERE id > ? ORDER BY id LIMIT ?"},
        {&selectLastId_, "SELECT coalesce(max(id), 0) FROM events"},
        {&selectPosition_, "SELECT position FROM consumers WHERE name = ?"},
        {&upsertPosition_, "INSERT INTO consumers (name, position) VALUES (?, ?) ON "
                           "CONFLICT (name) DO UPDATE SET position = excluded.position"},
    };
    for (const auto& entry : statements) {
        const int code = sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT,
                                            entry.statement, nullptr);
        if (code != SQLITE_OK) {
            return Status(code);
        }
    }
    return {};
}

void StoreConnection::SetBusyWait(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

SqlStatus StoreConnection::Begin() {
    const StatementUse use(begin_);
    return Status(sqlite3_step(begin_));
}

SqlStatus StoreConnection::Commit() {
    const StatementUse use(commit_);
    return Status(sqlite3_step(commit_));
}

void StoreConnection::Rollback() {
    if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

SqlStatus StoreConnection::InsertEvent(const Event& event, int64_t& id) {
    const StatementUse use(insertEvent_);
    sqlite3_bind_int64(insertEvent_, 1, event.Time.UtcMilliseconds);
    sqlite3_bind_int(insertEvent_, 2, event.Time.OffsetMinutes);
    sqlite3_bind_int(insertEvent_, 3, static_cast<int>(event.Kind));
    BindText(insertEvent_, 4, event.BarCode);
    if (IsTroubleCodeKind(event.Kind)) {
        sqlite3_bind_int64(insertEvent_, 5, event.Code.Spn);
        sqlite3_bind_int(insertEvent_, 6, event.Code.Fmi);
    }
    const std::string details = EventDetailsJson(event);
    if (!details.empty()) {
        BindText(insertEvent_, 7, details);
    }
    const SqlStatus status = Status(sqlite3_step(insertEvent_));
    id = status.Ok() ? sqlite3_last_insert_rowid(db_) : 0;
    return status;
}

SqlStatus StoreConnection::ReplaceOpenCodes(const std::string& barCode,
                                            const std::vector<OpenCode>& codes) {
    {
        const StatementUse use(deleteOpenCodes_);
        BindText(deleteOpenCodes_, 1, barCode);
        const SqlStatus status = Status(sqlite3_step(deleteOpenCodes_));
        if (!status.Ok()) {
            return status;
        }
    }
    for (const OpenCode& code : codes) {
        const StatementUse use(insertOpenCode_);
        BindText(insertOpenCode_, 1, barCode);
        sqlite3_bind_int64(insertOpenCode_, 2, code.Spn);
        sqlite3_bind_int(insertOpenCode_, 3, code.Fmi);
        sqlite3_bind_int(insertOpenCode_, 4, code.LampStatus);
        sqlite3_bind_int(insertOpenCode_, 5, code.Occurrences);
        sqlite3_bind_int64(insertOpenCode_, 6, code.EngineHoursRaw);
        const SqlStatus status = Status(sqlite3_step(insertOpenCode_));
        if (!status.Ok()) {
            return status;
        }
    }
    return {};
}

SqlStatus StoreConnection::ReadOpenCodes(const std::string& barCode, std::vector<OpenCode>& codes) {
    codes.clear();
    const StatementUse use(selectOpenCodes_);
    BindText(selectOpenCodes_, 1, barCode);
    int code = SQLITE_OK;
    while ((code = sqlite3_step(selectOpenCodes_)) == SQLITE_ROW) {
        OpenCode open;
        open.Spn = static_cast<uint32_t>(sqlite3_column_int64(selectOpenCodes_, 0));
        open.Fmi = static_cast<uint8_t>(sqlite3_column_int(selectOpenCodes_, 1));
        open.LampStatus = static_cast<uint8_t>(sqlite3_column_int(selectOpenCodes_, 2));
        open.Occurrences = static_cast<uint8_t>(sqlite3_column_int(selectOpenCodes_, 3));
        open.EngineHoursRaw = static_cast<uint32_t>(sqlite3_column_int64(selectOpenCodes_, 4));
        codes.push_back(open);
    }
    const SqlStatus status = Status(code);
    if (!status.Ok()) {
        codes.clear();
    }
    return status;
}

SqlStatus StoreConnection::Query(const EventQuery& query, std::vector<Event>& events) {
    events.clear();
    const SqlStatus status = Query(query, [&events](const Event& event) {
        events.push_back(event);
        return true;
    });
    if (!status.Ok()) {
        events.clear();
    }
    return status;
}

SqlStatus StoreConnection::Query(const EventQuery& query, const EventVisitor& visit) {
    std::string sql = EventColumns + QueryConditions(query);
    sql += query.NewestFirst ? " ORDER BY time_ms DESC, id DESC" : " ORDER BY time_ms, id";
    if (query.Limit > 0) {
        sql += " LIMIT :limit";
    }
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr);
    const OwnedStatement statement(raw);
    if (prepared != SQLITE_OK) {
        return Status(prepared);
    }
    BindQueryConditions(raw, query);
    if (query.Limit > 0) {
        sqlite3_bind_int64(raw, sqlite3_bind_parameter_index(raw, ":limit"), query.Limit);
    }
    int code = SQLITE_OK;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        if (!visit(EventOfRow(raw))) {
            code = SQLITE_DONE;
            break;
        }
    }
    return Status(code);
}

SqlStatus StoreConnection::Count(const EventQuery& query, int64_t& count) {
    count = 0;
    const std::string sql = "SELECT count(*) FROM events" + QueryConditions(query);
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr);
    const OwnedStatement statement(raw);
    if (prepared != SQLITE_OK) {
        return Status(prepared);
    }
    BindQueryConditions(raw, query);
    const int code = sqlite3_step(raw);
    if (code != SQLITE_ROW) {
        return Status(code);
    }
    count = sqlite3_column_int64(raw, 0);
    return Status(SQLITE_OK);
}

SqlStatus StoreConnection::EventsAfter(int64_t position, int32_t limit,
                                       std::vector<Event>& events) {
    events.clear();
    const StatementUse use(selectAfter_);
    sqlite3_bind_int64(selectAfter_, 1, position);
    sqlite3_bind_int(selectAfter_, 2, limit);
    int code = SQLITE_OK;
    while ((code = sqlite3_step(selectAfter_)) == SQLITE_ROW) {
        events.push_back(EventOfRow(selectAfter_));
    }
    const SqlStatus status = Status(code);
    if (!status.Ok()) {
        events.clear();
    }
    return status;
}

SqlStatus StoreConnection::LastEventId(int64_t& id) {
    const StatementUse use(selectLastId_);
    const int code = sqlite3_step(selectLastId_);
    id = code == SQLITE_ROW ? sqlite3_column_int64(selectLastId_, 0) : 0;
    return Status(code);
}

SqlStatus StoreConnection::StoreId(std::string& id) {
    constexpr const char* Select = "SELECT value FROM store_info WHERE name = 'id'";
    const SqlStatus read = ReadValue(Select, id);
    if (read.Ok() && !id.empty()) {
        return read;
    }
    // Its own table, made when first needed: a store written before it
    // existed gets one the same way, and older programs pass it over.
    const SqlStatus made = Execute("CREATE TABLE IF NOT EXISTS store_info ("
                                   "name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
                                   "INSERT OR IGNORE INTO store_info (name, value) "
                                   "VALUES ('id', lower(hex(randomblob(16))))");
    if (!made.Ok()) {
        return made;
    }
    return ReadValue(Select, id);
}

SqlStatus StoreConnection::ConsumerPosition(const std::string& consumer, int64_t& position,
                                            bool& known) {
    const StatementUse use(selectPosition_);
    BindText(selectPosition_, 1, consumer);
    const int code = sqlite3_step(selectPosition_);
    known = code == SQLITE_ROW;
    position = known ? sqlite3_column_int64(selectPosition_, 0) : 0;
    return Status(code);
}

SqlStatus StoreConnection::SetConsumerPosition(const std::string& consumer, int64_t position) {
    const StatementUse use(upsertPosition_);
    BindText(upsertPosition_, 1, consumer);
    sqlite3_bind_int64(upsertPosition_, 2, position);
    return Status(sqlite3_step(upsertPosition_));
}

} // namespace vx30

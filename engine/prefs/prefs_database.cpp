/*
 * Keeps preference rows in a one-table SQLite file and lets the kind of failure decide whether
 * that file is used, left alone or replaced. Open and Reconnect both go through TryOpen, which
 * checks the file before handing over its rows, and Failed turns SQLite codes into the verdict
 * they branch on. A null db means no writable connection: Write then refuses, and Reconnect or
 * Open has to succeed first. The retry flag tells Reconnect whether it may try. TryOpen leaves its
 * handle in db even when it fails, so its callers run Close before they rename or reopen the file.
 */
#include "engine/prefs/prefs_database.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>

#include "engine/core/log.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Owns one prepared statement.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK;
    }
    // Runs at the end of the enclosing scope, so a statement is gone before the caller closes its
    // connection. After a failed prepare the handle is null, which sqlite3_finalize accepts.
    ~Statement() { sqlite3_finalize(stmt); }
    // A copy would finalize the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return ok; }
    sqlite3_stmt* Get() const { return stmt; }

private:
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
};

// UTC in a form that sorts by time and suits a file name, such as "20240131-235959": 15
// characters, well within the buffer.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Moves the file (and its WAL companions) aside; never deletes anything.
bool MoveAside(const std::string& path, std::string& aside) {
    // The connection has to be closed by now; both callers do so first. The main file goes first,
    // and if that fails the companions stay beside it, so the set is not split.
    aside = PrefsDatabase::AsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Preference file ", path, " could not be moved aside: ", ec.message());
        return false;
    }
    // SQLite finds a WAL by the database's name plus "-wal", so the companions take the new base
    // name. One left behind would sit next to the fresh file created at the old path. Errors here
    // are ignored because the main file has already moved.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored))
            fs::rename(path + suffix, aside + suffix, ignored);
    }
    return true;
}

constexpr int kLockWaitMs = 2000;
// Negative, so it cannot collide with a SQLite code masked to 0..255.
constexpr int kNotOurs = -1;
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// A path as the path part of a "file:" URI.
std::string UriPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a UTF-8 byte such as 0xC3 has to compare as at least 0x7f and
    // give valid indexes 12 and 3, hence "%C3". Likewise '?' (0x3F) becomes "%3F" and cannot start
    // the query part early. A space is kept as it is.
    for (const unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// SQLITE_OK with `hasTable` telling whether our table exists; kNotOurs when the file holds
// other tables but not ours, or ours without its columns; else the failing SQLite code.
int CheckSchema(sqlite3* db, bool& hasTable, std::string& error) {
    hasTable = false;
    bool others = false;
    {
        // The name filter skips SQLite's own tables, so they don't count as somebody else's.
        Statement tables(db,
                         "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
        if (!tables.Ok())
            return sqlite3_errcode(db) & 0xff;
        int rc;
        while ((rc = sqlite3_step(tables.Get())) == SQLITE_ROW) {
            // Foreign tables beside ours are tolerated: `others` matters below only when "prefs"
            // is absent. A new, empty file has neither and passes with hasTable false, which makes
            // TryOpen create the table.
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.Get(), 0));
            (name && std::string(name) == "prefs" ? hasTable : others) = true;
        }
        if (rc != SQLITE_DONE)
            return rc & 0xff;
    }
    if (!hasTable) {
        if (!others)
            return SQLITE_OK;
        error = "it holds tables of something else";
        return kNotOurs;
    }
    std::set<std::string> columns;
    // Column 1 of each table_info row is the column's name. Extra columns are accepted; the three
    // that ReadRows selects must be there.
    Statement info(db, "PRAGMA table_info(prefs)");
    if (!info.Ok())
        return sqlite3_errcode(db) & 0xff;
    int rc;
    while ((rc = sqlite3_step(info.Get())) == SQLITE_ROW)
        if (const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.Get(), 1)))
            columns.insert(name);
    if (rc != SQLITE_DONE)
        return rc & 0xff;
    for (const char* column : {"key", "type", "value"})
        if (!columns.contains(column)) {
            error = std::string("its table has no column '") + column + "'";
            return kNotOurs;
        }
    return SQLITE_OK;
}

// Every row of our table; SQLITE_DONE when all were read.
int ReadRows(sqlite3* db, const std::string& file, std::vector<PrefRow>& rows) {
    rows.clear();
    Statement select(db, "SELECT key, type, value FROM prefs");
    if (!select.Ok())
        return sqlite3_errcode(db) & 0xff;
    int step;
    while ((step = sqlite3_step(select.Get())) == SQLITE_ROW) {
        PrefRow row;
        // The text is fetched before its byte count, since the count refers to the converted text.
        // Using the count keeps keys with embedded zero bytes whole.
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 0));
        if (!key)
            continue;
        row.key.assign(key, static_cast<size_t>(sqlite3_column_bytes(select.Get(), 0)));
        const int type = sqlite3_column_int(select.Get(), 1);
        switch (type) {
            case static_cast<int>(PrefType::Int):
                row.type = PrefType::Int;
                row.intValue = sqlite3_column_int(select.Get(), 2);
                break;
            case static_cast<int>(PrefType::Float): {
                const double value = sqlite3_column_double(select.Get(), 2);
                // Written as a negated "<=" so that NaN fails as well as infinity and values such
                // as 1e39, which the cast below could not represent.
                if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
                    Log::Warning("Preference file ", file, ": key '", row.key, "' holds ", value,
                                 ", beyond a float; ignored");
                    // Continues the row loop, not the switch: the row is left out of the result
                    // but stays in the file.
                    continue;
                }
                row.type = PrefType::Float;
                row.floatValue = static_cast<float>(value);
                break;
            }
            case static_cast<int>(PrefType::String): {
                row.type = PrefType::String;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 2));
                row.stringValue.assign(text ? text : "",
                                       static_cast<size_t>(sqlite3_column_bytes(select.Get(), 2)));
                break;
            }
            default:
                Log::Warning("Preference file ", file, ": key '", row.key, "' has unknown type ", type,
                             "; ignored");
                continue;
        }
        rows.push_back(std::move(row));
    }
    // SQLITE_DONE is 101 and survives the mask. On any other result `rows` may be partly filled,
    // and the callers clear it.
    return step & 0xff;
}

}  // namespace

std::string PrefsDatabase::AsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + Timestamp();
    std::string name = base;
    std::error_code ec;
    // Two files set aside within one second get "...-235959" and then "...-235959-1". An error
    // from exists counts as "not there", which ends the loop.
    for (int n = 1; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Masking reduces an extended code to its primary one: 266, a read I/O error, becomes 10,
// SQLITE_IOERR. Has to run before Close, because the default case asks the connection for its
// message, and does so only if no earlier step supplied one.
PrefsDatabase::Verdict PrefsDatabase::Failed(int code, std::string& error) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Verdict::Corrupt;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Verdict::InUse;
        default:
            // I/O errors, a full disk, a read-only folder, no memory: the file may be fine.
            if (error.empty() && db)
                error = sqlite3_errmsg(db);
            return Verdict::Unavailable;
    }
}

int PrefsDatabase::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        error = message ? message : sqlite3_errmsg(db);
    // The message belongs to SQLite's allocator, so it is copied into `error` before being freed
    // here; null is fine.
    sqlite3_free(message);
    return rc & 0xff;
}

// Expects db to be null, or the old handle would be lost. On failure the caller must call Close,
// as SQLite usually hands out a handle even when opening fails.
PrefsDatabase::Verdict PrefsDatabase::TryOpen(std::vector<PrefRow>& rows, std::string& error,
                                              bool waitForLocks) {
    rows.clear();
    error.clear();
    if (const int rc = sqlite3_open_v2(
            path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        return Failed(rc, error);
    }
    // With a timeout of 0 a locked file answers SQLITE_BUSY at once, which Failed maps to InUse.
    sqlite3_busy_timeout(db, waitForLocks ? kLockWaitMs : 0);
    // WAL with FULL sync: a commit is on disk when it returns, and survives a killed process.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"})
        if (const int rc = Exec(pragma, error); rc != SQLITE_OK)
            return Failed(rc, error);
    {
        // SQLite reads the file lazily, so a successful open proves little about its content. A
        // sound file gives the single row "ok"; otherwise the first row describes a problem and
        // goes into the log. The inner scope finalizes the statement before the table is created.
        Statement check(db, "PRAGMA quick_check");
        if (!check.Ok())
            return Failed(sqlite3_errcode(db), error);
        if (const int rc = sqlite3_step(check.Get()); rc != SQLITE_ROW)
            return Failed(rc, error);
        const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
        if (!result || std::string(result) != "ok") {
            error = std::string("integrity check failed: ") + (result ? result : "?");
            return Verdict::Corrupt;
        }
    }
    bool hasTable = false;
    if (const int rc = CheckSchema(db, hasTable, error); rc == kNotOurs)
        return Verdict::Corrupt;
    else if (rc != SQLITE_OK)
        return Failed(rc, error);
    if (!hasTable)
        if (const int rc = Exec(kCreateTable, error); rc != SQLITE_OK)
            return Failed(rc, error);
    if (const int rc = ReadRows(db, path, rows); rc != SQLITE_DONE) {
        rows.clear();
        return Failed(rc, error);
    }
    // Restores the wait for later writes, which Reconnect had switched off for the opening steps.
    sqlite3_busy_timeout(db, kLockWaitMs);
    return Verdict::Ok;
}

bool PrefsDatabase::ReadOnly(std::vector<PrefRow>& rows) {
    // Read-only still needs the -shm file of a WAL store; "immutable" reads the main file alone,
    // which after a clean close holds everything.
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        const std::string uri = "file:" + UriPath(path) + query;
        sqlite3* reader = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &reader,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            bool hasTable = false;
            std::string ignored;
            rc = CheckSchema(reader, hasTable, ignored);
            // A file without our table counts as a successful read of zero rows.
            if (rc == SQLITE_OK)
                rc = hasTable ? ReadRows(reader, path, rows) : SQLITE_DONE;
        }
        sqlite3_close_v2(reader);
        if (rc == SQLITE_DONE)
            return true;
        rows.clear();
    }
    return false;
}

// The flag stays set until Open starts over, Reconnect succeeds or Write commits, so repeated
// failed saves add no further entries.
void PrefsDatabase::ReportOutage(const std::string& message) {
    if (outageReported)
        return;
    outageReported = true;
    Log::Error(message);
}

bool PrefsDatabase::Open(const std::string& file, std::vector<PrefRow>& rows) {
    // Drops the earlier connection without writing anything; pending values are the caller's
    // concern.
    Close();
    path = file;
    retry = false;
    outageReported = false;
    std::error_code ec;
    const fs::path parent = fs::path(file).parent_path();
    // A failure here is not examined: TryOpen then fails too, and its verdict decides.
    if (!parent.empty())
        fs::create_directories(parent, ec);

    std::string error;
    Verdict verdict = TryOpen(rows, error, true);
    if (verdict == Verdict::Ok)
        return true;
    Close();
    rows.clear();
    switch (verdict) {
        // Here retry stays false, so Reconnect refuses and nothing is written until Open is called
        // again. The rows are empty, since the file's values were not read.
        case Verdict::InUse:
            Log::Error("Preference file ", path, " is in use (", error,
                       "); keeping it and working in memory");
            return false;
        case Verdict::Corrupt: {
            // Set before the move, so that a failed rename is tried again by the next Reconnect.
            retry = true;
            std::string aside;
            if (!MoveAside(path, aside))
                return false;
            Log::Error("Preference file ", path, " is unreadable (", error, "); moved to ", aside,
                       " and starting from defaults");
            if (TryOpen(rows, error, true) == Verdict::Ok)
                return true;
            Close();
            rows.clear();
            ReportOutage("Preference file " + path + " cannot be created (" + error +
                         "); working in memory and trying again at the next save");
            return false;
        }
        default: {
            retry = true;
            // With no file there is nothing to read, so the read-only attempt is skipped.
            if (!fs::exists(path, ec)) {
                ReportOutage("Preference file " + path + " cannot be created (" + error +
                             "); working in memory and trying again at the next save");
                return false;
            }
            const bool read = ReadOnly(rows);
            ReportOutage("Preference file " + path + " cannot be written now (" + error + "); keeping it, " +
                         (read ? "read " + std::to_string(rows.size()) + " values from it"
                               : std::string("could not read it either")) +
                         ", working in memory and trying again at the next save");
            return false;
        }
    }
}

bool PrefsDatabase::Reconnect(std::vector<PrefRow>& rows, bool& fresh) {
    fresh = false;
    // Already connected: `rows` is left untouched, so it carries nothing newly read.
    if (db)
        return true;
    if (!retry || path.empty())
        return false;
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);
    std::string error;
    Verdict verdict = TryOpen(rows, error, false);
    if (verdict == Verdict::Corrupt) {
        Close();
        std::string aside;
        if (!MoveAside(path, aside))
            return false;
        Log::Error("Preference file ", path, " is unreadable (", error, "); moved to ", aside,
                   " and writing the values in memory to a fresh file");
        // Set once the old file is gone, before the second attempt, so it can be true even when
        // this returns false. The next call resets it.
        fresh = true;
        verdict = TryOpen(rows, error, false);
    }
    if (verdict != Verdict::Ok) {
        Close();
        rows.clear();
        return false;
    }
    if (outageReported)
        Log::Info("Preference file ", path, " can be written again");
    outageReported = false;
    return true;
}

bool PrefsDatabase::Write(bool clearAll, const std::vector<PrefRow>& rows) {
    if (!db)
        return false;
    std::string error;
    // Takes the write lock up front, so a busy file shows before any row is touched.
    int rc = Exec("BEGIN IMMEDIATE", error);
    // Clearing comes before the rows, so values set after a delete-all survive it.
    if (rc == SQLITE_OK && clearAll)
        rc = Exec("DELETE FROM prefs", error);
    if (rc == SQLITE_OK) {
        Statement upsert(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
        Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
        if (!upsert.Ok() || !remove.Ok())
            rc = sqlite3_errcode(db) & 0xff;
        // Rows apply in order: if a key appears twice, the later row wins. The first failure ends
        // the loop.
        for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
            const PrefRow& row = rows[i];
            sqlite3_stmt* s = row.deleted ? remove.Get() : upsert.Get();
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            // SQLITE_STATIC makes SQLite use the row's own memory without copying. That holds
            // because `rows` is not changed while the statements live.
            sqlite3_bind_text(s, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
            if (!row.deleted) {
                sqlite3_bind_int(s, 2, static_cast<int>(row.type));
                switch (row.type) {
                    case PrefType::Int:
                        sqlite3_bind_int(s, 3, row.intValue);
                        break;
                    case PrefType::Float:
                        // Widening a float to double is exact, so the cast in ReadRows returns the
                        // same value.
                        sqlite3_bind_double(s, 3, row.floatValue);
                        break;
                    case PrefType::String:
                        sqlite3_bind_text(s, 3, row.stringValue.data(),
                                          static_cast<int>(row.stringValue.size()), SQLITE_STATIC);
                        break;
                }
            }
            if (const int step = sqlite3_step(s); step != SQLITE_DONE)
                rc = step & 0xff;
        }
        // Captured before the ROLLBACK below, which would replace the connection's last message.
        if (rc != SQLITE_OK && error.empty())
            error = sqlite3_errmsg(db);
    }
    if (rc == SQLITE_OK)
        rc = Exec("COMMIT", error);
    if (rc == SQLITE_OK) {
        if (outageReported)
            Log::Info("Preference file ", path, " written again");
        outageReported = false;
        return true;
    }
    std::string ignored;
    // Its result is dropped: when BEGIN itself failed there is no transaction to undo.
    Exec("ROLLBACK", ignored);
    const Verdict verdict = Failed(rc, error);
    ReportOutage("Preference file " + path + ": write failed (" + error +
                 "); keeping the values in memory and trying again at the next save");
    // A busy file keeps its connection, so the next Write can simply try again. Even a corrupt
    // verdict moves nothing here; Reconnect examines the file afresh and decides.
    if (verdict != Verdict::InUse) {
        // A full disk or an I/O error may have left the connection unusable: start afresh.
        Close();
        retry = true;
    }
    return false;
}

// Nulling db makes repeated calls harmless, the destructor's included. The path and retry flag are
// kept, as Reconnect needs both.
void PrefsDatabase::Close() {
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

}  // namespace Engine

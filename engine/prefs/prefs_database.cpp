#include "engine/prefs/prefs_database.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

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
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return ok; }
    sqlite3_stmt* Get() const { return stmt; }

private:
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
};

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
    aside = PrefsDatabase::AsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Preference file ", path, " could not be moved aside: ", ec.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored))
            fs::rename(path + suffix, aside + suffix, ignored);
    }
    return true;
}

}  // namespace

std::string PrefsDatabase::AsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + Timestamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 1; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

bool PrefsDatabase::FileIsBad() const {
    switch (failure) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return false;  // another process holds it, or a passing fault: the file may be fine
        default:
            return true;
    }
}

bool PrefsDatabase::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return true;
    failure = rc & 0xff;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

bool PrefsDatabase::TryOpen(const std::string& file, std::vector<PrefRow>& rows, std::string& error) {
    rows.clear();
    failure = SQLITE_CORRUPT;  // steps that fail without a code of their own count as a bad file
    if (const int rc = sqlite3_open_v2(
            file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        rc != SQLITE_OK) {
        failure = rc & 0xff;
        error = db ? sqlite3_errmsg(db) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    // WAL with FULL sync: a commit is on disk when it returns, and survives a killed process.
    if (!Exec("PRAGMA journal_mode=WAL", error) || !Exec("PRAGMA synchronous=FULL", error))
        return false;
    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.Ok()) {
            failure = sqlite3_errcode(db) & 0xff;
            error = sqlite3_errmsg(db);
            return false;
        }
        if (const int rc = sqlite3_step(check.Get()); rc != SQLITE_ROW) {
            failure = rc & 0xff;
            error = sqlite3_errmsg(db);
            return false;
        }
        const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
        if (!result || std::string(result) != "ok") {
            error = std::string("integrity check failed: ") + (result ? result : "?");
            return false;
        }
    }
    if (!Exec(
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
            error))
        return false;
    Statement select(db, "SELECT key, type, value FROM prefs");
    if (!select.Ok()) {
        failure = sqlite3_errcode(db) & 0xff;
        error = sqlite3_errmsg(db);
        return false;
    }
    int step;
    while ((step = sqlite3_step(select.Get())) == SQLITE_ROW) {
        PrefRow row;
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
            case static_cast<int>(PrefType::Float):
                row.type = PrefType::Float;
                row.floatValue = static_cast<float>(sqlite3_column_double(select.Get(), 2));
                break;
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
    if (step != SQLITE_DONE) {
        failure = step & 0xff;
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

bool PrefsDatabase::Open(const std::string& file, std::vector<PrefRow>& rows) {
    Close();
    path = file;
    std::error_code ec;
    const fs::path parent = fs::path(file).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);

    std::string error;
    if (TryOpen(file, rows, error))
        return true;
    Close();
    rows.clear();
    if (!fs::exists(file, ec)) {
        Log::Error("Preference file ", file, " cannot be created: ", error);
        return false;
    }
    if (!FileIsBad()) {
        Log::Error("Preference file ", file, " is in use (", error, "); keeping it and working in memory");
        return false;
    }
    std::string aside;
    if (!MoveAside(file, aside))
        return false;
    Log::Error("Preference file ", file, " is unreadable (", error, "); moved to ", aside,
               " and starting from defaults");
    if (TryOpen(file, rows, error))
        return true;
    Close();
    Log::Error("Preference file ", file, " cannot be created: ", error);
    return false;
}

bool PrefsDatabase::Write(bool clearAll, const std::vector<PrefRow>& rows) {
    if (!db)
        return false;
    std::string error;
    if (!Exec("BEGIN IMMEDIATE", error)) {
        Log::Error("Preference file ", path, ": cannot begin a write: ", error);
        return false;
    }
    bool ok = true;
    if (clearAll)
        ok = Exec("DELETE FROM prefs", error);
    if (ok) {
        Statement upsert(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
        Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
        ok = upsert.Ok() && remove.Ok();
        for (size_t i = 0; ok && i < rows.size(); ++i) {
            const PrefRow& row = rows[i];
            sqlite3_stmt* s = row.deleted ? remove.Get() : upsert.Get();
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            sqlite3_bind_text(s, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
            if (!row.deleted) {
                sqlite3_bind_int(s, 2, static_cast<int>(row.type));
                switch (row.type) {
                    case PrefType::Int:
                        sqlite3_bind_int(s, 3, row.intValue);
                        break;
                    case PrefType::Float:
                        sqlite3_bind_double(s, 3, row.floatValue);
                        break;
                    case PrefType::String:
                        sqlite3_bind_text(s, 3, row.stringValue.data(),
                                          static_cast<int>(row.stringValue.size()), SQLITE_STATIC);
                        break;
                }
            }
            ok = sqlite3_step(s) == SQLITE_DONE;
        }
        if (!ok && error.empty())
            error = sqlite3_errmsg(db);
    }
    if (ok && Exec("COMMIT", error))
        return true;
    Log::Error("Preference file ", path, ": write failed: ", error);
    std::string ignored;
    Exec("ROLLBACK", ignored);
    return false;
}

void PrefsDatabase::Close() {
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

}  // namespace Engine

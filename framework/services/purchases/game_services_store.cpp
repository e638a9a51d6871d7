/*
 * Stores the best score and the highest progress per player in an SQLite file. Open must succeed
 * first: it opens and checks the file, and moves an unusable one aside before trying once more.
 * The reports are upserts that only raise a stored value, and the reads return empty or zero when
 * no database is open. All calls share one connection, which is released by Close, by a new Open
 * or by the destructor.
 */
#include "framework/services/purchases/game_services_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "engine/core/log.h"

namespace Tolvar::Desktop {

namespace fs = std::filesystem;

namespace {

// Owns one prepared statement and finalizes it on leaving scope, which must come before the
// connection closes. Finalizing the null statement of a failed prepare does nothing. Parameters
// count from 1, result columns from 0.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return ok; }
    Statement& Text(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so v need not outlive the bind.
        sqlite3_bind_text(stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(int i, int64_t v) {
        sqlite3_bind_int64(stmt, i, v);
        return *this;
    }
    Statement& Real(int i, double v) {
        sqlite3_bind_double(stmt, i, v);
        return *this;
    }
    int Step() { return sqlite3_step(stmt); }
    sqlite3_stmt* Get() const { return stmt; }

private:
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // The message is copied before it is freed; sqlite3_free accepts null.
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

std::string AsideName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    std::error_code ec;
    // Within one second a name can be taken already, so "-1", "-2" and so on are added until one
    // is free.
    for (int n = 1; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

GameServicesStore::~GameServicesStore() {
    Close();
}

void GameServicesStore::Close() {
    if (db)
        sqlite3_close(db);
    db = nullptr;
}

bool GameServicesStore::TryOpen(std::string& error) {
    // Opened with NOMUTEX, so the connection must not be used by two threads at once. A failed
    // open can still leave a handle, which Open releases through Close.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    if (!Exec(db, "PRAGMA journal_mode=WAL", error) || !Exec(db, "PRAGMA synchronous=FULL", error))
        return false;
    {
        // The check is finalized at the end of its block, before the tables are created.
        // quick_check yields the single row "ok" for a sound file; any other first row describes a
        // problem.
        Statement check(db, "PRAGMA quick_check");
        if (!check.Ok() || check.Step() != SQLITE_ROW) {
            error = sqlite3_errmsg(db);
            return false;
        }
        const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
        if (!result || std::string(result) != "ok") {
            error = std::string("integrity check failed: ") + (result ? result : "?");
            return false;
        }
    }
    return Exec(db,
                "CREATE TABLE IF NOT EXISTS leaderboards (leaderboard TEXT NOT NULL, player TEXT NOT NULL, "
                "score INTEGER NOT NULL, time INTEGER NOT NULL, PRIMARY KEY (leaderboard, player));"
                "CREATE TABLE IF NOT EXISTS achievements (achievement TEXT NOT NULL, player TEXT NOT NULL, "
                "progress REAL NOT NULL, time INTEGER NOT NULL, PRIMARY KEY (achievement, player));",
                error);
}

bool GameServicesStore::Open(const std::string& file) {
    Close();
    path = file;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string error;
    if (TryOpen(error))
        return true;
    // Frees the failed handle before the file is renamed and before TryOpen overwrites db.
    Close();
    // No file after a failed open means it could not be created, e.g. in a missing folder; there
    // is nothing to move.
    if (!fs::exists(path, ec)) {
        Engine::Log::Error("game services: ", path, " cannot be created: ", error);
        return false;
    }
    const std::string aside = AsideName(path);
    fs::rename(path, aside, ec);
    if (ec) {
        Engine::Log::Error("game services: ", path, " is unusable (", error,
                           ") and cannot be moved aside: ", ec.message());
        return false;
    }
    // SQLite finds these side files by the database's name, so a leftover log must not sit beside
    // the new file; under the aside name it stays with its own database.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored))
            fs::rename(path + suffix, aside + suffix, ignored);
    }
    Engine::Log::Warning("game services: ", path, " is unusable (", error, "); moved aside to ", aside,
                         " and started fresh");
    std::string again;
    if (TryOpen(again))
        return true;
    Close();
    Engine::Log::Error("game services: ", path, " cannot be created: ", again);
    return false;
}

bool GameServicesStore::ReportScore(const std::string& leaderboard, const std::string& player,
                                    int64_t score) {
    if (!db)
        return false;
    // One row per board and player. With 500 stored, 600 replaces it; 400 or another 500 changes
    // nothing and keeps the old time, yet still ends in SQLITE_DONE and returns true.
    Statement s(
        db,
        "INSERT INTO leaderboards (leaderboard, player, score, time) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (leaderboard, player) DO UPDATE SET score = excluded.score, time = excluded.time "
        "WHERE excluded.score > leaderboards.score");
    if (!s.Ok())
        return false;
    s.Text(1, leaderboard).Text(2, player).Int(3, score).Int(4, Now());
    const bool done = s.Step() == SQLITE_DONE;
    if (!done)
        Engine::Log::Error("game services: score for ", leaderboard, " not kept: ", sqlite3_errmsg(db));
    return done;
}

std::vector<GameServicesStore::Entry> GameServicesStore::Top(const std::string& leaderboard,
                                                             int count) const {
    std::vector<Entry> entries;
    if (!db)
        return entries;
    // Equal scores rank by time, the earlier first.
    Statement s(db,
                "SELECT player, score FROM leaderboards WHERE leaderboard = ?1 ORDER BY score DESC, time ASC "
                "LIMIT ?2");
    if (!s.Ok())
        return entries;
    // A negative LIMIT means no limit in SQLite, so -1 is turned into 0 rows.
    s.Text(1, leaderboard).Int(2, std::max(count, 0));
    while (s.Step() == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.Get(), 0));
        entries.push_back({name ? name : "", sqlite3_column_int64(s.Get(), 1)});
    }
    return entries;
}

bool GameServicesStore::ReportProgress(const std::string& achievement, const std::string& player,
                                       float progress) {
    if (!db)
        return false;
    // Clamped before it is stored: 150 becomes 100 and -5 becomes 0. As with scores, a lower value
    // leaves the row alone.
    const double clamped = std::clamp(static_cast<double>(progress), 0.0, 100.0);
    Statement s(
        db,
        "INSERT INTO achievements (achievement, player, progress, time) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (achievement, player) DO UPDATE SET progress = excluded.progress, time = excluded.time "
        "WHERE excluded.progress > achievements.progress");
    if (!s.Ok())
        return false;
    s.Text(1, achievement).Text(2, player).Real(3, clamped).Int(4, Now());
    const bool done = s.Step() == SQLITE_DONE;
    if (!done)
        Engine::Log::Error("game services: progress of ", achievement, " not kept: ", sqlite3_errmsg(db));
    return done;
}

float GameServicesStore::Progress(const std::string& achievement, const std::string& player) const {
    if (!db)
        return 0.0f;
    Statement s(db, "SELECT progress FROM achievements WHERE achievement = ?1 AND player = ?2");
    if (!s.Ok())
        return 0.0f;
    s.Text(1, achievement).Text(2, player);
    // An achievement never reported has no row and reads as 0.
    return s.Step() == SQLITE_ROW ? static_cast<float>(sqlite3_column_double(s.Get(), 0)) : 0.0f;
}

}  // namespace Tolvar::Desktop

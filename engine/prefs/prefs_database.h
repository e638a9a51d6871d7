#pragma once
// The SQLite side of the preference store: one table of (key, type, value) rows. Internal to
// engine/prefs; every statement is prepared with bound parameters.
//
// What a failure means decides what happens to the file:
//  - corrupt (SQLite answers "not a database" or "corrupt", the integrity check fails, or the
//    file holds tables that are not ours): the file is moved aside and a fresh one started;
//  - in use (another process holds a lock): the file is left alone;
//  - anything else (an I/O error, a full disk, a read-only folder, no memory): the file is kept,
//    whatever can be read is read, and writes are retried later by Reconnect().
// A readable store is never replaced by an empty one.
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace Engine {

enum class PrefType : int { Int = 0, Float = 1, String = 2 };

struct PrefRow {
    std::string key;
    PrefType type = PrefType::Int;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    bool deleted = false;  // for writes: remove the key
};

class PrefsDatabase {
public:
    PrefsDatabase() = default;
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;
    ~PrefsDatabase() { Close(); }

    // Opens or creates the file and reads every row. True when the file is open for writing;
    // false leaves in `rows` what could be read without writing (possibly nothing).
    bool Open(const std::string& path, std::vector<PrefRow>& rows);
    // After a failed Open or Write: tries the file again. True when it is open for writing, with
    // its rows read; `fresh` is set when a corrupt file had to be moved aside (the caller then
    // writes everything it holds). Never blocks on a file another process holds.
    bool Reconnect(std::vector<PrefRow>& rows, bool& fresh);
    // True when Reconnect() may succeed later (the file was not merely in use).
    bool MayRetry() const { return retry; }
    // One transaction: optionally delete everything, then apply the rows. Durable on return.
    // On failure the connection is dropped (unless the file was only busy) so that the next
    // write reconnects; the problem is logged once until a write succeeds again.
    bool Write(bool clearAll, const std::vector<PrefRow>& rows);
    void Close();
    bool IsOpen() const { return db != nullptr; }

    // "<file>.corrupt-<UTC timestamp>" (with a counter when taken). Exposed for tests.
    static std::string AsideName(const std::string& path);

private:
    enum class Verdict { Ok, Corrupt, InUse, Unavailable };

    // Opens for writing and reads every row; `waitForLocks` waits a little for another process.
    Verdict TryOpen(std::vector<PrefRow>& rows, std::string& error, bool waitForLocks);
    // Reads without writing anything (read-only, then as an unchanging file); no verdict.
    bool ReadOnly(std::vector<PrefRow>& rows);
    // The primary SQLite result code of running `sql` (SQLITE_OK on success).
    int Exec(const char* sql, std::string& error);
    Verdict Failed(int code, std::string& error);
    // Logs `message` unless an outage was already reported.
    void ReportOutage(const std::string& message);

    sqlite3* db = nullptr;
    std::string path;
    bool retry = false;
    bool outageReported = false;
};

}  // namespace Engine

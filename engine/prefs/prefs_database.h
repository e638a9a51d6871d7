#pragma once
// The SQLite side of the preference store: one table of (key, type, value) rows. Internal to
// engine/prefs; every statement is prepared with bound parameters.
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

    // Opens or creates the file and reads every row. A file SQLite cannot use is moved aside
    // and a fresh one created. Returns false when no file could be used at all.
    bool Open(const std::string& path, std::vector<PrefRow>& rows);
    // One transaction: optionally delete everything, then apply the rows. Durable on return.
    bool Write(bool clearAll, const std::vector<PrefRow>& rows);
    void Close();
    bool IsOpen() const { return db != nullptr; }

    // "<file>.corrupt-<UTC timestamp>" (with a counter when taken). Exposed for tests.
    static std::string AsideName(const std::string& path);

private:
    bool TryOpen(const std::string& path, std::vector<PrefRow>& rows, std::string& error);
    // True when the last failure means the file itself is bad (not merely busy or locked).
    bool FileIsBad() const;
    bool Exec(const char* sql, std::string& error);

    sqlite3* db = nullptr;
    std::string path;
    int failure = 0;  // primary SQLite result code of the last failed open step
};

}  // namespace Engine

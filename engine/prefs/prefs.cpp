/*
 * Keeps the preferences in memory and writes only what changed to a database file. The first call
 * that needs the values loads the file through Opened, and from then on the getters use the
 * in-memory map. Setters and deletes note their keys in dirty, and DeleteAll raises clearAll; Save
 * turns these into one batch for the database and clears them only once the write succeeds. If the
 * file is out of reach, work goes on in memory and a later Save tries to reconnect.
 */
#include "engine/prefs/prefs.h"

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_database.h"

namespace Engine {

namespace {

struct Value {
    PrefType type = PrefType::Int;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// A phone may kill a paused app without warning: pending changes are saved when it pauses or quits.
class SaveOnPause : public ApplicationListener {
public:
    void OnApplicationPause(bool paused) override {
        if (paused)
            Prefs::Save();
    }
    void OnApplicationQuit() override { Prefs::Save(); }
};

struct State {
    SaveOnPause listener;
    bool opened = false;
    bool inMemoryOnly = false;
    std::string path;
    // Transparent comparators: lookups by string_view allocate nothing.
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;  // keys changed or deleted since the last Save()
    bool clearAll = false;
    uint64_t writes = 0;  // for the whole process: Reset keeps it
    PrefsDatabase database;
};

State& S() {
    static State state;
    return state;
}

void Load(State& s, const std::string& path) {
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.path = path;
    s.opened = true;
    Application::AddListener(s.listener);
    std::vector<PrefRow> rows;
    // The database logs why a file cannot be used; what it could read is kept either way.
    s.inMemoryOnly = !s.database.Open(path, rows);
    for (PrefRow& row : rows)
        s.values[row.key] = Value{row.type, row.intValue, row.floatValue, std::move(row.stringValue)};
}

// After an outage: the file again, with what it holds taking the place of every value not
// changed since (the file may know more than could be read while it was unavailable).
bool Reconnect(State& s) {
    std::vector<PrefRow> rows;
    bool fresh = false;
    if (!s.database.Reconnect(rows, fresh))
        return false;
    s.inMemoryOnly = false;
    if (fresh) {
        // A new file: everything held in memory has to go into it.
        for (const auto& [key, value] : s.values) s.dirty.insert(key);
        return true;
    }
    // DeleteAll is still waiting to be written, so the rows just read are due to be removed;
    // merging them would bring deleted keys back.
    if (s.clearAll)
        return true;
    // A dirty key is a changed value or a deletion, and both take precedence over the file. If a
    // was set and b deleted during the outage, the file's a and b are skipped while its c replaces
    // the value in memory.
    for (PrefRow& row : rows)
        if (!s.dirty.contains(row.key))
            s.values[row.key] = Value{row.type, row.intValue, row.floatValue, std::move(row.stringValue)};
    return true;
}

State& Opened() {
    State& s = S();
    if (!s.opened)
        Load(s, Prefs::DefaultPath());
    return s;
}

// Returns null on a type mismatch as well as on a missing key: after SetInt on a key, GetFloat on
// it gives the caller's default, although HasKey is true.
const Value* Find(std::string_view key, PrefType type) {
    const State& s = Opened();
    const auto it = s.values.find(key);
    return it != s.values.end() && it->second.type == type ? &it->second : nullptr;
}

// Gives the entry to overwrite, creating it if missing, and marks it dirty before the caller fills
// it in. The setter must set the type, because a new entry starts as Int.
Value& Slot(std::string_view key) {
    State& s = Opened();
    auto it = s.values.find(key);
    if (it == s.values.end())
        it = s.values.emplace(std::string(key), Value{}).first;
    if (!s.dirty.contains(key))
        s.dirty.emplace(key);
    return it->second;
}

}  // namespace

void Prefs::Open(const std::string& path) {
    State& s = S();
    if (s.opened)
        Close();
    Load(s, path);
}

std::string Prefs::DefaultPath() {
    if (const char* env = std::getenv("TOLVAR_PREFS_PATH"); env && *env)
        return env;
    return Application::PersistentDataPath() + "/prefs.sqlite";
}

const std::string& Prefs::FilePath() {
    return S().path;
}
bool Prefs::InMemoryOnly() {
    return Opened().inMemoryOnly;
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    const Value* v = Find(key, PrefType::Int);
    return v ? v->intValue : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const Value* v = Find(key, PrefType::Float);
    return v ? v->floatValue : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* v = Find(key, PrefType::String);
    return v ? v->stringValue : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    Value& v = Slot(key);
    v.type = PrefType::Int;
    v.intValue = value;
    v.stringValue.clear();
}

void Prefs::SetFloat(std::string_view key, float value) {
    Value& v = Slot(key);
    v.type = PrefType::Float;
    v.floatValue = value;
    v.stringValue.clear();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Value& v = Slot(key);
    v.type = PrefType::String;
    v.stringValue.assign(value);
}

bool Prefs::HasKey(std::string_view key) {
    const State& s = Opened();
    return s.values.find(key) != s.values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    State& s = Opened();
    const auto it = s.values.find(key);
    if (it == s.values.end())
        return;
    // The key goes into dirty without a value, which Save reads as a row to delete.
    s.values.erase(it);
    if (!s.dirty.contains(key))
        s.dirty.emplace(key);
}

void Prefs::DeleteAll() {
    State& s = Opened();
    s.values.clear();
    // Earlier changes are covered by the clear. Keys set afterwards become dirty again and go into
    // the same Save.
    s.dirty.clear();
    s.clearAll = true;
}

bool Prefs::Save() {
    State& s = Opened();
    if (!s.clearAll && s.dirty.empty())
        return true;
    if (!s.database.IsOpen() && !Reconnect(s))
        return false;
    std::vector<PrefRow> rows;
    rows.reserve(s.dirty.size());
    for (const std::string& key : s.dirty) {
        PrefRow row;
        row.key = key;
        if (const auto it = s.values.find(key); it != s.values.end()) {
            row.type = it->second.type;
            row.intValue = it->second.intValue;
            row.floatValue = it->second.floatValue;
            row.stringValue = it->second.stringValue;
        } else {
            row.deleted = true;
        }
        rows.push_back(std::move(row));
    }
    // Counts attempts, so a failed write is included, while a Save with nothing pending or no file
    // to reach is not.
    ++s.writes;
    if (!s.database.Write(s.clearAll, rows)) {
        // dirty and clearAll are kept, so the next Save sends the same changes again.
        s.inMemoryOnly = !s.database.IsOpen();
        return false;
    }
    s.dirty.clear();
    s.clearAll = false;
    return true;
}

uint64_t Prefs::WriteCount() {
    return S().writes;
}

void Prefs::Close() {
    State& s = S();
    if (!s.opened)
        return;
    // Save goes through Opened, so it must run while opened is still true; afterwards it would
    // load the default file.
    Save();
    s.database.Close();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.opened = false;
    Application::RemoveListener(s.listener);
}

// Drops unsaved changes instead of writing them as Close does. The next use that needs the values
// loads the default path.
void Prefs::Reset() {
    State& s = S();
    Application::RemoveListener(s.listener);
    s.database.Close();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.opened = false;
    s.inMemoryOnly = false;
    s.path.clear();
}

}  // namespace Engine

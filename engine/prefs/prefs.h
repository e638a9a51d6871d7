#pragma once
// The preference store: int, float and string values under string keys, kept in memory and
// written to one SQLite file by Save() in a single transaction. Save() returns once the data is
// durable: a process killed right after it loses nothing.
//
// A key holds one type: reading it as another type gives the caller's default (an int stored
// under "a" read with GetFloat("a", 2.5f) gives 2.5f). Set* of a different type replaces it.
//
// The file is opened on first use at DefaultPath() unless Open() chose another one first
// (the environment variable TOLVAR_PREFS_PATH overrides the default too). Only a file SQLite
// calls corrupt (or one holding tables that are not ours) is renamed to
// "<file>.corrupt-<timestamp>", logged, and replaced by an empty store. A file that cannot be
// written now (an I/O error, a full disk, a read-only folder) is kept: what can be read is read,
// the values live in memory, the problem is logged once, and every Save() tries the file again
// until a write succeeds. Storage never throws.
//
// While a store is open, the application pausing or quitting saves it (Application listener).
//
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class Prefs {
public:
    // Opens (or creates, with its folders) the store at `path`, loading what it holds. Unsaved
    // changes of a previously open store are saved there first.
    static void Open(const std::string& path);
    // Application::PersistentDataPath() + "/prefs.sqlite", or $TOLVAR_PREFS_PATH when set.
    static std::string DefaultPath();
    // The file in use (empty before the first use).
    static const std::string& FilePath();
    // True while the store cannot write its file and lives in memory (Save() keeps trying).
    static bool InMemoryOnly();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every change since the last Save() in one transaction and waits until it is on disk.
    // Returns false when it could not be written (logged once per outage); the changes stay
    // pending and the next Save() tries again, reopening the file if need be.
    static bool Save();
    // Writes to the file that Save() has made or tried since the process started (each one a
    // transaction waited for), so a frame loop can tell that none fell in a frame of play.
    static uint64_t WriteCount();

    // Saves pending changes and closes the file.
    static void Close();
    // Tests: closes the file WITHOUT saving and forgets every value.
    static void Reset();
};

}  // namespace Engine

#pragma once
// The desktop's game services keep their leaderboards and achievements in one SQLite file in the
// data folder: the best score per leaderboard and player, and the highest progress (0 to 100)
// per achievement and player. Every statement binds its values, so no name or id can change
// what the SQL does; every write is one transaction, durable when it returns (WAL, full sync).
// A file SQLite cannot use (not a database, failing its integrity check) is moved aside to
// "<file>.corrupt-<UTC time>" with a warning and a fresh one is started; the game goes on.
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace Tolvar::Desktop {

class GameServicesStore {
public:
    struct Entry {
        std::string player;
        int64_t score = 0;
    };

    GameServicesStore() = default;
    GameServicesStore(const GameServicesStore&) = delete;
    GameServicesStore& operator=(const GameServicesStore&) = delete;
    ~GameServicesStore();

    // Opens (or creates, with its folder) the file. False when no file could be used at all.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db != nullptr; }
    const std::string& Path() const { return path; }

    // Keeps the better of the stored and the reported score; false when it could not be written.
    bool ReportScore(const std::string& leaderboard, const std::string& player, int64_t score);
    // Best first, at most `count`.
    std::vector<Entry> Top(const std::string& leaderboard, int count) const;
    // Progress is clamped to 0..100; the highest is kept.
    bool ReportProgress(const std::string& achievement, const std::string& player, float progress);
    // 0 when nothing was reported.
    float Progress(const std::string& achievement, const std::string& player) const;

private:
    bool TryOpen(std::string& error);

    sqlite3* db = nullptr;
    std::string path;
};

}  // namespace Tolvar::Desktop

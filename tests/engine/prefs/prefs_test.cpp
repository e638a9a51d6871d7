/*
 * Exercises a process-wide store of typed keys kept in a SQLite file, from plain round trips to
 * killed processes, damaged files, locks and full disks. The usual path is Open, Set, Save and
 * then a reopen that forgets the memory, so that later reads can only come from the file. Because
 * the store is shared by the whole process, the fixture resets it around each test and gives the
 * test a folder of its own. Where the file cannot be used, the tests expect values to go on
 * working in memory, Save to return false and the file to stay as it was. The disk tests get those
 * conditions from a tiny file system mounted inside the test's folder.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/alloc_counter.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep test processes running at the same time out of
        // each other's folders.
        folder =
            fs::temp_directory_path() / ("tolvar_prefs_" + std::to_string(getpid()) + "_" + info->name());
        // Process ids are reused, so a folder left by an earlier run could carry the same name.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "prefs.sqlite").string();
        Prefs::Reset();
        Log::ClearCaptured();
    }
    // The store is reset before the folder goes, so the database is not deleted while still in
    // use, and unsaved changes are dropped rather than written.
    void TearDown() override {
        Prefs::Reset();
        fs::remove_all(folder);
    }
    // Drops the in-memory state and reads the file again, as a new process would.
    void Reopen() {
        // Reset and not Close: Close would save what is pending and so hide a missing Save.
        Prefs::Reset();
        Prefs::Open(path);
    }

    fs::path folder;
    // The disk tests point this at their mounted folder, and Reopen follows it there.
    std::string path;
};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Without O_CREAT the file has to exist already, as the /proc entries do. The text goes out in a
// single write, because the kernel accepts an id map only once, and a short write counts as
// failure.
bool WriteText(const char* file, const std::string& text) {
    const int fd = open(file, O_WRONLY);
    const bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0)
        close(fd);
    return ok;
}

// Mounts a small tmpfs on `folder`, visible to this test process only (a mount namespace of its
// own; as a normal user inside a user namespace too). False when the machine allows neither.
bool MountSmallDisk(const fs::path& folder, const char* size) {
    if (geteuid() != 0) {
        // The ids are read before unshare: inside the new user namespace they show as the overflow
        // id until a map is written. For user 1000 the map reads "0 1000 1", which makes that user
        // root inside.
        const std::string uid = std::to_string(getuid()), gid = std::to_string(getgid());
        // The order matters: the kernel refuses a gid_map from an unprivileged process until
        // setgroups is denied. The user namespace comes along because a normal user may mount only
        // inside one it owns.
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteText("/proc/self/setgroups", "deny") ||
            !WriteText("/proc/self/uid_map", "0 " + uid + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + gid + " 1"))
            return false;
    } else if (unshare(CLONE_NEWNS) != 0) {
        return false;
    }
    // Private, so that nothing mounted here reaches the rest of the machine.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                 (std::string("size=") + size).c_str()) == 0;
}

// Writes `file` until the disk refuses more.
void FillDisk(const fs::path& file) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    // A short write still counts as progress; the loop ends when write returns -1 for lack of
    // space.
    while (write(fd, block.data(), block.size()) > 0) {
    }
    for (size_t n = 512; n > 0; n /= 2)  // the last partial block too
        while (write(fd, block.data(), n) > 0) {
        }
    close(fd);
}

// Looks only at the folder's direct entries, so the disk tests must pass the mounted folder and
// not its parent.
bool AnyAside(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            return true;
    return false;
}

// The search resumes one character after a match, so overlapping matches count: "aaa" holds "aa"
// twice.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(PrefsFile, ValuesKeepTheirTypeAndOtherTypesGiveTheDefault) {
    Prefs::Open(path);
    Prefs::SetInt("currency", -42);
    // 0.125 is exact in binary, which lets the checks below use plain equality.
    Prefs::SetFloat("volume", 0.125f);
    Prefs::SetString("unlockedCarIndexes", "[0, 3]");
    Prefs::SetString("empty", "");
    ASSERT_TRUE(Prefs::Save());
    Reopen();

    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asString;
    };
    // Defaults used below: int 7, float 9.5, string "dflt".
    const std::vector<Case> cases{
        {"currency", -42, 9.5f, "dflt"},
        {"volume", 7, 0.125f, "dflt"},
        {"unlockedCarIndexes", 7, 9.5f, "[0, 3]"},
        {"empty", 7, 9.5f, ""},
        {"absent", 7, 9.5f, "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Prefs::GetInt(c.key, 7), c.asInt);
        EXPECT_EQ(Prefs::GetFloat(c.key, 9.5f), c.asFloat);
        EXPECT_EQ(Prefs::GetString(c.key, "dflt"), c.asString);
        // A key of another type still exists: "volume" gives the default 7 as an int, yet HasKey
        // is true.
        EXPECT_EQ(Prefs::HasKey(c.key), std::string(c.key) != "absent");
    }
    // Setting another type replaces the value and its type.
    Prefs::SetFloat("currency", 1.5f);
    EXPECT_EQ(Prefs::GetInt("currency", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("currency"), 1.5f);
}

TEST_F(PrefsFile, DeleteKeyAndDeleteAllReachTheFile) {
    Prefs::Open(path);
    for (const char* key : {"a", "b", "c"}) Prefs::SetInt(key, 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteKey("b");
    // Deleting a key that was never stored must not make the next Save fail.
    Prefs::DeleteKey("never-there");
    EXPECT_FALSE(Prefs::HasKey("b"));
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));

    Prefs::DeleteAll();
    Prefs::SetInt("after", 5);  // written after the wipe in the same transaction
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    // This fails if Save writes the new row first and wipes the table afterwards.
    EXPECT_EQ(Prefs::GetInt("after"), 5);
}

TEST_F(PrefsFile, OnlySavedChangesReachTheFile) {
    Prefs::Open(path);
    Prefs::SetInt("saved", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("unsaved", 2);
    // One new key and one changed key are left pending, so both an insert and an update have to be
    // dropped.
    Prefs::SetInt("saved", 3);
    Reopen();  // Reset drops what was not saved
    EXPECT_EQ(Prefs::GetInt("saved"), 1);
    EXPECT_FALSE(Prefs::HasKey("unsaved"));
    // Close saves what is pending.
    Prefs::SetInt("closed", 4);
    Prefs::Close();
    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("closed"), 4);
}

TEST_F(PrefsFile, KeysAndValuesAreDataNeverSql) {
    Prefs::Open(path);
    // The last key gives its length, 3 + 1 + 6 = 10, since a plain literal would end at the NUL
    // and leave only "nul".
    const std::vector<std::string> keys{"'; DROP TABLE prefs; --", "a\"b", "\xc3\xa9t\xc3\xa9",
                                        "with\nnewline", std::string("nul\0inside", 10)};
    // The value repeats the key, so the same awkward bytes are tried as data too, and mixed-up
    // rows would show.
    for (size_t i = 0; i < keys.size(); ++i) Prefs::SetString(keys[i], keys[i] + "!");
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    for (const std::string& key : keys) EXPECT_EQ(Prefs::GetString(key), key + "!") << key;
}

TEST_F(PrefsFile, SavedKeysSurviveAProcessKilledRightAfterSave) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child has to end here by signal or _exit; returning would let it carry on as a second
    // test runner. Exit code 3 means Save failed, 4 that the kill did not take effect.
    if (child == 0) {
        Prefs::Reset();
        Prefs::Open(path);
        for (int i = 0; i < 200; ++i) Prefs::SetInt("key" + std::to_string(i), i * 3);
        Prefs::SetString("name", "saved");
        if (!Prefs::Save())
            _exit(3);
        Prefs::SetInt("unsaved", 1);
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to write the
        // pending key.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    Prefs::Open(path);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Prefs::GetInt("key" + std::to_string(i), -1), i * 3) << i;
    EXPECT_EQ(Prefs::GetString("name"), "saved");
    EXPECT_FALSE(Prefs::HasKey("unsaved"));
}

TEST_F(PrefsFile, CorruptFileIsMovedAsideAndTheStoreStartsFresh) {
    std::string garbage;
    // The bytes are the same in each run: 0, 138, 25 and so on. They do not begin with SQLite's
    // header text, so the file is not a database.
    for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 7919) % 251));
    std::ofstream(path, std::ios::binary) << garbage;

    Prefs::Open(path);
    // The store is on disk again because moving the bad file away freed its path for a new one.
    EXPECT_FALSE(Prefs::InMemoryOnly());
    EXPECT_EQ(Prefs::GetInt("currency", 11), 11);
    EXPECT_NE(Log::Captured().find(path), std::string::npos) << Log::Captured();

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("prefs.sqlite.corrupt-"))
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), garbage);  // the old file is kept byte for byte

    Prefs::SetInt("currency", 3);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("currency"), 3);
}

TEST_F(PrefsFile, DefaultPathIsInTheDataFolderWhichIsCreated) {
    Application::SetPersistentDataPath((folder / "deep" / "data").string());
    EXPECT_EQ(Prefs::DefaultPath(), (folder / "deep" / "data" / "prefs.sqlite").string());
    Prefs::SetInt("first", 1);  // first use opens the default file
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::FilePath(), Prefs::DefaultPath());
    EXPECT_TRUE(fs::exists(Prefs::DefaultPath()));
}

TEST_F(PrefsFile, UnusableLocationKeepsWorkingInMemory) {
    std::ofstream(folder / "file") << "x";
    // Uses a regular file as the parent folder, which fails for root too, unlike a folder with its
    // permissions removed.
    Prefs::Open((folder / "file" / "prefs.sqlite").string());  // parent is a file: nothing can be created
    EXPECT_TRUE(Prefs::InMemoryOnly());
    Prefs::SetInt("a", 2);
    EXPECT_EQ(Prefs::GetInt("a"), 2);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(ReadAll(folder / "file"), "x");
}

TEST_F(PrefsFile, ReadingNumbersAndUpdatingKnownKeysAllocateNothing) {
    Prefs::Open(path);
    Prefs::SetInt("currency", 1);
    Prefs::SetFloat("volume", 1);
    // Both keys exist before counting starts, so only updates are measured and not the first
    // insertion of a key.
    Engine::Testing::AllocScope scope;
    int64_t sum = 0;
    for (int i = 0; i < 100; ++i) {
        sum += Prefs::GetInt("currency") + static_cast<int64_t>(Prefs::GetFloat("volume")) +
               Prefs::GetInt("absent", 1);
        Prefs::SetInt("currency", i);
        Prefs::SetFloat("volume", 2.0f);
    }
    EXPECT_EQ(scope.Allocations(), 0u);
    // The first pass adds 1 + 1 + 1 and pass i adds (i - 1) + 2 + 1, which makes 5151. Checking
    // the sum keeps the reads in use.
    EXPECT_GT(sum, 0);
}

TEST_F(PrefsFile, PausingOrQuittingTheApplicationSaves) {
    Prefs::Open(path);
    Prefs::SetInt("beforePause", 1);
    Application::RaisePause(false);  // resuming does not write
    Application::RaisePause(true);
    // Set after the pause, so only the quit can have saved it; the key set after the quit is
    // dropped by Reopen.
    Prefs::SetInt("beforeQuit", 2);
    Application::RaiseQuit();
    Prefs::SetInt("never", 3);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("beforePause"), 1);
    EXPECT_EQ(Prefs::GetInt("beforeQuit"), 2);
    EXPECT_FALSE(Prefs::HasKey("never"));
}

TEST_F(PrefsFile, FileLockedByAnotherProcessIsKeptNotMovedAside) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // A second connection plays the other process. It stores a valid row and then keeps an
    // exclusive transaction open while Prefs tries the file.
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                           "INSERT INTO prefs VALUES ('currency', 0, 9);"
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Prefs::Open(path);
    EXPECT_TRUE(Prefs::InMemoryOnly());
    EXPECT_NE(Log::Captured().find("in use"), std::string::npos) << Log::Captured();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode the lock outlives the COMMIT, so it is closing the connection that
    // frees the file.
    sqlite3_close(other);
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.sqlite.corrupt-")) << entry.path();
    Reopen();
    EXPECT_EQ(Prefs::GetInt("currency"), 9);
}

TEST_F(PrefsFile, FullDiskKeepsTheProgressAndWritesItOnceThereIsRoom) {
    const fs::path disk = folder / "disk";
    fs::create_directories(disk);
    if (!MountSmallDisk(disk, "512k"))
        GTEST_SKIP() << "no small disk can be mounted here";
    path = (disk / "prefs.sqlite").string();
    Prefs::Open(path);
    Prefs::SetInt("values.level", 17);
    Prefs::SetInt("currency", 1234);
    Prefs::SetString("unlockedCarIndexes", "[0, 2]");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    // Copied after Close, when the file has its final content, to be compared once the failed
    // saves are over.
    const std::string stored = ReadAll(path);

    // The game starts on a full disk: the progress is there, the file is kept as it was.
    FillDisk(disk / "filler");
    // Cleared here so that the count below covers just this session: two failed saves and a Close
    // may name the path once between them.
    Log::ClearCaptured();
    Prefs::Open(path);
    EXPECT_TRUE(Prefs::InMemoryOnly());
    EXPECT_EQ(Prefs::GetInt("values.level"), 17);
    EXPECT_EQ(Prefs::GetInt("currency"), 1234);
    EXPECT_EQ(Prefs::GetString("unlockedCarIndexes"), "[0, 2]");
    Prefs::SetInt("currency", 1300);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::Save());
    Prefs::Close();                                                        // quits with the disk still full
    EXPECT_EQ(Occurrences(Log::Captured(), path), 1u) << Log::Captured();  // said once
    EXPECT_EQ(ReadAll(path), stored);
    EXPECT_FALSE(AnyAside(disk));

    // The next start, with room again, reads the same store (not an empty one).
    fs::remove(disk / "filler");
    Reopen();
    EXPECT_FALSE(Prefs::InMemoryOnly());
    EXPECT_EQ(Prefs::GetInt("values.level"), 17);
    // The 1300 set while the disk was full is gone, as it never left memory; the last saved value
    // is still 1234.
    EXPECT_EQ(Prefs::GetInt("currency"), 1234);

    // The disk fills during play: the change waits in memory and is written once there is room.
    FillDisk(disk / "filler");
    Prefs::SetInt("currency", 1400);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("currency"), 1400);
    fs::remove(disk / "filler");
    // No new Set comes before this call: the failed Save must have kept the change pending for it
    // to be written now.
    EXPECT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("currency"), 1400);
    EXPECT_EQ(Prefs::GetInt("values.level"), 17);
    EXPECT_FALSE(AnyAside(disk));
    // The store has to let go of its file first, since a file system with open files cannot be
    // unmounted.
    Prefs::Reset();
    umount(disk.c_str());
}

TEST_F(PrefsFile, ReadOnlyFolderStillGivesTheStoredValues) {
    const fs::path disk = folder / "disk";
    fs::create_directories(disk);
    if (!MountSmallDisk(disk, "512k"))
        GTEST_SKIP() << "no small disk can be mounted here";
    path = (disk / "prefs.sqlite").string();
    Prefs::Open(path);
    Prefs::SetInt("values.level", 8);
    Prefs::SetFloat("volume", 0.5f);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    const std::string stored = ReadAll(path);
    // This works only after the Close above: Linux refuses to make a file system read-only while a
    // file on it is open for writing.
    ASSERT_EQ(mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    Log::ClearCaptured();
    Prefs::Open(path);
    EXPECT_TRUE(Prefs::InMemoryOnly());
    EXPECT_EQ(Prefs::GetInt("values.level"), 8);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
    EXPECT_NE(Log::Captured().find(path), std::string::npos) << Log::Captured();
    Prefs::SetInt("values.level", 9);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::GetInt("values.level"), 9);
    Prefs::Reset();
    EXPECT_EQ(ReadAll(path), stored);
    EXPECT_FALSE(AnyAside(disk));
    umount(disk.c_str());
}

TEST_F(PrefsFile, OnlyFilesSqliteCallsCorruptOrForeignAreMovedAside) {
    struct Case {
        const char* name;
        const char* sql;  // run on a fresh database file
        bool movedAside;
    };
    // These are files SQLite itself can read, so the decision rests on the tables: another
    // program's table, or a prefs table with other columns, sends the file aside.
    const Case cases[] = {
        {"ours",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
         "INSERT INTO prefs VALUES ('currency', 0, 5);",
         false},
        {"empty database", "", false},
        {"someone else's tables", "CREATE TABLE scores (name TEXT, points INTEGER);", true},
        {"our table without its columns", "CREATE TABLE prefs (k TEXT, v);", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::Reset();
        // A file moved aside by an earlier case would otherwise be counted for this one.
        fs::remove_all(folder);
        fs::create_directories(folder);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        Prefs::Open(path);
        EXPECT_FALSE(Prefs::InMemoryOnly());
        EXPECT_EQ(AnyAside(folder), c.movedAside);
        // Only the first case has a stored 5 to find; the others give the default 0.
        EXPECT_EQ(Prefs::GetInt("currency"), std::string(c.name) == "ours" ? 5 : 0);
        // Whatever was found, the store must end up writable at the original path.
        Prefs::SetInt("after", 1);
        EXPECT_TRUE(Prefs::Save());
    }
}

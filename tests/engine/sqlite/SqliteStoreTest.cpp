/*
 * Runs SqliteStore on real files in a temporary folder and checks what reaches the disk, and when.
 * Setters change the values in memory; Flush, Save, FinalFlush or the destructor carry them to the
 * file, so the tests open a second store on the same path to see what was really committed. Others
 * prepare the file first, with damaged bytes, foreign tables or a lock held by another connection,
 * and check that the store moves it aside, waits or runs in memory. Messages are read through
 * LogCapture, which has to exist before the store whose opening it observes.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "RawExec.h"
#include "TempDir.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Debug.h"

namespace paddock {
namespace {

namespace fs = std::filesystem;
using test::RawExec;
using test::TempDir;

// Files next to the profile that the store moved aside (not their -wal/-shm companions).
std::vector<std::string> MovedAside(const TempDir& dir) {
    // Returns full paths, so a caller can read the file or append "-wal" to find its log. Leaving
    // out the companions makes one moved profile count as one. The directory order is unspecified;
    // with several results, do not rely on their positions.
    std::vector<std::string> moved;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name.rfind("profile.sqlite.corrupt-", 0) == 0 &&
            name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
            moved.push_back(e.path().string());
        }
    }
    return moved;
}

int ErrorCount(const LogCapture& log) {
    int n = 0;
    // The comparison adds 1 or 0, so messages of other levels do not disturb tests that expect an
    // exact number of errors.
    for (const LogEntry& e : log.entries()) n += e.level == LogLevel::Error;
    return n;
}

class SqliteStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { Debug::SetPrintEnabled(false); }
    void TearDown() override { Debug::SetPrintEnabled(true); }

    // Must stay declared before path_, which is initialized from it.
    TempDir dir_;
    const std::string path_ = dir_.File("profile.sqlite");
};

TEST_F(SqliteStoreTest, ValuesOfEveryTypeSurviveReopening) {
    // Values that are easily lost on the way through a database. SQLite turns a NaN stored as a
    // real number into NULL, and a short decimal form would round 0.1f or the smallest denormal.
    const std::vector<float> floats = {
        0.1f,
        -0.0f,
        1.0f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(uint32_t{0x7fc01234}),  // quiet NaN with a payload
        std::bit_cast<float>(uint32_t{0xffc00001}),  // negative NaN
    };
    const std::vector<int32_t> ints = {0, -1, 1, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()};
    // The length 10 is given because the literal holds a nul after three characters; without it
    // the string would end there. The 100000 characters do not fit in one database page.
    const std::vector<std::string> strings = {
        "",
        "it's a \"quoted\" name; with semicolons;",
        "Łódź – 東京 – São Paulo 🏎",
        std::string("nul\0inside", 10),
        "'); DROP TABLE prefs; --",
        std::string(100000, 'x'),
    };
    // Keys are data too: none of these may be taken as SQL.
    const std::vector<std::string> keys = {
        "Robert'); DROP TABLE prefs; --", "key\"with\"quotes", "; DELETE FROM prefs;",
        "BestTimeFloat Circuit Ünïcödé",  "TRACK10PLAYED",     "a' OR '1'='1",
    };
    {
        SqliteStore store(path_);
        ASSERT_TRUE(store.IsPersistent());
        for (size_t i = 0; i < floats.size(); ++i)
            store.SetFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < ints.size(); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < strings.size(); ++i)
            store.SetString("s" + std::to_string(i), strings[i]);
        for (size_t i = 0; i < keys.size(); ++i)
            store.SetInt(keys[i], static_cast<int32_t>(i) + 100);
        // One key changes its type between two writes. The int is already in the file when the
        // string replaces it, so the row's type must change with its value.
        store.SetInt("retyped", 5);
        store.Flush();
        store.SetString("retyped", "now a string");  // written by the destructor
    }
    LogCapture log;
    SqliteStore store(path_);
    EXPECT_EQ(ErrorCount(log), 0);
    for (size_t i = 0; i < floats.size(); ++i) {
        const auto f = store.GetFloat("f" + std::to_string(i));
        ASSERT_TRUE(f.has_value()) << i;
        // Compares bits, not numbers: NaN is unequal to itself, and -0.0f equals 0.0f, so a plain
        // comparison would fail on the first and miss a lost sign on the second.
        EXPECT_EQ(std::bit_cast<uint32_t>(*f), std::bit_cast<uint32_t>(floats[i])) << i;
    }
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store.GetInt("i" + std::to_string(i)), ints[i]);
    for (size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(store.GetString("s" + std::to_string(i)), strings[i]) << i;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store.GetInt(keys[i]), static_cast<int32_t>(i) + 100) << keys[i];
    }
    EXPECT_EQ(store.GetString("retyped"), "now a string");
    // The getters do not convert. A key of another type reads as absent, which also shows that the
    // old int did not stay beside the string.
    EXPECT_FALSE(store.GetInt("retyped").has_value());
    EXPECT_FALSE(store.GetInt("f0").has_value()) << "a float is not an int";
    EXPECT_FALSE(store.HasKey("absent"));
}

TEST_F(SqliteStoreTest, ChangesReachTheFileOnlyWhenFlushed) {
    SqliteStore store(path_);
    store.SetInt("Currency", 100);
    store.SetString("PlayerName", "Max");
    store.Flush();
    store.SetInt("Currency", 250);
    store.SetFloat("Sound", 0.5f);
    store.DeleteKey("PlayerName");
    {
        // A second store on the same file sees what was committed, which is still the first flush:
        // 100, no Sound, and the name not yet deleted.
        SqliteStore disk(path_);
        EXPECT_EQ(disk.GetInt("Currency"), 100);
        EXPECT_FALSE(disk.HasKey("Sound"));
        EXPECT_EQ(disk.GetString("PlayerName"), "Max");
    }
    EXPECT_TRUE(store.HasPendingChanges());
    store.Flush();
    EXPECT_FALSE(store.HasPendingChanges());
    SqliteStore disk(path_);
    EXPECT_EQ(disk.GetInt("Currency"), 250);
    EXPECT_EQ(disk.GetFloat("Sound"), 0.5f);
    EXPECT_FALSE(disk.HasKey("PlayerName"));
}

TEST_F(SqliteStoreTest, DeleteAllPersists) {
    {
        SqliteStore store(path_);
        for (int i = 0; i < 50; ++i) store.SetInt("opponent" + std::to_string(i) + "points", i);
        store.SetString("PlayerName", "Max");
        store.Flush();
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("PlayerName"));
        // The delete and this write go out in the same flush and must be applied in this order;
        // the other way round, the new Currency would be wiped as well.
        store.SetInt("Currency", 0);  // the game reset stores the money right after
        store.Flush();
    }
    {
        SqliteStore store(path_);
        EXPECT_FALSE(store.HasKey("PlayerName"));
        EXPECT_FALSE(store.HasKey("opponent7points"));
        EXPECT_EQ(store.GetInt("Currency"), 0);
        store.DeleteAll();  // flushed by the destructor alone
    }
    SqliteStore store(path_);
    EXPECT_FALSE(store.HasKey("Currency"));
}

// One way to spoil a profile. The function returns the bytes to place at the profile path; those
// that need a real database first build it at the scratch path, whose name does not match the
// prefix MovedAside looks for.
struct CorruptCase {
    const char* name;
    std::string (*bytes)(const std::string& scratch);
};

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// The inner scope closes the store before the file is read, because until then the rows may be in
// the log and not in the main file. The values alone take 400 * 200 = 80000 bytes, so the table
// spreads over many pages and the damage done to them hits real data.
std::string ValidProfileBytes(const std::string& scratch) {
    {
        SqliteStore store(scratch);
        for (int i = 0; i < 400; ++i)
            store.SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    return TempDir::ReadBytes(scratch);
}

const CorruptCase kCorruptCases[] = {
    {"garbage bytes", [](const std::string&) { return RandomBytes(4096, 7); }},
    {"text file", [](const std::string&) { return std::string("PlayerName=Max\nCurrency=100\n"); }},
    {"shorter than a header", [](const std::string&) { return std::string("SQLite"); }},
    {"header then garbage",
     [](const std::string&) {
         // The length 16 keeps the nul that ends SQLite's file signature; a plain C string would
         // drop it.
         return std::string("SQLite format 3\0", 16) + RandomBytes(8192, 3);
     }},
    {"truncated profile",
     [](const std::string& scratch) {
         const std::string full = ValidProfileBytes(scratch);
         // The extra 100 bytes put the cut inside a page. A file of 24 pages of 4096 bytes, 98304
         // in total, is cut to 49252: twelve pages and 100 bytes.
         return full.substr(0, full.size() / 2 + 100);
     }},
    {"damaged page headers",
     [](const std::string& scratch) {
         std::string bytes = ValidProfileBytes(scratch);
         // Starts at the second page, so the file header and the schema stay intact. Opening the
         // file and finding the table can then succeed, and the damage shows when the rows are
         // read.
         for (size_t i = 4096; i < bytes.size(); i += 4096)
             bytes.replace(i, 12, RandomBytes(12, 11));
         return bytes;
     }},
    {"another program's database",
     [](const std::string& scratch) {
         // A healthy database that has no prefs table. It must not be written into, and its
         // content has to survive the move.
         RawExec(scratch,
                 "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                 "INSERT INTO notes (body) VALUES ('keep me');");
         return TempDir::ReadBytes(scratch);
     }},
    {"prefs table of another layout",
     [](const std::string& scratch) {
         // The table has the right name but other columns, so looking for the name alone would not
         // be enough to accept the file.
         RawExec(scratch,
                 "CREATE TABLE prefs (name TEXT, val TEXT);"
                 "INSERT INTO prefs VALUES ('Currency', '5');");
         return TempDir::ReadBytes(scratch);
     }},
};

TEST_F(SqliteStoreTest, UnreadableFileIsMovedAsideAndAFreshProfileStarts) {
    for (const CorruptCase& c : kCorruptCases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, so that files moved aside by earlier cases are not
        // counted here.
        TempDir dir;
        const std::string path = dir.File("profile.sqlite");
        const std::string original = c.bytes(dir.File("scratch.sqlite"));
        TempDir::WriteBytes(path, original);
        {
            LogCapture log;
            SqliteStore store(path);
            const std::vector<std::string> moved = MovedAside(dir);
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_EQ(TempDir::ReadBytes(moved[0]), original)
                << "the user's file is kept as it was";
            ASSERT_EQ(ErrorCount(log), 1);
            EXPECT_TRUE(log.ContainsSubstring(path + " is not a readable profile"));
            EXPECT_TRUE(log.ContainsSubstring("moved it to " + moved[0]));
            EXPECT_TRUE(log.ContainsSubstring("started a fresh profile"));

            ASSERT_TRUE(store.IsPersistent());
            EXPECT_FALSE(store.HasKey("Currency"));
            // Left to the destructor to write. The reopening below then proves that the fresh
            // profile is a working one, is read without errors and is not moved aside in its turn.
            store.SetInt("Currency", 42);
        }
        LogCapture log;
        SqliteStore store(path);
        EXPECT_EQ(ErrorCount(log), 0);
        EXPECT_EQ(store.GetInt("Currency"), 42);
        EXPECT_EQ(MovedAside(dir).size(), 1u);
    }
}

TEST_F(SqliteStoreTest, LogOfADamagedProfileMovesWithItAndIsNotReplayedIntoTheFreshOne) {
    // A profile whose last frames are still only in its log (the game was killed), with the
    // main file then damaged.
    const std::string source = dir_.File("source.sqlite");
    {
        SqliteStore live(source);
        live.SetInt("Currency", 31);
        live.Flush();
        // Copied while the live store is still open: when the last connection closes, SQLite folds
        // the log into the main file and removes it.
        TempDir::WriteBytes(path_ + "-wal", TempDir::ReadBytes(source + "-wal"));
    }
    ASSERT_FALSE(TempDir::ReadBytes(path_ + "-wal").empty());
    // Has to be read before the store opens, as opening moves the log away. Left beside the fresh
    // profile under its old name, it would belong to the wrong database.
    const std::string log = TempDir::ReadBytes(path_ + "-wal");
    TempDir::WriteBytes(path_, "garbage");

    SqliteStore store(path_);
    const std::vector<std::string> moved = MovedAside(dir_);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(TempDir::ReadBytes(moved[0] + "-wal"), log);
    EXPECT_FALSE(store.HasKey("Currency"));
}

TEST_F(SqliteStoreTest, SecondDamagedFileDoesNotReplaceTheFirstOneMovedAside) {
    TempDir::WriteBytes(path_, "first");
    { SqliteStore store(path_); }
    TempDir::WriteBytes(path_, "second");
    { SqliteStore store(path_); }
    std::vector<std::string> moved = MovedAside(dir_);
    ASSERT_EQ(moved.size(), 2u);
    // Compares contents and not names, and sorts them, since the directory may list the two files
    // in either order. Both moves can happen within a moment, so their names must differ even
    // then.
    std::vector<std::string> contents = {TempDir::ReadBytes(moved[0]),
                                         TempDir::ReadBytes(moved[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SqliteStoreTest, RowWithAnUnreadableValueIsIgnoredAndTheRestLoads) {
    {
        SqliteStore store(path_);
        store.SetInt("Currency", 7);
    }
    // One row has a known type with a value that does not fit it, the other a type the store does
    // not know. Both rows are skipped, and the file still counts as a readable profile.
    RawExec(path_,
            "INSERT INTO prefs VALUES ('Laps', 'int', 'three');"
            "INSERT INTO prefs VALUES ('Sound', 'colour', 1);");
    LogCapture log;
    SqliteStore store(path_);
    EXPECT_TRUE(MovedAside(dir_).empty());
    EXPECT_EQ(store.GetInt("Currency"), 7);
    EXPECT_FALSE(store.HasKey("Laps"));
    EXPECT_TRUE(log.ContainsSubstring("key \"Laps\" has an unreadable value"));
    EXPECT_TRUE(log.ContainsSubstring("key \"Sound\" has an unreadable value"));
}

TEST_F(SqliteStoreTest, WithoutAWritablePlaceItRunsInMemoryAndSaysItDoesNotSave) {
    // A regular file where the profile's folder should be: nothing can be created below it.
    const std::string blocker = dir_.File("blocker");
    // Unlike a folder without write permission, this stops root too, so the test does not depend
    // on the user who runs it.
    TempDir::WriteBytes(blocker, "not a folder");
    const std::string path = blocker + "/paddock/profile.sqlite";

    LogCapture log;
    {
        SqliteStore store(path);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(log.ContainsSubstring("Cannot open or create profile " + path));
        EXPECT_TRUE(log.ContainsSubstring("nothing changed in this session will be saved"));
        EXPECT_EQ(store.SavingProblem().rfind("Saving is off: ", 0), 0u) << store.SavingProblem();
        EXPECT_FALSE(store.HasUnsavedChanges()) << "nothing changed yet";

        store.SetInt("Currency", 5);
        store.Flush();
        EXPECT_EQ(store.GetInt("Currency"), 5);
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_FALSE(store.FinalFlush());
        // Emptied first, so that the message found below must come from this Save and not from the
        // opening or the flushes before it.
        log.Clear();
        store.Save();
        EXPECT_TRUE(log.ContainsSubstring("Profile not saved"));
    }
    EXPECT_EQ(TempDir::ReadBytes(blocker), "not a folder");
}

// Another program holding the profile's write lock (a backup tool, a second copy of the game).
class WriteLock {
  public:
    // BEGIN IMMEDIATE takes the write lock at once, while others can still read the profile. With
    // exclusive set, they are kept from reading as well, which is what a store meets when it
    // opens. The prefs table must already exist, and results are not checked here.
    WriteLock(const std::string& path, bool exclusive) {
        sqlite3_open(path.c_str(), &db_);
        if (exclusive)
            sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('other', 'int', 1);", nullptr,
                     nullptr, nullptr);
    }
    ~WriteLock() { Release(); }
    // Rolls back, so the row 'other' does not end up in the profile. Clearing db_ lets the
    // destructor call this again after an early release without effect.
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

// Commits in the profile's log since it was last started over: each is one transaction.
int CommitsInLog(const std::string& path) {
    const std::string log = TempDir::ReadBytes(path + "-wal");
    // Reads four bytes with the highest first, as the log stores its numbers: 00 00 10 00 gives
    // 4096. The cast to uint8_t comes first because a negative char would otherwise fill the upper
    // bits with its sign.
    auto u32 = [&](size_t at) {
        return (uint32_t{static_cast<uint8_t>(log[at])} << 24) |
               (uint32_t{static_cast<uint8_t>(log[at + 1])} << 16) |
               (uint32_t{static_cast<uint8_t>(log[at + 2])} << 8) |
               uint32_t{static_cast<uint8_t>(log[at + 3])};
    };
    if (log.size() < 32) return 0;
    const size_t pageSize = u32(8);
    int commits = 0;
    // Each frame is a 24 byte header followed by one page, after a log header of 32 bytes. With
    // pages of 4096 bytes, frames start at 32, 4152, 8272 and so on; an incomplete one at the end
    // is not counted.
    for (size_t frame = 32; frame + 24 + pageSize <= log.size(); frame += 24 + pageSize) {
        // Frames of an earlier round of the log carry other salts.
        if (u32(frame + 8) != u32(16) || u32(frame + 12) != u32(20)) break;
        commits += u32(frame + 4) != 0;  // the database size, set on a commit's last frame
    }
    return commits;
}

TEST_F(SqliteStoreTest, FlushesWhileLockedKeepEveryFrameAndTheRetryWritesThemInOneTransaction) {
    SqliteStore store(path_);
    store.SetInt("Currency", 1);
    store.SetString("PlayerName", "Max");
    store.Flush();
    const int commitsBefore = CommitsInLog(path_);
    // Makes sure the log is there and the counting works; otherwise the comparisons with
    // commitsBefore could hold for an empty log.
    ASSERT_GT(commitsBefore, 0);

    WriteLock lock(path_, false);
    LogCapture log;
    // A settlement over two frames: the money with the played flag, then the points.
    store.SetInt("Currency", 2);
    store.SetInt("TRACK3PLAYED", 1);
    store.Flush();
    store.SetInt("opponent18points", 25);
    store.SetInt("team9points", 25);
    store.DeleteKey("PlayerName");
    store.Flush();
    for (int frame = 0; frame < 200; ++frame) store.Flush();  // the race screen goes on
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(ErrorCount(log), 1) << "reported once, not every frame";
    EXPECT_TRUE(log.ContainsSubstring("Could not write profile " + path_));
    EXPECT_NE(store.SavingProblem().find("another program is using the profile"), std::string::npos)
        << store.SavingProblem();
    EXPECT_EQ(store.GetInt("Currency"), 2);
    EXPECT_EQ(CommitsInLog(path_), commitsBefore);

    lock.Release();
    // The release need not be noticed by the very next flush, so up to 64 are allowed. The bound
    // ends the loop even if the changes are not written.
    for (int frame = 0; frame < 64 && store.HasPendingChanges(); ++frame) store.Flush();
    EXPECT_FALSE(store.HasPendingChanges()) << "written within a few frames of the release";
    EXPECT_EQ(store.SavingProblem(), "");
    EXPECT_EQ(CommitsInLog(path_), commitsBefore + 1) << "both frames in one transaction";
    SqliteStore disk(path_);
    EXPECT_EQ(disk.GetInt("Currency"), 2);
    EXPECT_EQ(disk.GetInt("TRACK3PLAYED"), 1);
    EXPECT_EQ(disk.GetInt("opponent18points"), 25);
    EXPECT_EQ(disk.GetInt("team9points"), 25);
    EXPECT_FALSE(disk.HasKey("PlayerName"));
}

TEST_F(SqliteStoreTest, FinalFlushWaitsForALockWithinItsBoundAndOtherwiseSaysWhatWasLost) {
    // Held by pointer so that the test can destroy the store at a chosen moment, while the second
    // lock is held.
    auto store = std::make_unique<SqliteStore>(path_);
    store->SetInt("Currency", 1);
    store->Flush();

    WriteLock lock(path_, false);
    store->SetInt("Currency", 2);
    store->SetInt("TRACK1PLAYED", 1);
    store->Flush();
    ASSERT_TRUE(store->HasPendingChanges());

    // Still held when the bound runs out: nothing written, and the player is told.
    EXPECT_FALSE(store->FinalFlush(std::chrono::milliseconds(20)));
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_EQ(
        store->SavingProblem().rfind("Saving failed: another program is using the profile", 0), 0u)
        << store->SavingProblem();

    // Let go while the quitting store waits: it writes then.
    std::thread other([&lock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        lock.Release();
    });
    // Called without an argument, so the default bound applies; it must be longer than the 200
    // milliseconds the other thread holds the lock.
    EXPECT_TRUE(store->FinalFlush());
    other.join();
    EXPECT_EQ(store->SavingProblem(), "");

    // Set without a flush, so the value exists in memory alone when the lock is taken. If the
    // destructor gave up at once, the file would still say 2.
    store->SetInt("Currency", 3);
    WriteLock again(path_, false);
    std::thread later([&again] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        again.Release();
    });
    store.reset();  // the destructor's final flush waits too
    later.join();
    SqliteStore disk(path_);
    EXPECT_EQ(disk.GetInt("Currency"), 3);
    EXPECT_EQ(disk.GetInt("TRACK1PLAYED"), 1);
}

TEST_F(SqliteStoreTest, LockedProfileIsNotTakenForADamagedOne) {
    {
        SqliteStore store(path_);
        store.SetInt("Currency", 9);
    }
    // Taken after the store has closed, when its changes are in the main file. The comparison
    // likewise waits until the lock and the second store are gone.
    const std::string before = TempDir::ReadBytes(path_);
    {
        WriteLock lock(path_, true);
        LogCapture log;
        SqliteStore store(path_);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(log.ContainsSubstring("is in use by another process"));
        EXPECT_TRUE(MovedAside(dir_).empty());
    }
    EXPECT_EQ(TempDir::ReadBytes(path_), before);
    SqliteStore store(path_);
    EXPECT_EQ(store.GetInt("Currency"), 9);
}

TEST_F(SqliteStoreTest, SaveWritesAtOnce) {
    SqliteStore store(path_);
    store.SetFloat("BestTimeFloatspeedway", 61.25f);
    // No Flush follows, and the store is still open when the file is read, so neither of them can
    // have done the writing.
    store.Save();
    EXPECT_FALSE(store.HasPendingChanges());
    SqliteStore disk(path_);
    EXPECT_EQ(disk.GetFloat("BestTimeFloatspeedway"), 61.25f);
}

// Sets an environment variable for one scope, or unsets it when value is null, and puts back what
// was there. The name is kept as a pointer and has to outlive the object, as the literals used
// here do.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copies the old value, because setenv may invalidate the pointer from getenv. The
        // optional tells a variable that was not set from one that was empty.
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(SqliteStoreTest, DefaultProfilePathFollowsXdgAndCreatesTheFolder) {
    const std::string xdg = dir_.File("xdg");
    const std::string home = dir_.File("home");
    {
        ScopedEnv x("XDG_DATA_HOME", xdg.c_str());
        // HOME is redirected as well, so that a wrong choice of path fails the test without
        // touching the real home folder.
        ScopedEnv h("HOME", home.c_str());
        EXPECT_EQ(SqliteStore::DefaultProfilePath(), xdg + "/paddock/profile.sqlite");
        EXPECT_TRUE(fs::is_directory(xdg + "/paddock"));
    }
    // An empty or relative XDG_DATA_HOME counts as not set, and the path falls back to HOME. The
    // second round finds the folder already made, which must not be an error.
    for (const char* ignored : {"", "relative/data"}) {
        ScopedEnv x("XDG_DATA_HOME", ignored);
        ScopedEnv h("HOME", home.c_str());
        EXPECT_EQ(SqliteStore::DefaultProfilePath(), home + "/.local/share/paddock/profile.sqlite");
        EXPECT_TRUE(fs::is_directory(home + "/.local/share/paddock"));
    }
}

}  // namespace
}  // namespace paddock

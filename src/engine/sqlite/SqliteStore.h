#pragma once
// The player's profile: a SQLite file behind PlayerPrefs. Every value is read into memory when
// the file is opened; reads never touch the file, and the keys changed during a frame are
// written together in one transaction when the engine calls Flush() at the end of the frame.
//
// What callers may rely on:
// - All keys written within one frame reach the file in one transaction, or none of them
//   does: a flush never writes part of what is pending. A flush that fails (the file locked by
//   another program, the disk full for a moment) keeps everything and a later one writes it,
//   again in one transaction with whatever later frames added. So a step that writes several
//   keys in one frame (money with the played flag; driver with team points) is never found
//   half written, whatever kills the game. Only Save() in the middle of such a step would
//   split it, since it writes what is pending at once.
// - A frame's flush never waits for a lock: it tries, and when the file is busy it keeps the
//   changes and tries again a few frames later. Only the flush at quit waits, for a bounded
//   time (FinalFlush).
// - Only a file that SQLite finds to be no database or a damaged one (or that holds no profile
//   table) is moved aside as ".corrupt-<time>". Any other trouble while opening (read-only
//   file, full disk, I/O error, a lock held elsewhere, a profile of a newer game) leaves the
//   file exactly as it is; the session then runs in memory and SavingProblem() says why.
// - The layout carries a version in SQLite's user_version; opening brings an older profile
//   up to date through the ordered migration steps, in one transaction.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/IPreferencesStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace paddock {

class SqliteStore : public IPreferencesStore {
  public:
    /// One step of the profile's layout: SQL that takes a profile from the version before the
    /// step to the next. Steps are only ever appended; a released one is never edited.
    struct Migration {
        std::string description;
        std::string sql;
    };
    /// The layout of the prefs(key, type, value) table that every profile so far has had.
    static constexpr int kFirstVersion = 1;
    /// The game's steps after the first version (none yet).
    static const std::vector<Migration>& Migrations();

    /// Opens (or creates) the profile at `path`. A file that is not a readable profile is moved
    /// aside and a fresh one started; if the file cannot be used for any other reason it is
    /// left untouched and the store keeps the values in memory only, and says so.
    explicit SqliteStore(std::string path);
    /// The same with other migration steps: the version it brings profiles to is
    /// kFirstVersion + migrations.size().
    SqliteStore(std::string path, std::vector<Migration> migrations);
    /// Writes what is still pending, waiting a little for a lock if need be (FinalFlush).
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(const std::string& key) const override;
    std::optional<int32_t> GetInt(const std::string& key) const override;
    std::optional<float> GetFloat(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    std::vector<PreferenceEntry> Entries() const override;
    /// Writes what is pending at once (without waiting for a lock), then checkpoints the log
    /// into the main file so the values survive a power cut.
    void Save() override;
    /// End of frame: one try without waiting; after failures the next tries are spaced out.
    void Flush() override;
    std::string SavingProblem() const override { return problem_; }

    /// The flush at quit: tries until everything pending is written or `wait` has passed
    /// (another program's lock, a disk full for a moment). True when nothing changed in this
    /// session is missing from the file.
    bool FinalFlush(std::chrono::milliseconds wait = kQuitWait);
    static constexpr std::chrono::milliseconds kQuitWait{3000};

    /// False when no profile file could be opened: changes then last only until quit.
    bool IsPersistent() const { return db_ != nullptr; }
    /// Changes not yet written (a failed flush keeps them for the next).
    bool HasPendingChanges() const;
    /// Changes made in this session that are not in the file: pending ones, or any change at
    /// all while the store runs in memory.
    bool HasUnsavedChanges() const { return lost_ || HasPendingChanges(); }
    const std::string& path() const { return path_; }
    /// The layout version this store brings profiles to.
    int version() const { return kFirstVersion + static_cast<int>(migrations_.size()); }

    /// $XDG_DATA_HOME/paddock/profile.sqlite, else ~/.local/share/paddock/profile.sqlite; the
    /// directory is created.
    static std::string DefaultProfilePath();

  private:
    void WriteInt(const std::string& key, int32_t value) override;
    void WriteFloat(const std::string& key, float value) override;
    void WriteString(const std::string& key, const std::string& value) override;
    void Erase(const std::string& key) override;
    void EraseAll() override;

    // monostate marks a key deleted since the last flush.
    using Value = std::variant<std::monostate, int32_t, float, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    enum class OpenResult { Ok, NotAProfile, InUse, Newer, Failed };

    void Open();
    OpenResult TryOpen(std::string& reason);
    OpenResult CheckSchema(bool& fresh, std::string& reason);
    OpenResult ReadVersion(int& version, std::string& reason);
    OpenResult Migrate(bool fresh, int from, std::string& reason);
    OpenResult LoadRows(std::string& reason);
    OpenResult Judge(int rc, std::string& reason) const;
    bool Prepare();
    void Close();
    bool MoveAside(std::string& movedTo, std::string& reason);

    const Value* Find(const std::string& key) const;
    Entry& Touch(const std::string& key);
    bool Step(sqlite3_stmt* stmt);
    bool WriteEntry(const std::string& key, const Value& value);
    bool TryWrite();
    void ForgetPending();

    std::string path_;
    std::vector<Migration> migrations_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    Cache cache_;
    // Nodes of an unordered_map keep their address across rehashing, so the dirty list can
    // point straight at them; a write to a key already dirty costs no allocation.
    std::vector<Cache::value_type*> dirty_;
    bool clearOnFlush_ = false;
    bool loaded_ = false;  // cache_ holds every readable row of the file
    bool lost_ = false;    // a change was dropped because there is no file to write it to
    bool gaveUp_ = false;  // the last FinalFlush waited its time and left changes unwritten

    int failedWrites_ = 0;   // tries in a row that failed; reported once per run of failures
    int flushesToSkip_ = 0;  // frames before the next try after a failure
    int lastErrorCode_ = 0;
    std::string lastError_;
    std::string problem_;
};

}  // namespace paddock

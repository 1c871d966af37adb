#pragma once
// The player's profile: a SQLite file behind PlayerPrefs. Every value is read into memory when
// the file is opened; reads never touch the file, and the keys changed during a frame are
// written together in one transaction when the engine calls Flush() at the end of the frame.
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
    /// Opens (or creates) the profile at `path`. A file that is not a readable profile is moved
    /// aside and a fresh one started; if no file can be used at all the store keeps the values
    /// in memory only and says so in the log.
    explicit SqliteStore(std::string path);
    /// Flushes what is still pending: quitting must not lose the last frame's changes.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(const std::string& key) const override;
    std::optional<int32_t> GetInt(const std::string& key) const override;
    std::optional<float> GetFloat(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    /// Flushes, then checkpoints the log into the main file so the values survive a power cut.
    void Save() override;
    void Flush() override;

    /// False when no profile file could be opened: changes then last only until quit.
    bool IsPersistent() const { return db_ != nullptr; }
    /// Changes not yet written (a failed flush keeps them for the next).
    bool HasPendingChanges() const;
    const std::string& path() const { return path_; }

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

    enum class OpenResult { Ok, NotAProfile, InUse, Failed };

    void Open();
    OpenResult TryOpen(std::string& reason);
    OpenResult CheckSchema(bool& fresh, std::string& reason);
    OpenResult LoadRows(std::string& reason);
    bool Prepare();
    void Close();
    bool MoveAside(std::string& movedTo, std::string& reason);

    const Value* Find(const std::string& key) const;
    Entry& Touch(const std::string& key);
    bool Step(sqlite3_stmt* stmt);
    bool WriteEntry(const std::string& key, const Value& value);

    std::string path_;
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
    bool flushFailing_ = false;  // reported once per run of failures, not every frame
    std::string lastError_;
};

}  // namespace paddock

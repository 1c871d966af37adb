#pragma once
// The key-value preferences store behind PlayerPrefs. Values are typed: int32, float, string.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace paddock {

/// One stored key with its typed value.
struct PreferenceEntry {
    std::string key;
    std::variant<int32_t, float, std::string> value;
    bool operator==(const PreferenceEntry&) const = default;
};

class IPreferencesStore {
  public:
    virtual ~IPreferencesStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::optional<int32_t> GetInt(const std::string& key) const = 0;
    virtual std::optional<float> GetFloat(const std::string& key) const = 0;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    /// Every key held now with its value, sorted by key (a profile export, a replay's start).
    virtual std::vector<PreferenceEntry> Entries() const = 0;

    // Every change passes here and is counted, so that no store can forget to count one.
    void SetInt(const std::string& key, int32_t value) {
        WriteInt(key, value);
        NoteChange();
    }
    void SetFloat(const std::string& key, float value) {
        WriteFloat(key, value);
        NoteChange();
    }
    void SetString(const std::string& key, const std::string& value) {
        WriteString(key, value);
        NoteChange();
    }
    void DeleteKey(const std::string& key) {
        Erase(key);
        NoteChange();
    }
    void DeleteAll() {
        EraseAll();
        NoteChange();
    }

    /// Writes pending changes to persistent storage now.
    virtual void Save() = 0;
    /// End-of-frame hook: write the keys changed since the last flush in one transaction.
    virtual void Flush() = 0;

    /// Empty while changes reach persistent storage; otherwise one line for the player saying
    /// that saving is off or failing, and why. A store that is memory by design has none.
    virtual std::string SavingProblem() const { return {}; }

    /// Moves whenever a value read from any store may read differently: a write or delete, a
    /// store loading its values, another store taking over. Values read while it holds still
    /// read the same, so a reader may keep them instead of asking every frame.
    static uint64_t Changes() { return changes_; }
    static void NoteChange() { ++changes_; }

  protected:
    virtual void WriteInt(const std::string& key, int32_t value) = 0;
    virtual void WriteFloat(const std::string& key, float value) = 0;
    virtual void WriteString(const std::string& key, const std::string& value) = 0;
    virtual void Erase(const std::string& key) = 0;
    virtual void EraseAll() = 0;

  private:
    inline static uint64_t changes_ = 0;
};

}  // namespace paddock

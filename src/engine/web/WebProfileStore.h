#pragma once
// The player's profile in the browser: the SQLite profile on a file system that the page
// keeps in IndexedDB (emscripten's IDBFS, mounted and read back by the page before the game
// starts). Each time the profile file takes changes (the end-of-frame flush that wrote
// something, an explicit save) the page copies the file system to IndexedDB, so the profile
// survives a reload at the same moments it survives a quit on the desktop.
//
// A browser that keeps no storage for the page (blocked, private, full) leaves the file in
// memory: the game runs on, and SavingProblem() says that nothing is kept.
#include <string>

#include "platform/IPreferencesStore.h"

namespace paddock {

class SqliteStore;

class WebProfileStore : public IPreferencesStore {
  public:
    explicit WebProfileStore(SqliteStore& profile);

    bool HasKey(const std::string& key) const override;
    std::optional<int32_t> GetInt(const std::string& key) const override;
    std::optional<float> GetFloat(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    std::vector<PreferenceEntry> Entries() const override;
    void Save() override;
    void Flush() override;
    std::string SavingProblem() const override;

    /// Why the page's storage keeps nothing (from the page: at start, or when a copy to
    /// IndexedDB failed); empty while it keeps the profile.
    static void SetStorageProblem(const std::string& why);
    static const std::string& storageProblem();
    /// Copies made to IndexedDB so far (the page counts them as they complete).
    static int syncsAsked();

  protected:
    void WriteInt(const std::string& key, int32_t value) override;
    void WriteFloat(const std::string& key, float value) override;
    void WriteString(const std::string& key, const std::string& value) override;
    void Erase(const std::string& key) override;
    void EraseAll() override;

  private:
    void Sync();
    SqliteStore& profile_;
};

}  // namespace paddock

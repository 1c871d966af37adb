#pragma once
// The driver being played, on its SQLite profile held under its lock, and the other drivers of
// the same folder. A switch saves and closes the current profile, lets go of its lock and takes
// the other driver's; the game is told through the store hook, so PlayerPrefs and the frame
// loop's flush move to the new store together.
#include <functional>
#include <memory>
#include <string>

#include "engine/sqlite/ProfileLock.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/DriverProfiles.h"
#include "platform/IDriverSession.h"

namespace paddock {

class SqliteDriverSession : public IDriverSession {
  public:
    /// Plays as the profile at `profilePath`, normally a "<name>.sqlite" of a drivers' folder;
    /// the other drivers are the ones beside it. Open() takes its lock and opens it.
    explicit SqliteDriverSession(const std::string& profilePath);
    ~SqliteDriverSession() override;

    /// False when another copy of the game holds the profile; lock().message() says so.
    bool Open();
    SqliteStore& store() { return *store_; }
    const ProfileLock& lock() const { return *lock_; }
    /// Called with the new store after every switch (the engine takes it as its store).
    void SetStoreHook(std::function<void(IPreferencesStore*)> hook) { hook_ = std::move(hook); }

    std::string Current() const override { return current_; }
    std::vector<std::string> List() const override { return drivers_.List(); }
    std::string DataFolder() const override { return drivers_.folder().string(); }
    bool Create(const std::string& name, std::string& error) override;
    bool Switch(const std::string& name, std::string& error) override;
    bool Rename(const std::string& from, const std::string& to, std::string& error) override;
    bool Delete(const std::string& name, std::string& error) override;
    bool Export(const std::string& path, std::string& message) override;
    Imported Import(const std::string& path, bool replace, std::string& message) override;

  private:
    /// Empty when nobody plays as `name`; otherwise why it may not be touched.
    std::string InUse(const std::string& name) const;

    DriverProfiles drivers_;
    std::string current_;
    std::string path_;  ///< the current profile's file: --profile may name any file
    std::unique_ptr<ProfileLock> lock_;
    std::unique_ptr<SqliteStore> store_;
    std::function<void(IPreferencesStore*)> hook_;
};

}  // namespace paddock

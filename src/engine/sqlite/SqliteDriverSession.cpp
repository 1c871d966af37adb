/*
 * Plays on one open profile and swaps it for another of the same folder. Open() must succeed
 * before the store is used. Switch() readies the other driver's lock and store beside the current
 * pair and replaces them only after the current changes are saved. Rename() and Delete() both ask
 * InUse() first, while Export() and Import() work on the open store.
 */
#include "engine/sqlite/SqliteDriverSession.h"

#include <filesystem>
#include <system_error>

#include "engine/sqlite/ProfileExport.h"

namespace paddock {

namespace fs = std::filesystem;

SqliteDriverSession::SqliteDriverSession(const std::string& profilePath)
    : drivers_(fs::path(profilePath).parent_path()),
      current_(fs::path(profilePath).stem()),
      path_(profilePath) {}

SqliteDriverSession::~SqliteDriverSession() {
    // Another session may be installed by now, and that one stays. Members are then destroyed in
    // reverse order, so store_ writes its last changes and closes while lock_ still guards the
    // file.
    if (installed() == this) Install(nullptr);
}

bool SqliteDriverSession::Open() {
    lock_ = std::make_unique<ProfileLock>(path_);
    // A lock that failed for another reason does not stop the game: the profile is opened without
    // one. On false, store_ stays null.
    if (lock_->heldElsewhere()) return false;
    store_ = std::make_unique<SqliteStore>(path_);
    return true;
}

std::string SqliteDriverSession::InUse(const std::string& name) const {
    // Compared by path before probing: flock sees a second open of the same file as a rival even
    // within one process, so the probe would report our own lock as another copy.
    if (fs::path(drivers_.PathOf(name)).lexically_normal() == fs::path(path_).lexically_normal())
        return "'" + name + "' is the driver being played";
    ProfileLock probe(drivers_.PathOf(name));
    if (probe.heldElsewhere()) return probe.message();
    return {};
}

bool SqliteDriverSession::Create(const std::string& name, std::string& error) {
    return drivers_.Create(name, error);
}

bool SqliteDriverSession::Switch(const std::string& name, std::string& error) {
    if (fs::path(drivers_.PathOf(name)).lexically_normal() == fs::path(path_).lexically_normal())
        return true;
    if (!drivers_.Exists(name)) {
        error = "there is no driver named '" + name + "'";
        return false;
    }
    const std::string path = drivers_.PathOf(name);
    // Until the swap both locks are held; an early return drops just the new one.
    auto lock = std::make_unique<ProfileLock>(path);
    if (lock->heldElsewhere()) {
        error = lock->message();
        return false;
    }
    // The current driver's changes are on disk before their profile is let go.
    if (store_ && !store_->FinalFlush()) {
        error = "the changes of '" + current_ + "' could not be saved (" + store_->SavingProblem() +
                "); still playing as '" + current_ + "'";
        return false;
    }
    auto store = std::make_unique<SqliteStore>(path);
    // The new store is in place before the old one closes: nothing reads a closed store.
    if (hook_) hook_(store.get());
    store_ = std::move(store);
    // Releases the old lock, after the line above has closed the old store.
    lock_ = std::move(lock);
    current_ = name;
    path_ = path;
    std::string ignored;
    drivers_.Choose(name, ignored);  // the next start plays as them too
    return true;
}

bool SqliteDriverSession::Rename(const std::string& from, const std::string& to,
                                 std::string& error) {
    if (std::string why = InUse(from); !why.empty()) {
        error = "cannot rename: " + why;
        return false;
    }
    if (!drivers_.Rename(from, to, error)) return false;
    // The lock file of a name no profile has any more.
    std::error_code ec;
    fs::remove(drivers_.PathOf(from) + ".lock", ec);
    return true;
}

bool SqliteDriverSession::Delete(const std::string& name, std::string& error) {
    if (std::string why = InUse(name); !why.empty()) {
        error = "cannot delete: " + why;
        return false;
    }
    if (!drivers_.Delete(name, error)) return false;
    std::error_code ec;
    fs::remove(drivers_.PathOf(name) + ".lock", ec);
    return true;
}

bool SqliteDriverSession::Export(const std::string& path, std::string& message) {
    if (!store_->IsPersistent()) {
        message = "the profile '" + store_->path() + "' cannot be read: " + store_->SavingProblem();
        return false;
    }
    // Writes pending changes at once, even while Flush() is skipping frames after a failure.
    store_->Save();
    if (!ProfileExport::Export(*store_, path, message)) return false;
    message.clear();
    return true;
}

IDriverSession::Imported SqliteDriverSession::Import(const std::string& path, bool replace,
                                                     std::string& message) {
    // Without a default, a compiler can warn about an outcome not mapped here.
    switch (ProfileExport::Import(path, *store_, replace, message)) {
        case ProfileExport::Imported::Done:
            return Imported::Done;
        case ProfileExport::Imported::NotEmpty:
            return Imported::NotEmpty;
        case ProfileExport::Imported::NotSaved:
            return Imported::NotSaved;
        case ProfileExport::Imported::Refused:
            break;
    }
    return Imported::Refused;
}

}  // namespace paddock

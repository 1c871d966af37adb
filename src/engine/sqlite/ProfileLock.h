#pragma once
// Keeps a second copy of the game off a profile that one copy is playing on: two copies would
// each write their own money and points over the other's, and the last to write would win.
//
// The lock is an advisory lock (flock) on a file beside the profile, "<profile>.lock", which
// holds the process id of the copy that has it. The kernel lets go of it when that process
// ends in any way, so a crashed game never leaves the profile locked. Where no lock file can
// be made (a folder that cannot be written), the profile file itself is locked instead.
#include <string>

namespace paddock {

class ProfileLock {
  public:
    /// Tries once, without waiting, to take the lock for the profile at `profilePath`.
    explicit ProfileLock(const std::string& profilePath);
    /// Lets go of the lock.
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    /// Another process holds the lock: this one must not use the profile.
    bool heldElsewhere() const { return heldElsewhere_; }
    /// This process holds the lock.
    bool held() const { return fd_ >= 0; }
    /// For heldElsewhere() the message for the player; otherwise why the profile is used
    /// without a lock, or empty when there was nothing to lock (no profile, and no place to
    /// make one).
    const std::string& message() const { return message_; }

  private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::string message_;
};

}  // namespace paddock

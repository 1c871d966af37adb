#include "engine/sqlite/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace paddock {

namespace fs = std::filesystem;

namespace {

// The process id the holder wrote into the lock file, or empty.
std::string HolderOf(int fd) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string_view text(buf, static_cast<size_t>(n));
    const size_t end = text.find_first_not_of("0123456789");
    text = text.substr(0, end);
    return std::string(text);
}

}  // namespace

ProfileLock::ProfileLock(const std::string& profilePath) {
    const fs::path profile(profilePath);
    std::error_code ec;
    if (profile.has_parent_path()) fs::create_directories(profile.parent_path(), ec);

    const std::string lockPath = profilePath + ".lock";
    fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool lockFile = fd_ >= 0;
    if (!lockFile) {
        // A folder that takes no new file: the profile itself, if there is one, is locked.
        // Without one there is nothing to guard, and no copy can make one there either.
        const std::string why = std::strerror(errno);
        fd_ = open(profilePath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            if (errno != ENOENT && errno != ENOTDIR) {
                message_ = "no lock file can be made at " + lockPath + " (" + why + ")";
            }
            return;
        }
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            const std::string holder = lockFile ? HolderOf(fd_) : std::string();
            heldElsewhere_ = true;
            message_ = "another copy of the game" +
                       (holder.empty() ? std::string() : " (process " + holder + ")") +
                       " is using the profile " + profilePath +
                       "; close it first, or give this one another profile with --profile";
        } else {
            message_ =
                "the profile " + profilePath + " cannot be locked (" + std::strerror(err) + ")";
        }
        close(fd_);
        fd_ = -1;
        return;
    }
    if (lockFile) {
        // Only for the message a second copy gives: failing to write it changes nothing.
        const std::string pid = std::to_string(getpid()) + "\n";
        if (ftruncate(fd_, 0) == 0) {
            const ssize_t written = pwrite(fd_, pid.data(), pid.size(), 0);
            (void)written;
        }
    }
}

ProfileLock::~ProfileLock() {
    // The file stays: removing it would let a copy that opened it before the removal and one
    // that creates it anew both hold "the" lock.
    if (fd_ >= 0) close(fd_);
}

}  // namespace paddock

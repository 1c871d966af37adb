/*
 * Appends timestamped lines to a log file and shifts it aside when it grows too large. Open stores
 * the path and limits, then hands over to Reopen, which makes fd_ and size_ describe the live
 * file. Write relies on size_, this object's running count, and asks the disk only when that count
 * says the limit would be passed. Open and Write hold mutex_ throughout; Reopen and Rotate take no
 * lock themselves and run under the caller's.
 */
#include "platform/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace paddock {

namespace fs = std::filesystem;

namespace {
// A missing or unreadable file counts as 0, because file_size's own error result is the largest
// uintmax_t and would look like a file over the limit.
std::uintmax_t SizeOnDisk(const std::string& path) {
    std::error_code ec;
    std::uintmax_t n = fs::file_size(path, ec);
    return ec ? 0 : n;
}
}  // namespace

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LogFile::Reopen() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    size_ = SizeOnDisk(path_);
    return fd_ >= 0;
}

std::string LogFile::DefaultPath() {
    // XDG folders: a relative XDG_STATE_HOME is ignored, as the freedesktop convention has it.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/paddock/paddock.log";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/paddock/paddock.log";
    return {};
}

bool LogFile::Open(const std::string& path, std::string& error, std::uintmax_t maxBytes, int keep) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_ = path;
    maxBytes_ = maxBytes;
    keep_ = keep < 0 ? 0 : keep;
    if (path.empty()) {
        error = "no log file place (neither XDG_STATE_HOME nor HOME is set)";
        return false;
    }
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
        error = parent.string() + ": " + ec.message();
        return false;
    }
    if (fs::is_directory(path, ec)) {
        error = path + ": a folder is in the log file's place";
        return false;
    }
    if (SizeOnDisk(path) >= maxBytes_) Rotate();
    if (!Reopen()) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void LogFile::Write(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) return;
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &utc);
    std::string text = stamp + line + "\n";
    // With a limit of 100, size_ 90 and a 20-byte text, 110 exceeds 100 and the disk is asked. The
    // size_ > 0 test lets a line longer than the whole limit go into an empty file instead of
    // rotating nothing.
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        // Another copy of the game may have rotated it already; then the live file is small.
        if (SizeOnDisk(path_) + text.size() > maxBytes_) Rotate();
        // Needed even when Rotate was skipped: after a rename the old descriptor still follows the
        // renamed file. If this fails, fd_ stays negative and later calls return early until Open
        // succeeds.
        if (!Reopen()) return;
    }
    // One appending write per line, unbuffered, so lines of two copies of the game do not
    // interleave and a crash loses nothing that was logged.
    ssize_t n = ::write(fd_, text.data(), text.size());
    if (n > 0) size_ += static_cast<std::uintmax_t>(n);
}

std::string LogFile::RotatedName(int n) const {
    return path_ + "." + std::to_string(n);
}

void LogFile::Rotate() {
    std::error_code ec;
    if (keep_ == 0) {
        fs::remove(path_, ec);
        return;
    }
    fs::remove(RotatedName(keep_), ec);
    // Runs from the oldest down so that no rename lands on a file still to be moved: with keep_ 3,
    // .2 becomes .3, then .1 becomes .2, and the live file takes .1.
    for (int n = keep_ - 1; n >= 1; --n) {
        if (fs::exists(RotatedName(n), ec)) fs::rename(RotatedName(n), RotatedName(n + 1), ec);
    }
    fs::rename(path_, RotatedName(1), ec);
}

}  // namespace paddock

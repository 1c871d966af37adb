#pragma once
// The game's log file: one line per message, with the time, appended to paddock.log in the
// user's state folder. It stays bounded: a file that grows past its limit becomes
// paddock.log.1 (the older ones .2, .3, and the oldest is dropped), at opening and while the
// game runs. Several copies of the game may append to it at once; a line is written whole.
#include <cstdint>
#include <mutex>
#include <string>

namespace paddock {

class LogFile {
  public:
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{1} << 20;
    static constexpr int kKeep = 3;  // rotated files kept beside the live one

    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// "$XDG_STATE_HOME/paddock/paddock.log", or under "$HOME/.local/state" when the variable
    /// is unset or not an absolute path; empty when neither can be had.
    static std::string DefaultPath();

    /// Creates the folder and opens `path` for appending, rotating it first when it is over
    /// `maxBytes`. On failure says why in `error`; the game then runs without a log file.
    bool Open(const std::string& path, std::string& error, std::uintmax_t maxBytes = kMaxBytes,
              int keep = kKeep);
    /// Appends "<UTC time> <line>\n"; a line that takes the file past the limit rotates it
    /// first. Write errors (a full disk) lose the line and nothing else.
    void Write(const std::string& line);

    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

  private:
    bool Reopen();
    void Rotate();
    std::string RotatedName(int n) const;

    std::mutex mutex_;  // the loading thread logs too
    int fd_ = -1;
    std::string path_;
    std::uintmax_t size_ = 0;
    std::uintmax_t maxBytes_ = kMaxBytes;
    int keep_ = kKeep;
};

}  // namespace paddock

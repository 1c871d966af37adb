#pragma once
// The game's log. Messages go to standard error, to the log file when the game has opened one,
// and to any live LogCapture (tests).
#include <string>
#include <vector>

namespace paddock {

class LogFile;

// Debug lines are for the log file only: standard error starts at Info.
enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Debug {
  public:
    static void LogDebug(const std::string& message);
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void Write(LogLevel level, const std::string& message);
    /// Messages below this level are not printed (they still reach captures).
    static void SetPrintLevel(LogLevel level);
    static void SetPrintEnabled(bool enabled);
    /// Also writes every message at or above `level` to `file` (null: none). The caller keeps
    /// the file alive while it is set.
    static void SetLogFile(LogFile* file, LogLevel level);
    /// "debug", "info", "warning" or "error" (the names --log-level takes).
    static const char* LevelName(LogLevel level);
};

/// Records every log line written while it is alive; captures nest.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    bool Contains(const std::string& message) const;
    bool ContainsSubstring(const std::string& part) const;
    int Count(const std::string& message) const;
    void Clear() { entries_.clear(); }

  private:
    friend class Debug;
    std::vector<LogEntry> entries_;
};

}  // namespace paddock

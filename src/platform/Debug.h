#pragma once
// The game's log. Messages go to standard error and to any live LogCapture (tests).
#include <string>
#include <vector>

namespace paddock {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Debug {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void Write(LogLevel level, const std::string& message);
    /// Messages below this level are not printed (they still reach captures).
    static void SetPrintLevel(LogLevel level);
    static void SetPrintEnabled(bool enabled);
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

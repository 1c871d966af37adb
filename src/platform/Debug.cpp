/*
 * Sends each message to up to three places: every live LogCapture, standard error and the log
 * file. The named log calls only pick a level and pass on to Write, which does all the routing.
 * The captures, both thresholds and the file pointer are state shared by the whole process, so a
 * change to one affects every later message.
 */
#include "platform/Debug.h"

#include <algorithm>
#include <cstdio>

#include "platform/LogFile.h"

namespace paddock {

namespace {
// A function-local static is built on first use, so a capture can register even while other
// statics are still being initialised. The list doesn't own its captures.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
LogLevel g_printLevel = LogLevel::Info;
bool g_printEnabled = true;
LogFile* g_file = nullptr;
LogLevel g_fileLevel = LogLevel::Info;
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "[debug] ";
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        default:
            return "[error] ";
    }
}
}  // namespace

void Debug::LogDebug(const std::string& m) {
    Write(LogLevel::Debug, m);
}
void Debug::Log(const std::string& m) {
    Write(LogLevel::Info, m);
}
void Debug::LogWarning(const std::string& m) {
    Write(LogLevel::Warning, m);
}
void Debug::LogError(const std::string& m) {
    Write(LogLevel::Error, m);
}
void Debug::SetPrintLevel(LogLevel level) {
    g_printLevel = level;
}
void Debug::SetPrintEnabled(bool enabled) {
    g_printEnabled = enabled;
}
void Debug::SetLogFile(LogFile* file, LogLevel level) {
    g_file = file;
    g_fileLevel = level;
}
const char* Debug::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        default:
            return "error";
    }
}

// Captures come first and see every level, whatever the print settings. The other two compare the
// enum's numbers: with the print level at Info (0), a Debug line (-1) is not printed but can still
// reach the file.
void Debug::Write(LogLevel level, const std::string& message) {
    for (LogCapture* c : Captures()) c->entries_.push_back({level, message});
    if (g_printEnabled && level >= g_printLevel) {
        std::fprintf(stderr, "%s%s\n", Prefix(level), message.c_str());
    }
    if (g_file && level >= g_fileLevel) g_file->Write(Prefix(level) + message);
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}
// Removes this capture by address, not by position, so captures may end in any order and Write is
// never left with a pointer to a dead one.
LogCapture::~LogCapture() {
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool LogCapture::Contains(const std::string& m) const {
    return Count(m) > 0;
}
bool LogCapture::ContainsSubstring(const std::string& part) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.message.find(part) != std::string::npos;
    });
}
// Counts whole-message matches; the stored text has no "[info] " style prefix.
int LogCapture::Count(const std::string& m) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.message == m; }));
}

}  // namespace paddock

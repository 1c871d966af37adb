/*
 * Keeps the process-wide flags and hooks behind the static calls, and filters addresses before
 * handing them on. OpenURL goes through its stages in order: the address check, an installed
 * opener, the headless log, and last a spawned xdg-open. Quit records the request and calls the
 * handler if one is set.
 */
#include "platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/Debug.h"

extern char** environ;

namespace paddock {

namespace {
struct AppState {
    bool quit = false;
    bool headless = false;
    std::function<void()> quitHandler;
    std::function<bool(const std::string&)> opener;
};
AppState& S() {
    static AppState s;
    return s;
}

bool SpawnOpener(const std::string& url) {
    // xdg-open with the address as its single argument; no shell sees it.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    // Gives back the error number instead of setting errno. Success means the child was created,
    // not that a browser opened.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ);
    if (rc != 0) {
        Debug::LogWarning("Could not open the address: no system browser opener (xdg-open)");
        return false;
    }
    // Reap the opener off the main thread so the frame never waits for it.
    std::thread([pid] {
        int status = 0;
        // Without this wait the finished child would stay a zombie. pid is captured by value
        // because the thread outlives the call.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
}  // namespace

void Application::Quit() {
    // Set before the handler runs, so a handler that asks quitRequested() gets true.
    S().quit = true;
    if (S().quitHandler) S().quitHandler();
}
bool Application::quitRequested() { return S().quit; }
void Application::SetQuitHandler(std::function<void()> h) { S().quitHandler = std::move(h); }
bool Application::isHeadless() { return S().headless; }
void Application::SetHeadless(bool h) { S().headless = h; }
bool Application::isMobilePlatform() { return false; }
void Application::SetUrlOpener(std::function<bool(const std::string&)> o) { S().opener = std::move(o); }

bool Application::OpenURL(const std::string& url) {
    bool http = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    // One listed character anywhere refuses the whole address; a query such as a=1&b=2 is refused
    // for its &.
    if (!http || url.find_first_of(" \t\r\n\"'`$\\<>|;&") != std::string::npos) {
        Debug::LogWarning("Refused to open the address '" + url + "': only plain http(s) addresses are opened");
        return false;
    }
    // Asked before the headless test, so an installed opener receives the address in headless runs
    // too.
    if (S().opener) return S().opener(url);
    if (S().headless) {
        Debug::Log("Open address: " + url);
        return true;
    }
    return SpawnOpener(url);
}

}  // namespace paddock

#include "platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <string_view>
#include <thread>

#include "platform/Debug.h"

namespace paddock {

namespace {
struct AppState {
    bool quit = false;
    bool headless = false;
    bool focused = true;
    int focusLosses = 0;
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
    S().quit = true;
    if (S().quitHandler) S().quitHandler();
}
bool Application::quitRequested() {
    return S().quit;
}
void Application::SetQuitHandler(std::function<void()> h) {
    S().quitHandler = std::move(h);
}
bool Application::isHeadless() {
    return S().headless;
}
void Application::SetHeadless(bool h) {
    S().headless = h;
}
bool Application::isMobilePlatform() {
    return false;
}
bool Application::isFocused() {
    return S().focused;
}
int Application::focusLosses() {
    return S().focusLosses;
}
void Application::SetFocused(bool focused) {
    if (S().focused && !focused) ++S().focusLosses;
    S().focused = focused;
}
void Application::SetUrlOpener(std::function<bool(const std::string&)> o) {
    S().opener = std::move(o);
}

namespace {
// Why an address is not opened, or empty. The opener gets the address as one argument and no
// shell sees it; still, nothing that a shell or the opener script could read as more than an
// address gets through: control characters, spaces, quotes and the shell's own signs. The
// query separator '&' is a plain part of real addresses.
std::string RefusalOf(const std::string& url) {
    size_t host = 0;
    if (url.rfind("http://", 0) == 0) host = 7;
    if (url.rfind("https://", 0) == 0) host = 8;
    if (host == 0) return "only http(s) addresses are opened";
    if (host >= url.size() || url[host] == '/') return "the address names no host";
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return "the address holds a control character";
        if (u >= 0x80) return "the address holds a character outside ASCII (percent-encode it)";
        if (c == ' ' || std::string_view("\"'`$\\<>|;{}^").find(c) != std::string_view::npos)
            return std::string("the address holds '") + c + "'";
    }
    return {};
}

// The address as it can be shown in a log line: control characters as \xNN.
std::string Printable(const std::string& url) {
    std::string out;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            static const char* kHex = "0123456789abcdef";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

bool Application::OpenURL(const std::string& url) {
    if (std::string why = RefusalOf(url); !why.empty()) {
        Debug::LogWarning("Refused to open the address '" + Printable(url) + "': " + why);
        return false;
    }
    if (S().opener) return S().opener(url);
    if (S().headless) {
        Debug::Log("Open address: " + url);
        return true;
    }
    return SpawnOpener(url);
}

}  // namespace paddock

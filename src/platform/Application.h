#pragma once
// Process-level services: quitting, opening an address in the system browser, platform facts.
#include <functional>
#include <string>

namespace paddock {

class Application {
public:
    static void Quit();
    static bool quitRequested();
    /// Opens an http(s) address in the system browser. The address is passed as one argument
    /// to the opener, never through a shell; anything but http(s) is refused.
    static bool OpenURL(const std::string& url);
    static bool isHeadless();
    static bool isMobilePlatform();

    static void SetQuitHandler(std::function<void()> handler);
    static void SetHeadless(bool headless);
    /// Replaces the opener (tests record the address instead of starting a browser).
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
};

}  // namespace paddock

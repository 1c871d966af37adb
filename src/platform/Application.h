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
    /// Whether the game's window has the keyboard focus (true without a window).
    static bool isFocused();
    /// How often the window has lost the focus since the start: a race that sees the count
    /// change pauses, and a later regain of the focus does not resume it.
    static int focusLosses();
    /// The window backend reports a change of focus; a loss counts once however often it is
    /// reported.
    static void SetFocused(bool focused);

    static void SetQuitHandler(std::function<void()> handler);
    static void SetHeadless(bool headless);
    /// Replaces the opener (tests record the address instead of starting a browser).
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
};

}  // namespace paddock

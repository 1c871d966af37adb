/*
 * Checks that Application hands web addresses and quit requests to its installed handlers. Both
 * handlers are lambdas that only record the call, so the test process goes on.
 */
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Debug.h"

namespace paddock {
namespace {

TEST(Application, OpensOnlyPlainWebAddressesAndPassesThemUnchanged) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    LogCapture log;
    EXPECT_TRUE(Application::OpenURL("https://example.org/paddock?ref=menu"));
    // A refused address must return false and never reach the opener, which is why the list below
    // still holds one entry.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)",
                            "https://x.org/$(touch /tmp/pwned)", "https://x.org/a b", "-o https://x"}) {
        EXPECT_FALSE(Application::OpenURL(bad)) << bad;
    }
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/paddock?ref=menu"});
    EXPECT_TRUE(log.ContainsSubstring("Refused to open the address"));
    // The opener is static and captures a local by reference, so it goes before the test returns.
    Application::SetUrlOpener(nullptr);
}

TEST(Application, QuitReachesTheHandler) {
    bool quit = false;
    Application::SetQuitHandler([&] { quit = true; });
    Application::Quit();
    EXPECT_TRUE(quit);
    EXPECT_TRUE(Application::quitRequested());
    Application::SetQuitHandler(nullptr);
}

}  // namespace
}  // namespace paddock

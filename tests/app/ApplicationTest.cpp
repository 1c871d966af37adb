/*
 * Checks which web addresses Application opens and that a request to quit is passed on, by
 * installing handlers of its own. The handlers outlive the call that sets them and capture locals
 * by reference, so each test takes its handler out again before those locals go.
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
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "https://x.org/$(touch /tmp/pwned)",
          "https://x.org/a b", "-o https://x"}) {
        // EXPECT rather than ASSERT lets a failure run on to the reset at the end of the test.
        EXPECT_FALSE(Application::OpenURL(bad)) << bad;
    }
    // One entry proves two things: the good address arrived unchanged, and no refused one reached
    // the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/paddock?ref=menu"});
    EXPECT_TRUE(log.ContainsSubstring("Refused to open the address"));
    Application::SetUrlOpener(nullptr);
}

TEST(Application, AddressesWithQueriesOpenAndControlCharactersAreRefused) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    const std::string real = "https://play.example/store/apps/developer?id=Paddock+Studio&hl=en";
    EXPECT_TRUE(Application::OpenURL(real));
    EXPECT_TRUE(Application::OpenURL("https://example.org/a%20b?x=1&y=2#top"));
    struct Case {
        std::string url;
        const char* reason;
    };
    // The zero byte needs an explicit length: 15 characters, the zero and the b make 17. Without
    // it the string would end before the zero.
    const Case cases[] = {
        {"https://x.org/a\tb", "a control character"},
        {"https://x.org/a\nb", "a control character"},
        {std::string("https://x.org/a\0b", 17), "a control character"},
        {"https://x.org/\x7f", "a control character"},
        {"https://x.org/\x1b[31m", "a control character"},
        {"https://x.org/caf\xc3\xa9", "outside ASCII"},
        {"https://x.org/`id`", "holds '`'"},
        {"https://", "names no host"},
        {"https:///etc/passwd", "names no host"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(c.url)) << c.url;
        EXPECT_TRUE(log.ContainsSubstring(c.reason)) << c.url;
    }
    {
        // The log shows what was refused without passing the control character on.
        LogCapture log;
        Application::OpenURL("https://x.org/\x1b[2J");
        // The log must hold a backslash, x, 1 and b as four plain characters in place of the one
        // escape byte.
        EXPECT_TRUE(log.ContainsSubstring("https://x.org/\\x1b[2J"));
    }
    EXPECT_EQ(opened, (std::vector<std::string>{real, "https://example.org/a%20b?x=1&y=2#top"}));
    Application::SetUrlOpener(nullptr);
}

TEST(Application, QuitReachesTheHandler) {
    bool quit = false;
    Application::SetQuitHandler([&] { quit = true; });
    // The checks follow directly, so Quit has to call the handler before it returns.
    Application::Quit();
    EXPECT_TRUE(quit);
    EXPECT_TRUE(Application::quitRequested());
    Application::SetQuitHandler(nullptr);
}

}  // namespace
}  // namespace paddock

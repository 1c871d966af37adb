// The game's window loses the keyboard focus in the middle of a race, as when the player
// switches to another program: xdotool hands the X focus to the root window and back. The
// race pauses on the loss and is still on the pause panel after the focus has come back. All on
// an X server of its own, so the focus of other tests' windows stays where it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "GameWindow.h"
#include "PrivateDisplay.h"

namespace paddock::test {
namespace {

// The dump's line of the object at `path` (one line an object).
std::string DumpLine(const std::string& dump, const std::string& path) {
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(path + " ", 0) == 0) return line;
    return {};
}

TEST(WindowFocus, ARaceLeftForAnotherWindowWaitsOnThePausePanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display; scripts/test runs Xvfb";
    ASSERT_NE(Shell("command -v xdotool"), "") << "xdotool is missing: scripts/deps installs it";
    ASSERT_NE(Shell("command -v Xvfb"), "") << "Xvfb is missing: scripts/deps installs it";
    PrivateDisplay display;
    ASSERT_NE(display.name(), "") << "Xvfb did not start";
    setenv("DISPLAY", display.name().c_str(), 1);  // the game and xdotool both
    const fs::path dir = fs::path(PADDOCK_ARTEFACT_DIR) / "window-focus";
    fs::remove_all(dir);
    GameWindow game(dir, {"--profile", (dir / "profile.db").string(), "--scene", "speedway",
                          "--frames", "1500", "--dump"});
    ASSERT_GT(game.pid(), 0);
    const std::string found = Shell("timeout 60 xdotool search --sync --onlyvisible --pid " +
                                    std::to_string(game.pid()) + " | head -n 1");
    ASSERT_NE(found, "") << "no window appeared\n" << game.log();
    const std::string window = found.substr(0, found.find('\n'));
    const std::string root = Shell("xdotool search --maxdepth 0 --name '' | head -n 1");
    ASSERT_NE(root, "");
    // Away and back twice: a loss before the race has been set up is not the race's, and
    // the second one, in the race for sure, finds it paused already or pauses it.
    const std::string away = "xdotool windowfocus " + root.substr(0, root.find('\n'));
    const std::string back = "xdotool windowfocus --sync " + window;
    Shell(back + " && sleep 2 && " + away + " && sleep 1 && " + back + " && sleep 1 && " + away +
          " && sleep 1 && " + back);
    ASSERT_EQ(Shell("xdotool getwindowfocus"), window + "\n") << "the focus did not come back";
    ASSERT_EQ(game.Wait(300), 0) << game.log();

    const std::string log = game.log();
    const std::string paused = "The window lost the focus: the race is paused";
    const size_t said = log.find(paused);
    EXPECT_NE(said, std::string::npos) << log;
    EXPECT_EQ(log.find(paused, said + paused.size()), std::string::npos) << "paused once";
    const std::string race = DumpLine(game.dump(), "/RaceManager");
    ASSERT_NE(race, "") << "no race manager in the dump";
    EXPECT_NE(race.find("racePaused=true"), std::string::npos)
        << "the focus came back and the race went on by itself";
    const std::string ui = DumpLine(game.dump(), "/RaceUI");
    EXPECT_NE(ui.find("menuState=1,"), std::string::npos) << "not on the pause panel";
}

}  // namespace
}  // namespace paddock::test

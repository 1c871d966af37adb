// The game in a window on the X display, with real key events: xdotool focuses the window and
// holds the Up arrow through the X server's test extension, as a keyboard would. The run's
// scene dump then shows the player's car on the desktop control with full throttle, well past
// the line where the rolling start handed it over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "GameWindow.h"
#include "PrivateDisplay.h"

namespace paddock::test {
namespace {

// Lets go of a key held on the X server, whatever happens to the test.
struct HeldKey {
    std::string key;
    ~HeldKey() {
        if (!key.empty()) Shell("xdotool keyup " + key);
    }
};

TEST(WindowKeys, TheUpArrowHeldInTheWindowDrivesThePlayersCar) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display; scripts/test runs Xvfb";
    ASSERT_NE(Shell("command -v xdotool"), "") << "xdotool is missing: scripts/deps installs it";
    // An X server of its own: a window another test opens on the shared display would take
    // the keyboard focus, and the keys with it.
    PrivateDisplay display;
    ASSERT_NE(display.name(), "") << "Xvfb did not start";
    setenv("DISPLAY", display.name().c_str(), 1);  // the game and xdotool both
    const fs::path dir = fs::path(PADDOCK_ARTEFACT_DIR) / "window-keys";
    fs::remove_all(dir);
    // A fresh profile: the speedway races its defaults (a circuit race from the pole).
    GameWindow game(dir, {"--profile", (dir / "profile.db").string(), "--scene", "speedway",
                          "--frames", "900", "--dump"});
    ASSERT_GT(game.pid(), 0);
    const std::string window = Shell("timeout 60 xdotool search --sync --onlyvisible --pid " +
                                     std::to_string(game.pid()) + " | head -n 1");
    ASSERT_NE(window, "") << "no window appeared\n" << game.log();
    HeldKey up{"Up"};
    const std::string id = window.substr(0, window.find('\n'));
    Shell("xdotool windowfocus --sync " + id + " keydown Up");
    ASSERT_EQ(game.Wait(300), 0) << game.log();

    // The dump's line of the player's car (one line an object).
    std::istringstream dump(game.dump());
    std::string line;
    while (std::getline(dump, line) && line.find(" tag=Player ") == std::string::npos) {
    }
    ASSERT_NE(line.find(" tag=Player "), std::string::npos) << "no player car in the dump";
    EXPECT_NE(line.find("PlayerControl {inputType=0"), std::string::npos)
        << "the desktop control drives, and the player has the car\n"
        << line;
    EXPECT_NE(line.find("motorInput=1.0,"), std::string::npos) << "full throttle\n" << line;
    // pos=(x,y,z): the pole is at (3.5, 292) and the start straight runs up +z. Coasting from
    // the hand-over would not get the car 100 m from there. The 900 frames run in real time, so
    // on a busy machine they cover more of the race and the car, holding the throttle without
    // steering, meets the first bend's wall: it is judged by how far it got, not where.
    const size_t at = line.find(" pos=(");
    ASSERT_NE(at, std::string::npos) << line;
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + at, " pos=(%f,%f,%f)", &x, &y, &z), 3) << line;
    EXPECT_GT(std::hypot(x - 3.5f, z - 292.0f), 100.0f) << line.substr(0, 300);
}

}  // namespace
}  // namespace paddock::test

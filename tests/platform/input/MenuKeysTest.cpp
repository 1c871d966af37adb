// The menus walked by keys alone, in the game's window on the X display: xdotool types and
// presses keys through the X server's test extension, from a first start's profile form
// (name, team, gender, age, nation, save, next) through the main menu, the sponsor and the
// garage to a started race. Pictures of the window, taken from the X server, show the focus
// frame once the keys are used (none while the car is driven; on the pause panel after Escape),
// and the profile holds what was typed and picked.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "GameWindow.h"
#include "PrivateDisplay.h"
#include "WindowPicture.h"
#include "engine/sdl/PngWriter.h"
#include "platform/ui/UINavigation.h"

namespace paddock::test {
namespace {

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// key -> stored value as text, from the profile's table.
std::map<std::string, std::string> Profile(const fs::path& file) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* k = sqlite3_column_text(st, 0);
                const auto* v = sqlite3_column_text(st, 1);
                if (k && v)
                    out[reinterpret_cast<const char*>(k)] = reinterpret_cast<const char*>(v);
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

TEST(MenuKeys, TheMenusAreWalkedFromTheProfileFormToTheRaceByKeysAlone) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display; scripts/test runs Xvfb";
    ASSERT_NE(Shell("command -v xdotool"), "") << "xdotool is missing: scripts/deps installs it";
    // An X server of its own: a window another test opens on the shared display would take
    // the keyboard focus, and the keys with it.
    PrivateDisplay display;
    ASSERT_NE(display.name(), "") << "Xvfb did not start";
    setenv("DISPLAY", display.name().c_str(), 1);  // the game and xdotool both
    const fs::path dir = fs::path(PADDOCK_ARTEFACT_DIR) / "menu-keys";
    fs::remove_all(dir);
    // A first start: the menu opens on the profile form.
    GameWindow game(dir, {"--profile", (dir / "profile.db").string(), "--dump"});
    ASSERT_GT(game.pid(), 0);
    const std::string found = Shell("timeout 60 xdotool search --sync --onlyvisible --pid " +
                                    std::to_string(game.pid()) + " | head -n 1");
    ASSERT_NE(found, "") << "no window appeared\n" << game.log();
    const std::string id = found.substr(0, found.find('\n'));
    const unsigned long window = std::stoul(id);
    Pause(4000);  // the menu's first frames

    const WindowPicture untouched = WindowPicture::Grab(window);
    ASSERT_GT(untouched.width, 0) << "cannot read the window from the X server";
    EXPECT_LT(untouched.Count(UINavigation::kFrameColor), 200)
        << "no frame before the keys are used";

    // Each step gives the game a few frames to show the next screen; the window is focused
    // again each time, in case another test's window took the keyboard.
    auto keys = [&](const std::string& what) {
        Shell("xdotool windowfocus --sync " + id + " " + what);
        Pause(500);
    };
    keys("type --delay 80 Ada");  // the name field has the focus on a first start
    keys("key Return");           // ends the edit, on to the team field
    keys("type --delay 80 'Grid Works'");
    keys("key Return");                       // on to the gender list
    keys("key Return Down Return");           // opened, one row down, chosen: the second gender
    keys("key Tab Return Down Down Return");  // the age list: two rows down
    keys("key Tab Return Down Return");       // the nation list: the second nation
    keys("key Tab Return");                   // SAVE
    keys("key Tab");                          // NEXT, shown once the profile is stored
    Pause(500);
    const WindowPicture focused = WindowPicture::Grab(window);
    std::string error;
    EXPECT_TRUE(PngWriter::Write((dir / "focused-next-button.png").string(), focused.width,
                                 focused.height, focused.rgba, error))
        << error;
    EXPECT_GT(focused.Count(UINavigation::kFrameColor), 1000)
        << "the focus frame round the NEXT button";
    keys("key Return");  // the main menu, on CAREER
    const WindowPicture menu = WindowPicture::Grab(window);
    PngWriter::Write((dir / "focused-career-button.png").string(), menu.width, menu.height,
                     menu.rgba, error);
    EXPECT_GT(menu.Count(UINavigation::kFrameColor), 1000)
        << "the focus frame round the CAREER button";
    keys("key Return");  // the sponsor choice, on the first card's SIGN
    keys("key Return");  // signed: the focus goes to NEXT
    keys("key Return");  // the garage, on RACE WITH THIS CAR
    keys("key Return");  // the track selection, on RACE
    keys("key Return");  // the race loads
    Pause(20000);

    // Driving, the keys are the car's: no frame. Escape pauses; the pause panel is walked.
    const WindowPicture driving = WindowPicture::Grab(window);
    EXPECT_LT(driving.Count(UINavigation::kFrameColor), 200) << "no frame while driving";
    keys("key Escape");  // paused, on RESUME
    keys("key Down");    // RESTART
    const WindowPicture paused = WindowPicture::Grab(window);
    PngWriter::Write((dir / "pause-panel.png").string(), paused.width, paused.height, paused.rgba,
                     error);
    EXPECT_GT(paused.Count(UINavigation::kFrameColor), 1000) << "the frame on the pause panel";
    keys("key Up Return");  // RESUME
    game.Quit();
    ASSERT_EQ(game.Wait(120), 0) << game.log();

    // The race is on, and running again: its scene holds the player's car.
    const std::string dump = game.dump();
    EXPECT_NE(dump.find(" tag=Player "), std::string::npos) << "no race scene at the end\n"
                                                            << game.log();
    EXPECT_NE(dump.find("racePaused=false"), std::string::npos) << "RESUME pressed by Enter";
    std::map<std::string, std::string> p = Profile(dir / "profile.db");
    EXPECT_EQ(p["PlayerName"], "Ada");
    EXPECT_EQ(p["TeamName"], "Grid Works");
    EXPECT_EQ(p["GenderValue"], "1");
    EXPECT_EQ(p["Age"], "24");
    EXPECT_EQ(p["Nation"], "1");
    EXPECT_EQ(p["PROFILECREATED"], "1");
    EXPECT_EQ(p["ISSPONSORCHOOSEN"], "1");
}

}  // namespace
}  // namespace paddock::test

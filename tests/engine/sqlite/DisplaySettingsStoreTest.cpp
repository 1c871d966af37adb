// The display settings in a real profile file: what the Display screen sets survives a restart,
// a stored value that cannot be used falls back to its default with a log line, and a size or
// fullscreen given on the command line is used for the run but never stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TempDir.h"
#include "career/DisplayScreen.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Scene.h"
#include "platform/render/Display.h"

namespace paddock {
namespace {

using Size = DisplaySettings::Size;
using Mode = DisplaySettings::WindowMode;
using Quality = DisplaySettings::Quality;

class DisplaySettingsStore : public ::testing::Test {
  protected:
    void SetUp() override {
        Debug::SetPrintEnabled(false);
        Display::SetOverrides({});
        Display::Apply({});
    }
    void TearDown() override {
        PlayerPrefs::SetStore(nullptr);
        Display::SetOverrides({});
        Display::Apply({});
        Debug::SetPrintEnabled(true);
    }
    /// The Display screen of a menu, without its controls (each one is optional).
    DisplayScreen* MakeScreen() {
        auto* screen = scene_.CreateGameObject("Menu")->AddComponent<DisplayScreen>();
        screen->Refresh();
        return screen;
    }
    static int IndexOf(const DisplayScreen& screen, Size size) {
        const auto& sizes = screen.sizes();
        auto it = std::find(sizes.begin(), sizes.end(), size);
        return it == sizes.end() ? -1 : static_cast<int>(it - sizes.begin());
    }
    test::TempDir dir_;
    Scene scene_{"DisplayTest"};
};

TEST_F(DisplaySettingsStore, WhatTheScreenSetsSurvivesARestart) {
    const std::string path = dir_.File("profile.sqlite");
    DisplaySettings expected;
    expected.mode = Mode::Borderless;
    expected.size = {1024, 768};
    expected.vsync = false;
    expected.frameCap = 144;
    expected.renderScale = 75;
    expected.quality = Quality::High;
    {
        SqliteStore store(path);
        PlayerPrefs::SetStore(&store);
        DisplayScreen* screen = MakeScreen();
        EXPECT_EQ(screen->chosen(), DisplaySettings{}) << "a new profile has the defaults";
        const int size = IndexOf(*screen, expected.size);
        ASSERT_GE(size, 0) << "1024x768 is offered without a window";
        screen->SetWindowMode(2);
        screen->SetWindowSize(size);
        screen->SetVSync(false);
        screen->SetFrameCap(4);
        screen->SetRenderScale(74.6f);
        screen->SetQuality(2);
        EXPECT_EQ(screen->chosen(), expected);
        EXPECT_EQ(Display::current(), expected) << "applied at once";
        PlayerPrefs::SetStore(nullptr);
        ASSERT_TRUE(store.FinalFlush()) << store.SavingProblem();
    }
    Display::Apply({});
    SqliteStore store(path);
    PlayerPrefs::SetStore(&store);
    EXPECT_EQ(DisplaySettings::Load(), expected);
    EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::WindowSize), "1024x768");
    EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::DisplayMode), "Borderless");
    EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::GraphicsQuality), "High");
    EXPECT_EQ(MakeScreen()->chosen(), expected) << "the screen shows the stored settings";
}

TEST_F(DisplaySettingsStore, UnusableStoredValuesFallBackToTheirDefaultsWithALogLine) {
    struct Case {
        const ProfileKey& key;
        std::string text;  // stored as a string when the key is a string key
        int number;        // stored as a number otherwise
    };
    const Case cases[] = {
        {ProfileKeys::DisplayMode, "fullscreen", 0},  // names are case sensitive
        {ProfileKeys::DisplayMode, "", 0},
        {ProfileKeys::WindowSize, "0x0", 0},
        {ProfileKeys::WindowSize, "abc", 0},
        {ProfileKeys::WindowSize, "1280x", 0},
        {ProfileKeys::WindowSize, "1280x720x2", 0},
        {ProfileKeys::WindowSize, "-1280x720", 0},
        {ProfileKeys::WindowSize, "99999x720", 0},
        {ProfileKeys::VSync, "", 2},
        {ProfileKeys::FrameCap, "", 75},
        {ProfileKeys::FrameCap, "", -1},
        {ProfileKeys::RenderScale, "", 49},
        {ProfileKeys::RenderScale, "", 101},
        {ProfileKeys::GraphicsQuality, "Ultra", 0},
    };
    SqliteStore store(dir_.File("profile.sqlite"));
    PlayerPrefs::SetStore(&store);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key.name) + " = '" + c.text + "' / " + std::to_string(c.number));
        PlayerPrefs::DeleteAll();
        // Another setting beside it keeps its stored value.
        PlayerPrefs::SetInt(ProfileKeys::FrameCap, 60);
        if (c.key.type == ProfileType::String)
            PlayerPrefs::SetString(c.key, c.text);
        else
            PlayerPrefs::SetInt(c.key, c.number);
        LogCapture log;
        const DisplaySettings d = DisplaySettings::Load();
        DisplaySettings expected;
        expected.frameCap = c.key.name == std::string("FrameCap") ? 0 : 60;
        EXPECT_EQ(d, expected);
        EXPECT_TRUE(log.ContainsSubstring(std::string("Display setting \"") + c.key.name + "\""));
    }
    PlayerPrefs::DeleteAll();
    LogCapture quiet;
    EXPECT_EQ(DisplaySettings::Load(), DisplaySettings{});
    EXPECT_TRUE(quiet.entries().empty()) << "absent keys are simply the defaults";
}

TEST_F(DisplaySettingsStore, CommandLineOverridesAreUsedButNeverStored) {
    SqliteStore store(dir_.File("profile.sqlite"));
    PlayerPrefs::SetStore(&store);
    Display::SetOverrides({.size = Size{800, 600}, .fullscreen = true});
    DisplayScreen* screen = MakeScreen();
    screen->SetVSync(false);
    // The run shows the overrides; the profile keeps the player's own window.
    EXPECT_EQ(Display::current().size, (Size{800, 600}));
    EXPECT_EQ(Display::current().mode, Mode::Fullscreen);
    EXPECT_FALSE(Display::current().vsync);
    EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::WindowSize), "1280x720");
    EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::DisplayMode), "Windowed");
    EXPECT_EQ(PlayerPrefs::GetInt(ProfileKeys::VSync, 1), 0);

    // Choosing a window mode takes over what the override showed, and that is stored from now.
    screen->SetWindowMode(0);
    EXPECT_FALSE(Display::overrides().size);
    EXPECT_EQ(Display::current().mode, Mode::Windowed);
    EXPECT_EQ(Display::current().size, (Size{800, 600}));
    EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::WindowSize), "800x600");
    EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::DisplayMode), "Windowed");
}

}  // namespace
}  // namespace paddock

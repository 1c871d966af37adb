// The shipped scenes' sound: every track scene and the menu carry their named sounds and their
// music, the buttons of the menu and of the race panels click, and the volumes set on the
// settings screen are there again after a restart, read back from a real profile file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "career/MenuScript.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/sqlite/SqliteStore.h"
#include "hud/SoundManager.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIInput.h"
#include "race/RaceManager.h"

namespace paddock::test {
namespace {

// The fixture runs the shipped scenes on a recording audio device, so a test presses buttons,
// steps frames and then reads back which voices were started and at what gain. Start comes first
// in each test, because Press, Clicks and the slider accessors all need its engine, its device or
// a scene loaded in it. Preferences, volumes and the resource cache are static and outlive an
// engine, which is why SetUp and TearDown both clear them.
class SceneSound : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1);
        Resources::ClearCache();
        ResetVolumes();
    }
    void TearDown() override {
        // The engine goes first, so whatever its shutdown leaves in the preferences or volumes is
        // wiped by the lines after it.
        engine_.reset();
        PlayerPrefs::DeleteAll();
        ResetVolumes();
        Resources::ClearCache();
    }
    // As a new run of the game finds them.
    static void ResetVolumes() {
        AudioListener::SetVolume(1);
        AudioMixer::SetVolume(AudioMixer::Group::Music, 1);
        AudioMixer::SetVolume(AudioMixer::Group::Effects, 1);
    }
    void Start(IPreferencesStore* store = nullptr) {
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        o.fixedFrameTime = 0.02f;
        // make_unique builds the new engine before the assignment drops an old one, so a test that
        // starts twice has to reset engine_ itself in between.
        engine_ = std::make_unique<Engine>(o);
        device_ = EngineAssembly::Assemble(*engine_, {.store = store, .input = false}).recording;
    }
    void Press(const std::string& name) {
        // A failed ASSERT leaves only this helper and the test carries on, so callers check what
        // the press did.
        ASSERT_TRUE(UIInput::Press(name)) << name;
        engine_->RunFrames(1);
    }
    // A running total, since the device still lists voices that have ended. Compare it with an
    // earlier count.
    size_t Clicks() const { return device_->VoicesOf("Button").size(); }
    // The settings screen's sliders.
    static Slider& Master() { return *Menu().soundVolumeSlider; }
    // The accessors dereference unchecked. The scene that holds the sliders must be loaded, and
    // the restart test asserts the three pointers before first using them.
    static Slider& Music() { return *SoundManager::instance->musicVolumeSlider; }
    static Slider& Effects() { return *SoundManager::instance->effectsVolumeSlider; }
    static MenuScript& Menu() { return *GameObject::Find("Menu")->GetComponent<MenuScript>(); }

    std::unique_ptr<Engine> engine_;
    RecordingAudioDevice* device_ = nullptr;
};

TEST_F(SceneSound, EveryTrackSceneCarriesTheNamedSoundsAndTheRaceMusic) {
    Start();
    int tracks = 0;
    for (const std::string& scene : engine_->buildList().names()) {
        if (scene == "Menu") continue;
        SCOPED_TRACE(scene);
        ++tracks;
        ASSERT_TRUE(engine_->LoadSceneNow(scene));
        SoundManager* sm = SoundManager::instance.get();
        ASSERT_TRUE(sm);
        // The set ignores repeated names, so a name with two entries passes, while a missing,
        // extra or differently spelled one fails.
        std::set<std::string> names;
        for (const SoundManager::GameSounds& s : sm->gameSounds) {
            EXPECT_TRUE(s.sound) << s.soundName << " has its clip";
            names.insert(s.soundName);
        }
        EXPECT_EQ(names, (std::set<std::string>{"Button", "countdown", "start", "checkpoint"}));
        ASSERT_TRUE(sm->backgroundMusic);
        EXPECT_EQ(sm->backgroundMusic->name, "RaceMusic");
    }
    // Guards the loop itself: with an empty build list it would check nothing. Adding or removing
    // a track scene means changing this number.
    EXPECT_EQ(tracks, 11);
}

TEST_F(SceneSound, TheMenuPlaysItsMusicAndItsButtonsClick) {
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    Start();
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    // Music starts in the scene's first frame and not while it loads.
    engine_->RunFrames(1);
    auto music = device_->VoicesOf("MenuMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0]->started.loop);
    EXPECT_FLOAT_EQ(music[0]->started.spatialBlend, 0);
    EXPECT_GE(music[0]->clipLength, 120.0f) << "two minutes before it comes round again";

    const size_t before = Clicks();
    Press("Settings");
    EXPECT_EQ(Clicks(), before + 1);
    Press("Back");
    EXPECT_EQ(Clicks(), before + 2);
}

TEST_F(SceneSound, TheRacePanelsButtonsClick) {
    PlayerPrefs::SetInt("Opponents", 3);
    Start();
    ASSERT_TRUE(engine_->LoadSceneNow("speedway"));
    engine_->RunFrames(120);  // the HUD hooks its pause button up after two seconds
    ASSERT_EQ(device_->VoicesOf("RaceMusic").size(), 1u);
    const size_t before = Clicks();
    Press("Pause_UI");
    ASSERT_TRUE(RaceManager::instance->racePaused);
    EXPECT_GT(Clicks(), before) << "the pause button";
    // Counted again after the pause click, so a silent resume button cannot pass on the strength
    // of that click.
    const size_t paused = Clicks();
    Press("Resume");
    EXPECT_FALSE(RaceManager::instance->racePaused);
    EXPECT_GT(Clicks(), paused) << "the pause panel's resume button";
}

TEST_F(SceneSound, TheSettingsVolumesSurviveARestart) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("paddock-volumes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string profile = (dir / "profile.sqlite").string();
    {
        // This block is the first run. The store lives inside it, so it closes at the brace, after
        // the engine using it is gone and before the second store opens the same file.
        auto store = std::make_unique<SqliteStore>(profile);
        Start(store.get());
        PlayerPrefs::SetInt("PROFILECREATED", 1);
        ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
        engine_->RunFrames(1);
        Press("Settings");
        ASSERT_TRUE(Menu().soundVolumeSlider && SoundManager::instance->musicVolumeSlider &&
                    SoundManager::instance->effectsVolumeSlider);
        EXPECT_FLOAT_EQ(Music().value(), 1) << "1 before anything is stored";
        // Three different values, none of them the default 1, so a lost or swapped setting shows
        // up.
        Master().SetValue(0.8f);
        Music().SetValue(0.25f);
        Effects().SetValue(0.5f);
        engine_->RunFrames(1);
        EXPECT_FLOAT_EQ(AudioMixer::volume(AudioMixer::Group::Music), 0.25f) << "heard at once";
        // 0.15, the menu music's own 0.6 times its group's 0.25. The master's 0.8 is not part of a
        // voice's gain.
        EXPECT_FLOAT_EQ(device_->VoicesOf("MenuMusic")[0]->current.gain, 0.6f * 0.25f);
        Press("Back");  // the master volume is stored on the way out of the screen
        engine_.reset();
    }
    // The static volumes would otherwise still hold the first run's values, and the checks below
    // would pass without anything being loaded.
    ResetVolumes();
    PlayerPrefs::DeleteAll();  // nothing is left but the file

    auto store = std::make_unique<SqliteStore>(profile);
    Start(store.get());
    // Read before a scene loads, so the values can only have come from the file.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound"), 0.8f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("EffectsVolume"), 0.5f);
    ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
    engine_->RunFrames(1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    EXPECT_FLOAT_EQ(AudioMixer::volume(AudioMixer::Group::Music), 0.25f);
    EXPECT_FLOAT_EQ(AudioMixer::volume(AudioMixer::Group::Effects), 0.5f);
    EXPECT_FLOAT_EQ(Music().value(), 0.25f) << "the sliders show them";
    EXPECT_FLOAT_EQ(Effects().value(), 0.5f);
    EXPECT_FLOAT_EQ(Master().value(), 0.8f);
    const size_t clicks = Clicks();
    Press("Settings");
    ASSERT_EQ(Clicks(), clicks + 1);
    EXPECT_FLOAT_EQ(device_->VoicesOf("Button").back()->started.gain, 0.5f) << "an effect";

    // The race scene applies them too.
    ASSERT_TRUE(engine_->LoadSceneNow("speedway"));
    engine_->RunFrames(1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    // 0.075: the race music starts from 0.3 where the menu's starts from 0.6.
    EXPECT_FLOAT_EQ(device_->VoicesOf("RaceMusic").at(0)->current.gain, 0.3f * 0.25f);
    // The store is a local and dies before TearDown runs, so the engine holding its pointer has to
    // go first. The directory is removed once the file is closed.
    engine_.reset();
    store.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace paddock::test

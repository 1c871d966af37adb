// The shipped menu's settings that are not sound: the speed unit and the true-speed readout,
// chosen by pressing their buttons, stored in a real SQLite profile and shown again after a
// restart; the mobile control types offered only where there is a touch screen; the link
// buttons hidden while the shipped addresses are empty; the garage's speeds in the unit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "career/Difficulty.h"
#include "career/MenuScript.h"
#include "career/PlayerData.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/sqlite/SqliteStore.h"
#include "hud/SpeedUnits.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {
namespace {

// Runs the shipped menu scene in a whole engine, presses widgets by object name, and compares what
// the widgets show with what PlayerPrefs holds. Start builds a new store and engine over the
// profile file in dir_, so Quit followed by Start is a restart that keeps only what was written to
// that file. Nothing on screen moves by itself: the helpers that press a button or open the panel
// run one frame before colours and labels are read. Start must come before any helper that looks
// up an object.
const Color kGold = {1, 0.8f, 0.2f, 1};

class SettingsScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name and the process id keep tests that run side by side in separate processes
        // from sharing one profile file. The remove_all below clears a folder left by an earlier
        // process that had the same id.
        dir_ = std::filesystem::temp_directory_path() /
               ("paddock-settings-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // These values are static and outlive an engine, so without the reset one test would start
        // with what the previous one in the same process left behind.
        PlayerData::currency = 0;
        Time::SetTimeScale(1);
        Resources::ClearCache();
    }
    void TearDown() override {
        // The store has the profile file open, so it is closed before the folder is deleted.
        Quit();
        Resources::ClearCache();
        std::filesystem::remove_all(dir_);
    }

    /// Starts the game on the profile file with the shipped menu, on a machine with `devices`
    /// (names as an input script gives them), and runs its first frame.
    void Start(const std::vector<std::string>& devices = {"keyboard"}) {
        // A test may call Start again without quitting, as the device cases do. Replacing store_
        // first would destroy the store while the old engine still points at it.
        Quit();
        store_ = std::make_unique<SqliteStore>((dir_ / "profile.sqlite").string());
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        o.fixedFrameTime = 0.02f;
        engine_ = std::make_unique<Engine>(o);
        // The event list stays empty because the script only describes the machine; the presses
        // come from UIInput::Press.
        nlohmann::json script = {{"devices", devices}, {"events", nlohmann::json::array()}};
        std::string error;
        auto machine = ScriptedInputSource::Parse(script.dump(), "machine", error);
        ASSERT_TRUE(machine) << error;
        EngineAssembly::Options parts;
        parts.store = store_.get();
        // The engine gets a plain pointer, so store_ keeps the ownership and has to outlive the
        // engine. The input source below is moved in instead.
        parts.sound = EngineAssembly::Sound::None;
        parts.inputSources.push_back(std::move(machine));
        EngineAssembly::Assemble(*engine_, std::move(parts));
        ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
        engine_->RunFrames(1);
    }
    /// The game quits: the engine goes, then the profile is closed, as the executable does.
    void Quit() {
        // The engine holds a pointer to the store, so this order must stay. Resetting an empty
        // pointer does nothing, so Quit may run before the first Start or twice in a row.
        engine_.reset();
        store_.reset();
    }
    // Looked up on every call, so the reference belongs to the running engine even after a
    // restart. A reference kept by a test across Quit would dangle.
    MenuScript& Menu() const { return *Object("/Menu")->GetComponent<MenuScript>(); }
    // Takes the bare object name, such as "UnitKmh", while Object and Shown take a full path. A
    // name that cannot be pressed fails the check.
    void Press(const std::string& name) {
        ASSERT_TRUE(UIInput::Press(name)) << name;
        engine_->RunFrames(1);
    }
    /// The object at "/Root/Child/...", shown or not.
    static GameObject* Object(const std::string& path) {
        // The search starts at 1 to pass the leading slash. "/Canvas/SettingsPanel/Touch" has its
        // next slash at 7, giving the root "Canvas" and the child path "SettingsPanel/Touch".
        // "/Menu" has none, so the length below is huge and substr takes the rest of the string.
        const size_t slash = path.find('/', 1);
        const std::string root = path.substr(1, slash - 1);
        for (GameObject* go : Scene::active()->roots()) {
            if (go->name != root) continue;
            if (slash == std::string::npos) return go;
            // If this root has no such child, the loop goes on, so a second root of the same name
            // is searched too.
            if (Transform* t = go->transform()->Find(path.substr(slash + 1)))
                return t->gameObject();
        }
        return nullptr;
    }
    // A missing object also counts as not shown. A test that expects false and must rule out a
    // wrong path has to check Object for null as well.
    static bool Shown(const std::string& path) {
        GameObject* go = Object(path);
        return go && go->activeInHierarchy();
    }
    // The path must name an existing object with an Image, since neither step is checked for null.
    static Color ColourOf(const std::string& path) {
        return Object(path)->GetComponent<Image>()->color;
    }
    void OpenSettings() {
        Menu().ToSettings();
        engine_->RunFrames(1);
    }

    std::filesystem::path dir_;
    // Declared before engine_ because members are destroyed in reverse order: even without Quit
    // the engine would go before the store.
    std::unique_ptr<SqliteStore> store_;
    std::unique_ptr<Engine> engine_;
};

constexpr const char* kMph = "/Canvas/SettingsPanel/Speed/UnitMph";
constexpr const char* kKmh = "/Canvas/SettingsPanel/Speed/UnitKmh";
constexpr const char* kTrueSpeed = "/Canvas/SettingsPanel/Speed/TrueSpeed";

// Goes through two restarts, one with both settings changed and one with both changed back. The
// second shows that returning to the default is stored as well, and does not merely look right
// because a key is absent.
TEST_F(SettingsScreen, UnitAndTrueSpeedAreStoredAsClickedAndShownAgainAfterARestart) {
    Start();
    OpenSettings();
    ASSERT_TRUE(Shown(kMph) && Shown(kKmh) && Shown(kTrueSpeed));
    EXPECT_EQ(ColourOf(kMph), kGold) << "mph is chosen on a new profile";
    EXPECT_NE(ColourOf(kKmh), kGold);
    EXPECT_FALSE(Object(kTrueSpeed)->GetComponent<Toggle>()->isOn());

    Press("UnitKmh");
    Press("TrueSpeed");
    EXPECT_EQ(PlayerPrefs::GetString("SpeedUnit"), "km/h");
    EXPECT_EQ(PlayerPrefs::GetInt("TrueSpeed"), 1);
    EXPECT_EQ(ColourOf(kKmh), kGold);
    EXPECT_NE(ColourOf(kMph), kGold);

    // Left without Back, as a player closing the window would.
    Quit();
    Start();
    // Read before the settings panel is opened, so the values come from the profile and not from
    // anything the panel does on opening.
    EXPECT_EQ(SpeedUnits::Stored(), SpeedUnits::Unit::Kmh);
    EXPECT_TRUE(SpeedUnits::TrueSpeed());
    OpenSettings();
    EXPECT_EQ(ColourOf(kKmh), kGold);
    EXPECT_TRUE(Object(kTrueSpeed)->GetComponent<Toggle>()->isOn());

    Press("UnitMph");
    Press("TrueSpeed");
    Quit();
    Start();
    EXPECT_EQ(SpeedUnits::Stored(), SpeedUnits::Unit::Mph);
    EXPECT_FALSE(SpeedUnits::TrueSpeed());
    // Choosing the default unit writes "mph"; it does not remove the key.
    EXPECT_EQ(PlayerPrefs::GetString("SpeedUnit"), "mph");
}

TEST_F(SettingsScreen, TheRaceViewSwitchesFlipTheirKeysAtOnceAndSayHowTheyStand) {
    const std::string p = "/Canvas/SettingsPanel/View/";
    struct Case {
        std::string name, key, on, off;
    };
    const Case cases[] = {
        {"MinimapRotates", "MinimapRotates", "MINIMAP: TURNS", "MINIMAP: NORTH UP"},
        {"DriverView", "DriverView", "DRIVER VIEW: ON", "DRIVER VIEW: OFF"},
    };
    Start();
    OpenSettings();
    // Both switches are checked before either is pressed, so the off state is that of a new
    // profile.
    for (const Case& c : cases) {
        ASSERT_TRUE(Shown(p + c.name)) << c.name;
        EXPECT_FALSE(Object(p + c.name)->GetComponent<Toggle>()->isOn()) << c.name;
        EXPECT_EQ(Object(p + c.name + "/Label")->GetComponent<Text>()->text, c.off);
    }
    for (const Case& c : cases) {
        Press(c.name);
        // The fallback of -1 tells a key that was never written from one stored as 0.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1) << c.name << " is stored as it is clicked";
        EXPECT_EQ(Object(p + c.name + "/Label")->GetComponent<Text>()->text, c.on);
    }
    // Left without Back: both were stored already, and come back on after a restart.
    Quit();
    Start();
    OpenSettings();
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1) << c.name;
        EXPECT_TRUE(Object(p + c.name)->GetComponent<Toggle>()->isOn()) << c.name;
        EXPECT_EQ(Object(p + c.name + "/Label")->GetComponent<Text>()->text, c.on);
    }
    // Each switch has its own key: turning one off leaves the other on.
    Press("DriverView");
    EXPECT_EQ(PlayerPrefs::GetInt("DriverView", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MinimapRotates", -1), 1);
    EXPECT_EQ(Object(p + "DriverView/Label")->GetComponent<Text>()->text, "DRIVER VIEW: OFF");
    Press("MinimapRotates");
    EXPECT_EQ(PlayerPrefs::GetInt("MinimapRotates", -1), 0);
}

TEST_F(SettingsScreen, DifficultyIsStoredAsClickedAndAnUnknownLevelReadsAsMedium) {
    Start();
    OpenSettings();
    const std::string p = "/Canvas/SettingsPanel/Difficulty/";
    ASSERT_TRUE(Shown(p + "Easy") && Shown(p + "Medium") && Shown(p + "Hard"));
    EXPECT_EQ(ColourOf(p + "Medium"), kGold) << "medium on a new profile";
    EXPECT_EQ(Difficulty::Stored(), Difficulty::Level::Medium);

    Press("Hard");
    // The level is stored as a number, with 2 standing for Hard. The colour checks then show that
    // choosing one button takes the gold from the other.
    EXPECT_EQ(PlayerPrefs::GetInt("Difficulty"), 2);
    EXPECT_EQ(ColourOf(p + "Hard"), kGold);
    EXPECT_NE(ColourOf(p + "Medium"), kGold);
    Quit();
    Start();
    EXPECT_EQ(Difficulty::Stored(), Difficulty::Level::Hard);
    OpenSettings();
    EXPECT_EQ(ColourOf(p + "Hard"), kGold);
    Press("Easy");
    EXPECT_EQ(Difficulty::Stored(), Difficulty::Level::Easy);

    // A value no menu writes (an edited or newer profile) races at medium.
    PlayerPrefs::SetInt("Difficulty", 7);
    EXPECT_EQ(Difficulty::Stored(), Difficulty::Level::Medium);
    PlayerPrefs::SetInt("Difficulty", -1);
    EXPECT_EQ(Difficulty::Stored(), Difficulty::Level::Medium);
}

TEST_F(SettingsScreen, AGameResetTakesTheSpeedSettingsBackToTheirDefaults) {
    Start();
    OpenSettings();
    Press("UnitKmh");
    Press("TrueSpeed");
    // The reset takes two presses, the second being the confirmation.
    Press("Reset");
    Press("Yes");
    // The reset removes the keys and does not write default values, so the panel checks below show
    // how absent keys are read.
    EXPECT_FALSE(PlayerPrefs::HasKey("SpeedUnit"));
    EXPECT_FALSE(PlayerPrefs::HasKey("TrueSpeed"));
    OpenSettings();
    EXPECT_EQ(ColourOf(kMph), kGold);
    EXPECT_FALSE(Object(kTrueSpeed)->GetComponent<Toggle>()->isOn());
}

TEST_F(SettingsScreen, TouchAndTiltAreOfferedOnAPhoneAndNotOnThisDesktop) {
    struct Case {
        std::vector<std::string> devices;
        bool touch, tilt;
    };
    // A gamepad next to the keyboard adds neither button. The caption belongs to both controls, so
    // it is expected as soon as one of them is offered.
    const Case cases[] = {
        {{"keyboard"}, false, false},
        {{"keyboard", "gamepad"}, false, false},
        {{"touchScreen", "accelerometer"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nlohmann::json(c.devices).dump());
        // Each pass quits the previous engine and starts another with its own devices, on the same
        // profile file.
        Start(c.devices);
        OpenSettings();
        EXPECT_EQ(Shown("/Canvas/SettingsPanel/Touch"), c.touch);
        EXPECT_EQ(Shown("/Canvas/SettingsPanel/Tilt"), c.tilt);
        EXPECT_EQ(Shown("/Canvas/SettingsPanel/ControlsCaption"), c.touch || c.tilt);
    }
}

TEST_F(SettingsScreen, TheShippedLinksHaveNoAddressSoTheirButtonsAreHidden) {
    Start();
    for (const char* key : {"facebook", "twitter", "moregames"}) {
        EXPECT_EQ(Menu().LinkAddress(key), "") << key;
    }
    PlayerPrefs::SetInt("PROFILECREATED", 1);
    // The scene's first start ran before the profile flag was set, so the script's Start is run
    // again to read it.
    Menu().Start();  // on the main menu, where the links are
    engine_->RunFrames(1);
    // This must hold first: under a hidden panel the buttons would count as not shown whatever
    // their own state.
    ASSERT_TRUE(Shown("/Canvas/MainPanel"));
    for (const char* button : {"Facebook", "Twitter", "MoreGames"}) {
        // Shown is also false for a missing object, so the button has to exist before its hiding
        // means anything.
        ASSERT_NE(Object(std::string("/Canvas/MainPanel/") + button), nullptr) << button;
        EXPECT_FALSE(Shown(std::string("/Canvas/MainPanel/") + button)) << button;
    }
}

TEST_F(SettingsScreen, TheGarageWritesItsSpeedsInTheChosenUnit) {
    const std::string head = "Sharper mapping.\nTOP SPEED +5  ACCELERATION +5\nRace top speed +";
    Start();
    Menu().toEnginePanel();
    engine_->RunFrames(1);
    Text* info = Object("/Canvas/EnginePanel/Set1/Info")->GetComponent<Text>();
    EXPECT_EQ(info->text, head + "50 mph");
    // Stored directly while the engine panel stays open, so the changed text shows that the panel
    // rewrites it in a later frame. 50 mph is 80.47 km/h, which is written as 80.
    SpeedUnits::Store(SpeedUnits::Unit::Kmh);
    engine_->RunFrames(1);
    EXPECT_EQ(info->text, head + "80 km/h");
    EXPECT_EQ(Object("/Canvas/EnginePanel/Set2/Info")->GetComponent<Text>()->text,
              "Works engine.\nTOP SPEED +10  ACCELERATION +10\nRace top speed +80 km/h");
}

}  // namespace
}  // namespace paddock::test

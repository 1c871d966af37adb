// The DRIVERS screen of the shipped menu on a real folder of SQLite profiles: making, choosing,
// renaming and deleting drivers by its buttons, and exporting and importing a profile, with a
// damaged export refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "career/DriversScreen.h"
#include "career/MenuScript.h"
#include "career/PlayerData.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/sqlite/ProfileExport.h"
#include "engine/sqlite/ProfileLock.h"
#include "engine/sqlite/SqliteDriverSession.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {
namespace {

namespace fs = std::filesystem;

// Drives the drivers screen without a window, on a fresh folder holding the profiles of alice and
// bob for each test. Start opens a session on one of them, builds an engine on the session's store
// and walks the menu to the screen. The tests then press buttons by name and compare the screen's
// list and message with the files on disk and the entries in the store. Choosing a driver changes
// the store under the running engine and starts the menu again, so a test runs frames and calls
// OpenDrivers before it uses the screen again.
class DriversScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Test name and process id together keep tests that run in parallel out of each other's
        // profiles.
        dir_ = fs::temp_directory_path() /
               ("paddock-drivers-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Seed("alice", "Alice", 5000);
        Seed("bob", "Bob", 777);
        // Money, time scale and resource cache are static state that would otherwise carry over
        // from the test before.
        PlayerData::currency = 0;
        Time::SetTimeScale(1);
        Resources::ClearCache();
    }
    void TearDown() override {
        // The engine holds a pointer to the store that the session owns, so it has to go first;
        // the files are removed once both are gone.
        engine_.reset();
        session_.reset();
        Resources::ClearCache();
        fs::remove_all(dir_);
    }

    // The store closes on return, which leaves the profile free for Start to open. With both flags
    // set a seeded driver lands on the main menu, while a driver made by the Create button lands
    // on the profile panel.
    void Seed(const std::string& name, const std::string& player, int money) {
        SqliteStore s(Path(name));
        s.SetInt(ProfileKeys::Currency, money);
        s.SetString(ProfileKeys::PlayerName, player);
        s.SetInt(ProfileKeys::ProfileCreated, 1);
        s.SetInt(ProfileKeys::IsSponsorChosen, 1);
        s.Save();
    }
    std::string Path(const std::string& name) const { return (dir_ / (name + ".sqlite")).string(); }

    /// The game starts as `name` on the shipped menu, as the executable does, and opens the
    /// DRIVERS screen from the profile screen.
    void Start(const std::string& name) {
        session_ = std::make_unique<SqliteDriverSession>(Path(name));
        ASSERT_TRUE(session_->Open());
        IDriverSession::Install(session_.get());
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        o.fixedFrameTime = 0.02f;
        engine_ = std::make_unique<Engine>(o);
        // When the session moves to another profile, the engine is pointed at the new store. The
        // hook dereferences engine_, so it is set only after the engine exists.
        session_->SetStoreHook([this](IPreferencesStore* s) { engine_->SetStore(s); });
        EngineAssembly::Options parts;
        parts.store = &session_->store();
        parts.sound = EngineAssembly::Sound::None;
        EngineAssembly::Assemble(*engine_, std::move(parts));
        ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
        engine_->RunFrames(1);
        OpenDrivers();
    }
    void OpenDrivers() {
        Menu().ToProfilePanel();
        Press("Drivers");
        ASSERT_EQ(Menu().menuState, MenuScript::MenuState::Drivers);
    }
    // Looked up on every call, since the menu starts again after a switch or an import and a kept
    // pointer could be stale.
    MenuScript& Menu() const { return *GameObject::Find("Menu")->GetComponent<MenuScript>(); }
    DriversScreen& Screen() const {
        return *GameObject::Find("Menu")->GetComponent<DriversScreen>();
    }
    // The frame lets the menu act on the press before the test looks. Code that must look before a
    // frame has run calls UIInput::Press itself.
    void Press(const std::string& name) {
        ASSERT_TRUE(UIInput::Press(name)) << name;
        engine_->RunFrames(1);
    }
    void Type(const std::string& text) { Screen().nameField->SetText(text); }
    // Checks before each step and takes at most as many steps as there are drivers. It relies on
    // NextDriver wrapping round: with carol selected in alice, bob, carol, one step has to reach
    // alice.
    void Pick(const std::string& driver) {
        for (size_t i = 0; i < Screen().drivers().size(); ++i) {
            if (Screen().drivers()[Screen().selectedDriver()] == driver) return;
            Press("NextDriver");
        }
        FAIL() << "no driver " << driver;
    }
    bool Asking() const { return Screen().confirmPanel->activeInHierarchy(); }
    std::string Message() const { return Screen().message(); }
    // Binary mode keeps the bytes as they are, so two exports can be compared exactly. A file that
    // cannot be opened reads as an empty string.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    std::unique_ptr<SqliteDriverSession> session_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(DriversScreenTest, MakesChoosesRenamesAndDeletesDrivers) {
    Start("alice");
    EXPECT_EQ(Screen().drivers(), (std::vector<std::string>{"alice", "bob"}));
    // The marker shows the selection and the suffix the driver being played; they coincide here
    // because the screen opens on the current driver.
    EXPECT_EQ(Screen().driverList->text, "> alice   (PLAYING)\n   bob");

    // Names are checked as on the command line.
    for (const char* bad : {"", "   ", "a/b", "../x"}) {
        Type(bad);
        Press("Create");
        EXPECT_NE(Message().find("Cannot make the driver"), std::string::npos) << bad;
    }
    EXPECT_EQ(Screen().drivers().size(), 2u);
    Type("carol");
    Press("Create");
    EXPECT_TRUE(fs::exists(Path("carol")));
    // A new driver becomes the selected one, which lets a test press Choose straight after Create.
    EXPECT_EQ(Screen().drivers()[Screen().selectedDriver()], "carol");

    // The driver being played cannot be deleted, and is not asked about.
    Pick("alice");
    Press("Delete");
    EXPECT_FALSE(Asking());
    EXPECT_NE(Message().find("You are playing as alice"), std::string::npos) << Message();
    EXPECT_TRUE(fs::exists(Path("alice")));

    Pick("carol");
    // The selection says who is renamed, the field gives the new name.
    Type("dave");
    Press("Rename");
    EXPECT_FALSE(fs::exists(Path("carol")));
    EXPECT_TRUE(fs::exists(Path("dave")));
    EXPECT_EQ(Screen().drivers(), (std::vector<std::string>{"alice", "bob", "dave"}));

    // Delete asks; no keeps the driver, yes deletes them.
    Pick("dave");
    Press("Delete");
    ASSERT_TRUE(Asking());
    Press("No");
    EXPECT_FALSE(Asking());
    EXPECT_TRUE(fs::exists(Path("dave")));
    // Answering no leaves dave selected, so he is not picked again.
    Press("Delete");
    Press("Yes");
    EXPECT_FALSE(fs::exists(Path("dave")));
    EXPECT_EQ(Screen().drivers(), (std::vector<std::string>{"alice", "bob"}));

    // Alice earns money, then the game switches to Bob: her change is saved and her profile let
    // go, and the menu starts again on Bob's money and name.
    PlayerData::AddCurrency(100);
    Pick("bob");
    Press("Choose");
    engine_->RunFrames(1);
    EXPECT_EQ(session_->Current(), "bob");
    EXPECT_EQ(Menu().menuState, MenuScript::MenuState::Main);
    EXPECT_EQ(PlayerData::currency, 777);
    EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::PlayerName), "Bob");
    Transform* card =
        GameObject::Find("Canvas")->transform()->Find("MainPanel/DriverCard/DriverName");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->gameObject()->GetComponent<Text>()->text, "Bob");
    // The session's own lock counts as held elsewhere for a second lock object, even within one
    // process, so these two lines show which profile the session holds.
    EXPECT_FALSE(ProfileLock(Path("alice")).heldElsewhere());
    EXPECT_TRUE(ProfileLock(Path("bob")).heldElsewhere());
    EXPECT_EQ(SqliteStore(Path("alice")).GetInt(ProfileKeys::Currency), 5100);

    // Bob, played now, is the one that cannot be deleted; Alice can.
    OpenDrivers();
    EXPECT_EQ(Screen().driverList->text, "   alice\n> bob   (PLAYING)");
    Press("Delete");
    EXPECT_FALSE(Asking());
    Pick("alice");
    Press("Delete");
    Press("Yes");
    EXPECT_FALSE(fs::exists(Path("alice")));
}

TEST_F(DriversScreenTest, ADriverAnotherCopyOfTheGamePlaysIsNotTouched) {
    Start("alice");
    const ProfileLock other(Path("bob"));  // another copy of the game plays as Bob
    // Without the lock really held, the refusals below would prove nothing.
    ASSERT_TRUE(other.held());
    Pick("bob");
    Type("robert");
    for (const char* button : {"Choose", "Rename", "Delete"}) {
        Press(button);
        // A refusal may come at once or only after the question is answered, so the loop accepts
        // both ways.
        if (Asking()) Press("Yes");
        EXPECT_NE(Message().find("Cannot"), std::string::npos) << button << ": " << Message();
        EXPECT_TRUE(fs::exists(Path("bob"))) << button;
        EXPECT_EQ(session_->Current(), "alice") << button;
    }
    EXPECT_FALSE(fs::exists(Path("robert")));
    EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::PlayerName), "Alice");
}

TEST_F(DriversScreenTest, ANewDriverChosenStartsAsAFirstStartWithNoneOfTheLastDriversMoney) {
    Start("alice");
    Type("erin");
    Press("Create");
    Press("Choose");
    engine_->RunFrames(1);
    EXPECT_EQ(session_->Current(), "erin");
    EXPECT_EQ(Menu().menuState, MenuScript::MenuState::ProfilePanel);
    EXPECT_NE(PlayerData::currency, 5000);
    // The default of -1 would show up if the starting money were only in memory and not stored in
    // the new profile.
    EXPECT_EQ(PlayerPrefs::GetInt(ProfileKeys::Currency, -1), PlayerData::currency);
    EXPECT_EQ(PlayerPrefs::GetString(ProfileKeys::PlayerName), "");
}

TEST_F(DriversScreenTest, AnExportImportedOverAnotherDriverGivesEveryKeyBack) {
    Start("alice");
    // Together with the seeded integers, this float and the non-ASCII string put all three value
    // types through the export. 61.25 is exact in binary, so comparing for equality is sound.
    PlayerPrefs::SetFloat("BestTime1", 61.25f);
    PlayerPrefs::SetString(ProfileKeys::TeamName, "Équipe Ünïcode");
    PlayerPrefs::Save();
    const std::vector<PreferenceEntry> alice = session_->store().Entries();
    Type("");
    Press("Export");
    ASSERT_EQ(Screen().exports().size(), 1u);
    const std::string file = Screen().exports()[0];
    EXPECT_EQ(fs::path(file).parent_path(), dir_ / "exports");
    // Searching with rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(fs::path(file).filename().string().rfind("alice-", 0), 0u) << file;
    EXPECT_NE(Message().find(file), std::string::npos) << "it says where: " << Message();
    // A second export the same day keeps the first.
    Press("Export");
    EXPECT_EQ(Screen().exports().size(), 2u);
    // Equal bytes mean that the content depends on the profile alone, not on when or under which
    // name it was exported.
    EXPECT_EQ(Read(Screen().exports()[0]), Read(Screen().exports()[1]));

    Pick("bob");
    Press("Choose");
    engine_->RunFrames(1);
    OpenDrivers();
    const std::vector<PreferenceEntry> bob = session_->store().Entries();
    // A bare file name is enough for a file in the exports folder; the test of damaged files types
    // full paths instead.
    Type(fs::path(file).filename().string());
    ASSERT_TRUE(UIInput::Press("Import"));
    ASSERT_TRUE(Asking()) << "Bob's profile holds keys: the import asks first";
    EXPECT_EQ(session_->store().Entries(), bob);
    ASSERT_TRUE(UIInput::Press("No"));
    EXPECT_EQ(session_->store().Entries(), bob);

    // Pressed without the fixture's frame, so the entries are compared before the restarted menu
    // has run on them.
    ASSERT_TRUE(UIInput::Press("Import"));
    ASSERT_TRUE(UIInput::Press("Yes"));
    // Full equality shows that the import replaces the profile and does not merge into it: Bob's
    // name and money give way to Alice's.
    EXPECT_EQ(session_->store().Entries(), alice);
    engine_->RunFrames(2);
    EXPECT_EQ(session_->Current(), "bob");
    EXPECT_EQ(PlayerData::currency, 5000) << "the menu starts again on the imported profile";
    EXPECT_EQ(SqliteStore(Path("alice")).Entries(), alice) << "the export left Alice alone";
}

TEST_F(DriversScreenTest, ADamagedExportIsRefusedAndChangesNothing) {
    Start("alice");
    Press("Export");
    ASSERT_EQ(Screen().exports().size(), 1u);
    const std::string bytes = Read(Screen().exports()[0]);
    std::string flipped = bytes;
    // One bit changes and the length stays the same, so the size alone cannot give this damage
    // away.
    flipped[flipped.size() / 2] ^= 0x10;
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"flipped", flipped},
        {"truncated", bytes.substr(0, bytes.size() - 7)},
        {"foreign", "PK\x03\x04 not a profile at all"},
    };
    // The import is tried on bob because alice's own export, loaded back into her profile, could
    // go through without any visible change.
    Pick("bob");
    Press("Choose");
    engine_->RunFrames(1);
    OpenDrivers();
    const std::vector<PreferenceEntry> bob = session_->store().Entries();
    for (const auto& [name, content] : damaged) {
        const std::string path = (dir_ / (name + ".paddock")).string();
        std::ofstream(path, std::ios::binary) << content;
        Type(path);
        Press("Import");
        // Bob's profile holds keys, so a good file would bring up the question; a damaged one has
        // to be turned down before that.
        EXPECT_FALSE(Asking()) << name;
        EXPECT_NE(Message().find("Cannot import"), std::string::npos) << name << ": " << Message();
        EXPECT_NE(Message().find("unchanged"), std::string::npos) << name << ": " << Message();
        EXPECT_EQ(session_->store().Entries(), bob) << name;
        EXPECT_EQ(Menu().menuState, MenuScript::MenuState::Drivers) << name;
    }
    // Reads the file through a second store, so the profile on disk is checked as well as the
    // session's view of it.
    EXPECT_EQ(SqliteStore(Path("bob")).Entries(), bob);
}

}  // namespace
}  // namespace paddock::test

// The track list's ghost for a time trial on the shipped menu: offered only for a time trial,
// the track's saved lap first and then the replays saved on the chosen track; RACE takes the
// lap of the replay chosen, and a replay that cannot be raced leaves the saved lap.
//
// The replays folder and the playing of a replay belong to the game executable (their own
// tests run it); here they are given as the game gives them to the menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "career/GhostReplayChoice.h"
#include "career/MenuScript.h"
#include "career/Menu_RaceTypeSelection.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Resources.h"
#include "platform/ui/Text.h"
#include "race/ChosenGhost.h"
#include "race/RaceTypeTable.h"

namespace paddock::test {
namespace {

class GhostChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::ClearCache();
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        engine_ = std::make_unique<Engine>(o);
        EngineAssembly::Options parts;
        parts.store = &store_;
        parts.sound = EngineAssembly::Sound::None;
        parts.input = false;
        EngineAssembly::Assemble(*engine_, std::move(parts));
        PlayerPrefs::SetInt(ProfileKeys::ProfileCreated, 1);
        ASSERT_TRUE(engine_->LoadSceneNow("Menu"));
        engine_->RunFrames(1);
        menu_ = GameObject::Find("Menu")->GetComponent<MenuScript>();
        selection_ = GameObject::Find("Menu")->GetComponent<Menu_RaceTypeSelection>();
        menu_->ToTrackSelection();
        engine_->RunFrames(1);
        track_ = menu_->raceTracks.at(menu_->trackIndex()).sceneName;
        ghost_ = GameObject::Find("Ghost")->GetComponent<GhostReplayChoice>();
        ASSERT_NE(ghost_, nullptr);
    }
    void TearDown() override {
        ChosenGhost::Clear();
        ChosenGhost::savedReplays = nullptr;
        ChosenGhost::fromReplay = nullptr;
        engine_.reset();
        Resources::ClearCache();
    }
    void UseRaceType(RaceTypeTable::RaceType type) {
        for (int stored = 1; stored <= RaceTypeTable::Count(); ++stored) {
            if (RaceTypeTable::FromStored(stored)->type == type) selection_->raceType = stored;
        }
        engine_->RunFrames(1);
    }
    bool RowShown() const { return ghost_->row->activeSelf(); }
    std::string Value() const { return ghost_->valueText->text; }

    MemoryPreferencesStore store_;
    std::unique_ptr<Engine> engine_;
    MenuScript* menu_ = nullptr;
    Menu_RaceTypeSelection* selection_ = nullptr;
    GhostReplayChoice* ghost_ = nullptr;
    std::string track_;
};

TEST_F(GhostChoice, ATimeTrialOffersTheReplaysOfItsTrackAndRaceTakesTheChosenLap) {
    ChosenGhost::savedReplays = [this] {
        return std::vector<ChosenGhost::Offer>{
            {"/r/a.pdkreplay", "a.pdkreplay", track_},
            {"/r/elsewhere.pdkreplay", "elsewhere.pdkreplay", "some_other_track"},
            {"/r/b.pdkreplay", "b.pdkreplay", track_}};
    };
    std::string asked;
    ChosenGhost::fromReplay = [&](const std::string& file, int lap,
                                  std::string& error) -> std::optional<ChosenGhost::Choice> {
        asked = file;
        if (file == "/r/b.pdkreplay") {
            error = "it is damaged";
            return std::nullopt;
        }
        EXPECT_EQ(lap, 0) << "the menu races a replay's best lap";
        return ChosenGhost::Choice{track_, "a.pdkreplay", 2, {51.5f, {}}};
    };

    UseRaceType(RaceTypeTable::RaceType::Circuit);
    EXPECT_FALSE(RowShown()) << "no ghost in a circuit race";
    UseRaceType(RaceTypeTable::RaceType::TimeTrial);
    ASSERT_TRUE(RowShown());
    EXPECT_EQ(Value(), "SAVED LAP");
    ASSERT_EQ(ghost_->offers().size(), 2u) << "only the replays of the chosen track";

    const char* cycle[] = {"GHOST: a.pdkreplay", "GHOST: b.pdkreplay", "SAVED LAP"};
    for (const char* shown : cycle) {
        ghost_->NextGhost();
        engine_->RunFrames(1);
        EXPECT_EQ(Value(), shown);
    }
    ghost_->PrevGhost();
    engine_->RunFrames(1);
    EXPECT_EQ(Value(), "GHOST: b.pdkreplay");

    // A replay that cannot be raced: the saved lap is raced instead.
    ghost_->UseChoice();
    EXPECT_EQ(asked, "/r/b.pdkreplay");
    EXPECT_EQ(ChosenGhost::Current(), nullptr);

    ghost_->PrevGhost();
    ghost_->UseChoice();
    ASSERT_NE(ChosenGhost::Current(), nullptr);
    EXPECT_EQ(ChosenGhost::Current()->replay, "a.pdkreplay");
    EXPECT_NE(ChosenGhost::For(track_), nullptr);

    // Back to the saved lap, or another race type: no replay's lap is raced.
    ghost_->PrevGhost();
    ghost_->UseChoice();
    EXPECT_EQ(ChosenGhost::Current(), nullptr);
    ghost_->NextGhost();
    ghost_->UseChoice();
    ASSERT_NE(ChosenGhost::Current(), nullptr);
    UseRaceType(RaceTypeTable::RaceType::Circuit);
    ghost_->UseChoice();
    EXPECT_EQ(ChosenGhost::Current(), nullptr);
}

TEST_F(GhostChoice, WithoutSavedReplaysOnlyTheSavedLapIsOffered) {
    UseRaceType(RaceTypeTable::RaceType::TimeTrial);
    ASSERT_TRUE(RowShown());
    ghost_->NextGhost();
    engine_->RunFrames(1);
    EXPECT_EQ(Value(), "SAVED LAP");
    ghost_->UseChoice();
    EXPECT_EQ(ChosenGhost::Current(), nullptr);
}

}  // namespace
}  // namespace paddock::test

// The race type table: every type found by each of its names and by its stored value, each
// column's names apart, and rules that fit together. On the fixture track each type is loaded
// from its stored value and collects the checkpoints it scores.
#include <cctype>
#include <set>
#include <string>

#include "RaceFixture.h"
#include "platform/Debug.h"
#include "race/Checkpoint.h"
#include "race/RaceTypeTable.h"

namespace paddock::test {
namespace {

using Entry = RaceTypeTable::Entry;
using Laps = RaceTypeTable::Laps;
using HudPanel = RaceTypeTable::HudPanel;
using RaceType = RaceManager::RaceType;

std::string Trace(const Entry& e) {
    return std::string("race type ") + (e.name ? e.name : "<no name>");
}

TEST(RaceTypeTable, EveryTypeIsFoundByItsValueNamesAndStoredValue) {
    ASSERT_EQ(RaceTypeTable::Count(), static_cast<int>(RaceTypeTable::All().size()));
    int value = 0;
    for (const Entry& e : RaceTypeTable::All()) {
        SCOPED_TRACE(Trace(e));
        EXPECT_EQ(static_cast<int>(e.type), value) << "entries follow the enumeration";
        EXPECT_EQ(RaceTypeTable::Find(e.type), &e);
        EXPECT_EQ(&RaceTypeTable::Of(e.type), &e);
        EXPECT_EQ(RaceManager::RaceTypeName(e.type), e.name);
        EXPECT_EQ(RaceTypeTable::Stored(e.type), value + 1);
        EXPECT_EQ(RaceTypeTable::FromStored(RaceTypeTable::Stored(e.type)), &e);
        EXPECT_EQ(RaceTypeTable::FromCliName(e.cliName), &e);
        ++value;
    }
    // The five types the profile and the runner have always known, by the same numbers.
    EXPECT_EQ(RaceTypeTable::FromStored(1)->type, RaceType::Circuit);
    EXPECT_EQ(RaceTypeTable::FromStored(4)->type, RaceType::SpeedTrap);
    EXPECT_EQ(RaceTypeTable::FromStored(5)->type, RaceType::Checkpoints);
    EXPECT_EQ(RaceTypeTable::CliChoices(),
              "circuit, lapknockout, timetrial, speedtrap or checkpoints");
}

TEST(RaceTypeTable, ValuesAndNamesOutsideTheTableFindNothing) {
    const int count = RaceTypeTable::Count();
    for (int stored : {0, -1, count + 1, 1000}) {
        EXPECT_EQ(RaceTypeTable::FromStored(stored), nullptr) << stored;
    }
    for (const char* name : {"", "Circuit", "CIRCUIT", "circuit ", "lap knockout", "drag"}) {
        EXPECT_EQ(RaceTypeTable::FromCliName(name), nullptr) << "'" << name << "'";
    }
    // A scene may hold any number in its race type field: it names itself by the number and
    // races as a circuit race, as such a scene always has.
    const auto odd = static_cast<RaceType>(count + 2);
    EXPECT_EQ(RaceTypeTable::Find(odd), nullptr);
    EXPECT_EQ(&RaceTypeTable::Of(odd), RaceTypeTable::Find(RaceType::Circuit));
    EXPECT_EQ(RaceManager::RaceTypeName(odd), std::to_string(count + 2));
    EXPECT_EQ(RaceManager::RaceTypeName(static_cast<RaceType>(-1)), "-1");
}

TEST(RaceTypeTable, EachColumnOfNamesIsFilledAndHoldsNoNameTwice) {
    std::set<std::string> names, cliNames, displayNames;
    for (const Entry& e : RaceTypeTable::All()) {
        SCOPED_TRACE(Trace(e));
        ASSERT_TRUE(e.name && e.cliName && e.displayName);
        EXPECT_NE(std::string(e.name), "");
        EXPECT_NE(std::string(e.displayName), "");
        EXPECT_TRUE(names.insert(e.name).second);
        EXPECT_TRUE(cliNames.insert(e.cliName).second);
        EXPECT_TRUE(displayNames.insert(e.displayName).second);
        // One word of small letters: typed on a command line and listed in its help.
        const std::string cli = e.cliName;
        EXPECT_FALSE(cli.empty());
        for (char ch : cli) EXPECT_TRUE(std::islower(static_cast<unsigned char>(ch))) << cli;
    }
}

TEST(RaceTypeTable, EveryTypeHasTheRulesItsOtherRulesNeed) {
    for (const Entry& e : RaceTypeTable::All()) {
        SCOPED_TRACE(Trace(e));
        const std::string collected = e.checkpointNames ? e.checkpointNames : "";
        const bool speedTraps =
            !collected.empty() &&
            std::string("Checkpoint(SpeedTrap)").find(collected) != std::string::npos;
        const bool timeCheckpoints =
            !collected.empty() &&
            std::string("Checkpoint(TimeCheckpoint)").find(collected) != std::string::npos;
        // A ranking by score needs the score, and the score needs the traps.
        if (e.rankedBySpeed) {
            EXPECT_TRUE(e.scoresSpeedTraps);
        }
        if (e.scoresSpeedTraps) {
            EXPECT_TRUE(speedTraps);
        }
        EXPECT_EQ(e.standingsShowSpeeds, e.rankedBySpeed) << "the lines show what ranks them";
        // A clock that runs down needs checkpoints to wind it up, shows the time left, and
        // makes no lap times.
        if (e.clockCountsDown) {
            EXPECT_TRUE(timeCheckpoints);
            EXPECT_EQ(e.hud, HudPanel::Checkpoints);
            EXPECT_FALSE(e.keepsBestLap);
        }
        if (e.hud == HudPanel::Checkpoints) {
            EXPECT_TRUE(timeCheckpoints) << "the counter counts them";
        }
        // One racer drops out per lap: the laps follow from the field.
        EXPECT_EQ(e.knockoutOnLap, e.laps == Laps::OnePerKnockout);
        // Laps without end have no total to show, and nobody to knock out at the end of one.
        EXPECT_EQ(e.endlessLaps, e.hud == HudPanel::TimeTrial);
        if (e.endlessLaps) {
            EXPECT_FALSE(e.knockoutOnLap);
        }
    }
}

class RaceTypes : public RaceFixture {};

TEST_F(RaceTypes, EachLoadsFromItsStoredValueAndCollectsTheCheckpointsItScores) {
    for (const Entry& e : RaceTypeTable::All()) {
        SCOPED_TRACE(Trace(e));
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("RaceType", RaceTypeTable::Stored(e.type));
        PlayerPrefs::SetInt("Opponents", 1);
        LogCapture log;
        RaceManager& race = Load();
        EXPECT_EQ(race._raceType, e.type);
        EXPECT_TRUE(log.Contains(std::string("Loading Race Type : ") + e.name));

        int speedTraps = 0, timeCheckpoints = 0;
        for (Transform* t : Scene::ActiveDescendants(race.checkpointContainer->transform())) {
            if (const auto* cp = t->gameObject()->GetComponent<Checkpoint>()) {
                ++(cp->checkpointType == Checkpoint::CheckpointType::Speedtrap ? speedTraps
                                                                               : timeCheckpoints);
            }
        }
        ASSERT_GT(speedTraps, 0);
        ASSERT_GT(timeCheckpoints, 0);
        const Statistics& player = *Player();
        int want = 0;
        if (e.scoresSpeedTraps) want += speedTraps;
        if (e.clockCountsDown) want += timeCheckpoints;
        EXPECT_EQ(static_cast<int>(player.checkpoints.size()), want);
        for (const Ref<GameObject>& c : player.checkpoints) {
            const auto type = c->GetComponent<Checkpoint>()->checkpointType;
            EXPECT_TRUE(type == Checkpoint::CheckpointType::Speedtrap ? e.scoresSpeedTraps
                                                                      : e.clockCountsDown)
                << c->name;
        }
    }
}

}  // namespace
}  // namespace paddock::test

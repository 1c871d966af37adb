// The championship tables on a bare screen: the award by position, team sums, sorting, the
// player's row and logo, the season reset and the season-end screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "career/SeasonFinished.h"
#include "career/Standings.h"
#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/Statistics.h"

namespace paddock::test {
namespace {

// Checks the championship tables and the season-end screen without running a race: cars are bare
// objects with a tag and a rank, and totals are stored preferences. Standings takes part in three
// separate steps: Update copies the cars' ranks and refreshes both tables, UpdatePlayerStandings
// turns ranks into driver points, and UpdateTeamStandings sums those into team points. Tests call
// these by hand in the order they need, so a value that waits for a later step can be seen
// waiting. Lists count from 0 while racers and teams count from 1, so the player, racer 18, is
// entry 17 and team 9 is entry 8.
std::shared_ptr<Texture2D> Picture(const std::string& name) {
    auto t = std::make_shared<Texture2D>(2, 2);
    t->name = name;
    return t;
}

// The component belongs to a new object in the scene, so a scene must be open before this is
// called, and the caller must not delete the result.
Text* NewText() {
    return GameObject::Create("Text")->AddComponent<Text>();
}
Image* NewImage() {
    return GameObject::Create("Image")->AddComponent<Image>();
}

// Reads 0 for a racer whose key was never written; HasKey tells the two cases apart.
int Points(int racer) {
    return PlayerPrefs::GetInt("opponent" + std::to_string(racer) + "points");
}

class Championship : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        // Comes before the first Create, so that the objects have a scene to live in.
        engine_.NewScene("Standings");
        st_ = GameObject::Create("Standings")->AddComponent<Standings>();
        for (int p = 0; p < 18; ++p) st_->RewardPoints.push_back(18 - p);  // 18 for a win .. 1
        for (int n = 1; n <= 18; ++n) {
            st_->RacerNames.push_back("Racer " + std::to_string(n));
            st_->RacerFlags.push_back(Picture("flag" + std::to_string(n)));
            st_->PlayerStandingsTable.push_back({NewText(), NewText(), NewImage()});
        }
        // Rank 0 stands for a racer without a position; such a racer gets no award.
        st_->RacerRanks.assign(18, 0);
        for (int k = 1; k <= 9; ++k) {
            st_->TeamNames.push_back("Team " + std::to_string(k));
            st_->SponsorLogos.push_back(Picture("team" + std::to_string(k)));
            st_->TeamStandingsTable.push_back({NewText(), NewText(), NewImage()});
        }
        // Nations count from 0, so 0, 1 and 2 are the ones with a flag.
        for (int i = 0; i < 3; ++i)
            st_->PlayerFlags.push_back(Picture("nation" + std::to_string(i)));
        for (int k = 1; k <= 4; ++k)
            st_->PlayerSponsorLogos.push_back(Picture("sponsor" + std::to_string(k)));
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }

    /// A racer car in the scene with its race position.
    static void Car(const std::string& tag, int rank) {
        GameObject* car = GameObject::Create(tag);
        car->AddComponent<Statistics>()->rank = rank;
        // The tag is what links a car to its racer.
        car->tag = tag;
    }
    // The name and the points are joined by one space, so a row with no name reads " 3". Tests
    // that compare just the end of a row look for that space and the number.
    std::string DriverRow(int i) const {
        const Standings::PlayerStandings& r = st_->PlayerStandingsTable[i];
        return r.name_text->text + " " + r.point_text->text;
    }
    std::string TeamRow(int i) const {
        const Standings::TeamStandings& r = st_->TeamStandingsTable[i];
        return r.name_text->text + " " + r.point_text->text;
    }

    Engine engine_;
    // Owned by its object in the engine's scene; the fixture just borrows it.
    Standings* st_ = nullptr;
};

TEST_F(Championship, TheRaceIsAwardedByTheLastKnownPositions) {
    Car("Player", 2);
    Car("opponent1", 1);
    Car("opponent5", 3);
    st_->RacerRanks[9] = 25;  // racer 10, not in this race: outside the positions, nothing
    st_->RacerRanks[11] = 4;  // racer 12, not in this race: scores by the scene's entry
    // Fills in the ranks of the three cars in the scene and leaves entries 9 and 11, which have no
    // car, as set above.
    st_->Update();
    EXPECT_EQ(st_->RacerRanks[17], 2);
    EXPECT_EQ(st_->RacerRanks[0], 1);
    EXPECT_EQ(st_->RacerRanks[4], 3);

    PlayerPrefs::SetInt("opponent1points", 10);
    st_->UpdatePlayerStandings();
    // Position p earns RewardPoints[p - 1], which is 19 - p here: second place gives 17.
    EXPECT_EQ(Points(18), 17) << "a fresh total counts from 0";
    // The award is added to the stored total: 10 from before and 18 for the win.
    EXPECT_EQ(Points(1), 10 + 18);
    EXPECT_EQ(Points(5), 16);
    EXPECT_EQ(Points(12), 15);
    // Rank 25 lies beyond the 18 rewards, so it earns nothing.
    EXPECT_EQ(Points(10), 0);
    EXPECT_EQ(Points(2), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("opponent2points"))
        << "a racer without a position is not written";

    // The driver table shows the new totals at once, the team table only after recomputing.
    st_->Update();
    EXPECT_EQ(DriverRow(0), "Racer 1 28");
    // The row ends in 0 although racer 1 already has 28 points: Update shows the stored team
    // totals and does not sum them.
    EXPECT_EQ(TeamRow(0).substr(TeamRow(0).size() - 2), " 0");
    st_->UpdateTeamStandings();
    // Racers 1 and 2 form team 1 (28 + 0), racers 5 and 6 team 3 (0 for racer 6), racers 11 and 12
    // team 6.
    EXPECT_EQ(PlayerPrefs::GetInt("team1points"), 28);
    EXPECT_EQ(PlayerPrefs::GetInt("team3points"), 16);
    EXPECT_EQ(PlayerPrefs::GetInt("team6points"), 15);
    EXPECT_EQ(PlayerPrefs::GetInt("team9points"), 17) << "racer 17 and the player";
    st_->Update();
    EXPECT_EQ(TeamRow(0), "Team 1 28");
    // With 17 points the player's team comes between team 1 with 28 and team 3 with 16.
    EXPECT_EQ(TeamRow(1), " 17") << "the player's team without a stored team name";
}

// The ranks come from the first active car carrying each racer's tag, as a search by tag
// finds it, however the cars, their tags and their statistics change between frames.
TEST_F(Championship, RanksFollowWhichCarCarriesEachTagFromFrameToFrame) {
    Car("Player", 5);
    Car("opponent3", 7);
    Car("opponent3", 2);
    GameObject* first = GameObject::FindWithTag("opponent3");
    st_->Update();
    EXPECT_EQ(st_->RacerRanks[17], 5);
    EXPECT_EQ(st_->RacerRanks[2], 7) << "the first in the hierarchy";

    // An inactive car is passed over, so the second car with the same tag supplies the rank until
    // the first is active again.
    first->SetActive(false);
    st_->Update();
    EXPECT_EQ(st_->RacerRanks[2], 2);
    first->SetActive(true);
    st_->Update();
    EXPECT_EQ(st_->RacerRanks[2], 7);

    // The first car takes its rank 7 along to racer 4, and racer 3 falls back to the second car
    // with rank 2. A lookup kept from the previous frame would miss this.
    first->tag = "opponent4";
    st_->Update();
    EXPECT_EQ(st_->RacerRanks[2], 2);
    EXPECT_EQ(st_->RacerRanks[3], 7);

    Object::Destroy(first->GetComponent<Statistics>());
    // No car here has rank 30, so the value shows whether Update wrote to the entry.
    st_->RacerRanks[3] = 30;
    st_->Update();
    EXPECT_EQ(st_->RacerRanks[3], 30) << "a car without statistics leaves the rank alone";
    first->AddComponent<Statistics>()->rank = 9;
    st_->Update();
    EXPECT_EQ(st_->RacerRanks[3], 9);

    // Only the tags as the race writes them name a racer; the player is no opponent.
    st_->RacerRanks.assign(18, 0);
    // These four carry rank 4, which no valid car has here, so a tag matched too loosely would
    // leave a 4 behind: "opponent05" in entry 4, "opponent6x" in entry 5, "opponent18" in the
    // player's entry 17.
    Car("opponent05", 4);
    Car("opponent", 4);
    Car("opponent6x", 4);
    Car("opponent18", 4);
    // A properly tagged car among the misfits shows that the ranks are still being read.
    Car("opponent1", 11);
    st_->Update();
    EXPECT_EQ(st_->RacerRanks[4], 0);
    EXPECT_EQ(st_->RacerRanks[5], 0);
    EXPECT_EQ(st_->RacerRanks[17], 5);
    EXPECT_EQ(st_->RacerRanks[0], 11);
}

TEST_F(Championship, TablesSortByPointsWithThePlayersRowFromTheProfile) {
    PlayerPrefs::SetString("PlayerName", "Ada");
    PlayerPrefs::SetString("TeamName", "Lovelace GP");
    PlayerPrefs::SetInt("Nation", 2);
    PlayerPrefs::SetInt("opponent18points", 40);
    PlayerPrefs::SetInt("opponent7points", 55);
    PlayerPrefs::SetInt("opponent8points", 12);
    // Update does not sum teams, so their totals are stored here to agree with the drivers: 55 +
    // 12 = 67 for racers 7 and 8, and 0 + 40 for racers 17 and 18.
    PlayerPrefs::SetInt("team4points", 67);
    PlayerPrefs::SetInt("team9points", 40);
    st_->Update();
    EXPECT_EQ(DriverRow(0), "Racer 7 55");
    EXPECT_EQ(DriverRow(1), "Ada 40");
    EXPECT_EQ(st_->PlayerStandingsTable[1].flag->sprite->name, "nation2");
    EXPECT_EQ(DriverRow(2), "Racer 8 12");
    EXPECT_EQ(TeamRow(0), "Team 4 67");
    EXPECT_EQ(TeamRow(1), "Lovelace GP 40");
    EXPECT_EQ(st_->TeamStandingsTable[1].logo->sprite->name, "team9")
        << "no sponsor: the scene's logo";

    // The set drops repeated names, so a size of 15 for the 15 remaining rows proves that no racer
    // is listed twice and none is lost in the ties.
    std::set<std::string> zeros;
    for (int i = 3; i < 18; ++i) {
        EXPECT_EQ(st_->PlayerStandingsTable[i].point_text->text, "0");
        zeros.insert(st_->PlayerStandingsTable[i].name_text->text);
    }
    EXPECT_EQ(zeros.size(), 15u) << "equal points still list every racer once";
}

TEST_F(Championship, TheHighestSignedSponsorGivesThePlayersTeamItsLogo) {
    PlayerPrefs::SetInt("SPONSOR2CHOOSEN", 1);
    PlayerPrefs::SetInt("SPONSOR3CHOOSEN", 1);
    PlayerPrefs::SetInt("team9points", 5);
    st_->Update();
    // Update replaces the entry in the scene's own logo list, and the table row then takes its
    // picture from there. With sponsors 2 and 3 both signed, the higher number wins.
    EXPECT_EQ(st_->SponsorLogos[8]->name, "sponsor3");
    EXPECT_EQ(st_->TeamStandingsTable[0].logo->sprite->name, "sponsor3");
}

TEST_F(Championship, TheSeasonResetClearsDriversAndTeamsFollowAtTheNextRecount) {
    // Racer n gets n points, so each team has a sum of its own; team 9 has 17 + 18 = 35.
    for (int n = 1; n <= 18; ++n) PlayerPrefs::SetInt("opponent" + std::to_string(n) + "points", n);
    st_->UpdateTeamStandings();
    st_->DeleteAllOpponentPoints();
    for (int n = 1; n <= 18; ++n) EXPECT_EQ(Points(n), 0);
    // The reset touches the driver keys alone, so a caller that wants the teams cleared as well
    // must recount afterwards.
    EXPECT_EQ(PlayerPrefs::GetInt("team9points"), 35) << "team keys wait for the recount";
    st_->UpdateTeamStandings();
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(PlayerPrefs::GetInt("team" + std::to_string(k) + "points"), 0);
}

TEST_F(Championship, ShortListsAndAnUnknownNationAreSkippedNotOverrun) {
    // Three flags and five rows now face 18 racers, and nation 7 has no flag among the three. The
    // player's own entry 17 lies past the end of the flag list too, yet the row must still appear,
    // without a picture.
    st_->RacerFlags.resize(3);
    st_->PlayerStandingsTable.resize(5);
    PlayerPrefs::SetInt("Nation", 7);
    PlayerPrefs::SetInt("opponent18points", 3);
    st_->Update();
    EXPECT_EQ(DriverRow(0), " 3");
    EXPECT_EQ(st_->PlayerStandingsTable[0].flag->sprite, nullptr);
}

// Each step changes one kind of input and calls Update again, so a table kept from the frame
// before shows up as a stale row. The steps build on each other: racer 3 has 5 points and racer 4
// has 9 until everything is deleted, and later checks rely on that.
TEST_F(Championship, TablesFollowEveryKindOfProfileChangeFromFrameToFrame) {
    PlayerPrefs::SetInt("opponent3points", 5);
    st_->Update();
    EXPECT_EQ(DriverRow(0), "Racer 3 5");

    PlayerPrefs::SetInt("opponent4points", 9);
    st_->Update();
    EXPECT_EQ(DriverRow(0), "Racer 4 9");

    PlayerPrefs::SetString("PlayerName", "Ada");
    PlayerPrefs::SetInt("Nation", 1);
    PlayerPrefs::SetInt("opponent18points", 20);
    st_->Update();
    EXPECT_EQ(DriverRow(0), "Ada 20");
    EXPECT_EQ(st_->PlayerStandingsTable[0].flag->sprite->name, "nation1");

    // Without its key the player's total falls from 20 to 0, and racer 4 leads again.
    PlayerPrefs::DeleteKey("opponent18points");
    st_->Update();
    EXPECT_EQ(DriverRow(0), "Racer 4 9");

    // A change detector that watched the PlayerPrefs calls alone would miss this write.
    PlayerPrefs::store().SetInt("team2points", 3);  // on the store, not through PlayerPrefs
    PlayerPrefs::SetInt("SPONSOR1CHOOSEN", 1);
    st_->Update();
    EXPECT_EQ(TeamRow(0), "Team 2 3");
    EXPECT_EQ(st_->SponsorLogos[8]->name, "sponsor1");

    MemoryPreferencesStore other;
    other.SetInt("opponent1points", 1);
    // The store is passed by address and is a local of this test, so it has to be taken out again
    // before the test ends; TearDown still uses PlayerPrefs after that.
    PlayerPrefs::SetStore(&other);
    st_->Update();
    EXPECT_EQ(DriverRow(0), "Racer 1 1");
    EXPECT_EQ(TeamRow(0).substr(TeamRow(0).size() - 2), " 0");
    // Null brings back the earlier store with its contents intact, so the old leaders return.
    PlayerPrefs::SetStore(nullptr);
    st_->Update();
    EXPECT_EQ(DriverRow(0), "Racer 4 9");
    EXPECT_EQ(DriverRow(1), "Racer 3 5");
    EXPECT_EQ(TeamRow(0), "Team 2 3");

    PlayerPrefs::DeleteAll();
    st_->Update();
    EXPECT_EQ(DriverRow(0).substr(DriverRow(0).size() - 2), " 0");
    // Update writes the stored player name into the name list itself, so a deleted profile empties
    // this entry as well.
    EXPECT_EQ(st_->RacerNames[17], "");

    // Lists changed by the scene between frames are shown too.
    st_->RacerNames[5] = "Renamed";
    PlayerPrefs::SetInt("opponent6points", 2);
    st_->Update();
    EXPECT_EQ(DriverRow(0), "Renamed 2");
    // No input changes here, just the text on the screen; Update must still put the row right.
    st_->PlayerStandingsTable[0].name_text->text = "scribbled";
    st_->Update();
    EXPECT_EQ(DriverRow(0), "Renamed 2");

    // The same picture under another owner is a new value too.
    const Standings::Picture original = st_->RacerFlags[5];
    // The aliasing constructor gives a pointer to the same texture whose ownership lies with an
    // unrelated int. It does not keep the texture alive; the copy in original does.
    const Standings::Picture alias(std::make_shared<int>(0), original.get());
    st_->RacerFlags[5] = alias;
    st_->Update();
    const Standings::Picture& shown = st_->PlayerStandingsTable[0].flag->sprite;
    EXPECT_EQ(shown, original);
    // Equality compares just the addresses and would pass with the old pointer as well. When
    // neither side orders before the other by owner, both share one owner, so the row really holds
    // the new value.
    EXPECT_FALSE(shown.owner_before(alias) || alias.owner_before(shown));
}

// Rows with equal points come in whatever order sorting the table's records gives; the kept
// order must be that same one, whatever the ties and the table's length.
TEST(TableOrder, EqualPointsLandWhereSortingTheRecordsPutsThem) {
    Engine engine;
    engine.NewScene("Tables");
    // std::sort promises nothing about the order of equal elements, and that order may depend on
    // the length, so several lengths are tried.
    for (int count : {5, 18, 40}) {
        std::vector<std::string> names;
        std::vector<Standings::Picture> flags;
        std::vector<Standings::PlayerStandings> rows;
        for (int n = 0; n < count; ++n) {
            names.push_back("Racer " + std::to_string(n));
            flags.push_back(Picture("flag" + std::to_string(n)));
            rows.push_back({NewText(), NewText(), NewImage()});
        }
        // Both live outside the pattern loop, so each call meets what the previous one left behind
        // and must notice that the points have changed.
        std::vector<Standings::PlayerStandTemp> temp;
        Standings::TableOrder order;
        for (int pattern : {0, 2, 3, 7, 2}) {  // the last one again after a change
            SCOPED_TRACE(std::to_string(count) + " racers, points mod " + std::to_string(pattern));
            std::vector<int> points(count);
            // Pattern 0 makes everyone equal; pattern 3 gives 0, 2, 1, 0, 2 for the first five
            // racers, which mixes ties with real differences.
            for (int n = 0; n < count; ++n) points[n] = pattern ? (n * 5) % pattern : 0;
            std::vector<Standings::PlayerStandTemp> records;
            // The records are built in racer order, because where ties end up depends on the order
            // before sorting.
            for (int n = 0; n < count; ++n) records.emplace_back(points[n], names[n], flags[n]);
            // This sort is the reference. The comparison looks at points alone and is strict, so
            // equal records count as equivalent; a change to how the table is compared or sorted
            // has to be matched here.
            std::sort(records.begin(), records.end(),
                      [](const Standings::PlayerStandTemp& a, const Standings::PlayerStandTemp& b) {
                          return a.point > b.point;
                      });
            Standings::ShowDrivers(points, names, flags, temp, rows, order);
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(rows[i].name_text->text, records[i].name) << "row " << i;
                EXPECT_EQ(rows[i].point_text->text, std::to_string(records[i].point));
                EXPECT_EQ(rows[i].flag->sprite, records[i].flag);
                // The working list must end up in the table's order too, not just the visible
                // rows.
                EXPECT_EQ(temp[i].name, records[i].name);
            }
        }
    }
}

TEST(SeasonEnd, ShowsThePlayersAndTeamsTotalsWithoutRanking) {
    PlayerPrefs::DeleteAll();
    Engine engine;
    engine.NewScene("SeasonEnd");
    // The scene has no Standings component: the screen gets its totals straight from the stored
    // keys.
    auto* s = GameObject::Create("SeasonFinishedPanel")->AddComponent<SeasonFinished>();
    s->PlayerNameText = NewText();
    s->PlayerPointText = NewText();
    s->TeamNameText = NewText();
    s->TeamPointText = NewText();
    s->PlayerFlag = NewImage();
    s->TeamLogo = NewImage();
    s->PlayerFlags = {Picture("n0"), Picture("n1")};
    for (int k = 1; k <= 4; ++k)
        s->TeamLogos.push_back(Picture(std::string(1, 's').append(std::to_string(k))));
    PlayerPrefs::SetString("PlayerName", "Ada");
    PlayerPrefs::SetString("TeamName", "Lovelace GP");
    PlayerPrefs::SetInt("Nation", 1);
    // Sponsors 1 and 4 are both signed; the highest decides, so the fourth logo, "s4", is
    // expected.
    PlayerPrefs::SetInt("SPONSOR1CHOOSEN", 1);
    PlayerPrefs::SetInt("SPONSOR4CHOOSEN", 1);
    PlayerPrefs::SetInt("opponent18points", 123);
    PlayerPrefs::SetInt("team9points", 200);
    s->Update();
    EXPECT_EQ(s->PlayerNameText->text, "Ada");
    EXPECT_EQ(s->PlayerPointText->text, "Point : 123");
    EXPECT_EQ(s->TeamNameText->text, "Lovelace GP");
    EXPECT_EQ(s->TeamPointText->text, "Point : 200");
    EXPECT_EQ(s->PlayerFlag->sprite->name, "n1");
    EXPECT_EQ(s->TeamLogo->sprite->name, "s4");
    // There is no fixture here to clear the preferences, so the test does it itself and later
    // tests start without this profile.
    PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace paddock::test

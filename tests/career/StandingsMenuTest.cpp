// The menu's standings: stored points sorted into the tables, the team totals recomputed and
// stored every frame, and the player's row, flag and team logo from the profile.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "career/StandingsMenu.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"

namespace paddock::test {
namespace {

TEST_F(MenuTest, TheMenuTablesShowTheStoredPointsWithThePlayersRow) {
    PlayerPrefs::SetString("PlayerName", "Ana");
    PlayerPrefs::SetString("TeamName", "Blue Team");
    PlayerPrefs::SetInt("Nation", 2);
    PlayerPrefs::SetInt("opponent18points", 40);  // the player
    PlayerPrefs::SetInt("opponent17points", 5);   // the team-mate
    PlayerPrefs::SetInt("opponent3points", 55);
    PlayerPrefs::SetInt("opponent4points", 1);
    PlayerPrefs::SetInt("team1points", 999);  // stale: recomputed at once
    PlayerPrefs::SetInt("SPONSOR2CHOOSEN", 1);
    PlayerPrefs::SetInt("SPONSOR3CHOOSEN", 1);  // the highest signed flag wins
    Open();

    EXPECT_EQ(PlayerPrefs::GetInt("team1points", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("team2points"), 56);
    EXPECT_EQ(PlayerPrefs::GetInt("team9points"), 45);
    auto row = [&](const char* table, int i, const char* column) {
        GameObject& r = Object(std::string(table) + std::to_string(i));
        for (Transform* c : r.transform()->children()) {
            if (c->gameObject()->name == column) return c->gameObject()->GetComponent<Text>()->text;
        }
        return std::string("?");
    };
    EXPECT_EQ(row("P", 0, "Name"), "R3");
    EXPECT_EQ(row("P", 0, "Points"), "55");
    EXPECT_EQ(row("P", 1, "Name"), "Ana");
    EXPECT_EQ(row("P", 1, "Points"), "40");
    EXPECT_EQ(row("P", 2, "Points"), "5");
    EXPECT_EQ(row("T", 0, "Name"), "Team2");
    EXPECT_EQ(row("T", 1, "Name"), "Blue Team");
    EXPECT_EQ(row("T", 1, "Points"), "45");
    StandingsMenu& st = *StandingsMenu::instance;
    EXPECT_EQ(st.SponsorLogos[8], st.PlayerSponsorLogos[2]);
    EXPECT_EQ(st.RacerFlags[17], Resources::Load<Texture2D>("Pics/C"));

    st.DeleteAllOpponentPoints();
    Frames(1);
    for (int n = 1; n <= 18; ++n)
        EXPECT_EQ(PlayerPrefs::GetInt("opponent" + std::to_string(n) + "points", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("team2points", -1), 0) << "team totals follow in the same frame";
}

}  // namespace
}  // namespace paddock::test

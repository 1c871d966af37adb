/*
 * Shows the driver and team championship tables in the menu from the points in PlayerPrefs. Each
 * frame it first stores the team totals anew from the racers' points, then puts the player's name,
 * flag, team and sponsor logo into the entry lists, and last hands the lists to the static
 * functions of Standings, which sort them and fill the rows. Totals and entries come first because
 * the tables are drawn from them.
 */
#include "career/StandingsMenu.h"

#include <algorithm>

#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(StandingsMenu)

void StandingsMenu::Reflect(TypeBuilder<StandingsMenu>& t) {
    t.Field("RacerNumber", &StandingsMenu::RacerNumber)
        .Field("RacerNames", &StandingsMenu::RacerNames)
        .Field("RacerFlags", &StandingsMenu::RacerFlags)
        .Field("PlayerFlags", &StandingsMenu::PlayerFlags)
        .Field("TeamNames", &StandingsMenu::TeamNames)
        .Field("SponsorLogos", &StandingsMenu::SponsorLogos)
        .Field("PlayerSponsorLogos", &StandingsMenu::PlayerSponsorLogos)
        .Field("PlayerStandingsTable", &StandingsMenu::PlayerStandingsTable)
        .Field("PlayerStandTempTable", &StandingsMenu::PlayerStandTempTable)
        .Field("TeamStandingsTable", &StandingsMenu::TeamStandingsTable)
        .Field("TeamStandTempTable", &StandingsMenu::TeamStandTempTable);
}

namespace {

constexpr int kPlayerEntry = 17;     // racer 18
constexpr int kPlayerTeamEntry = 8;  // team 9

// Lists are authored at full length; a short one is skipped entry by entry, never overrun.
template <class T>
T* At(std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[i] : nullptr;
}
template <class T>
T Get(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : T{};
}

}  // namespace

void StandingsMenu::Awake() {
    instance = this;
}

void StandingsMenu::Update() {
    const int racers = std::max(0, RacerNumber);
    const int teams = racers / 2;
    for (int k = 1; k <= teams; ++k) {
        // Team k is racers 2k - 1 and 2k, so team 9 sums racers 17 and 18. With an odd count the
        // last racer adds to no team.
        PlayerPrefs::SetInt(Standings::TeamKey(k),
                            PlayerPrefs::GetInt(Standings::RacerKey(2 * k - 1)) +
                                PlayerPrefs::GetInt(Standings::RacerKey(2 * k)));
    }
    // With several sponsors chosen the highest number wins, as each overwrites the one before. A
    // sponsor past the end of PlayerSponsorLogos leaves an empty picture.
    for (int k = 1; k <= 4; ++k) {
        if (PlayerPrefs::GetInt(ProfileKeys::SponsorChosen(k)) != 1) continue;
        if (Picture* logo = At(SponsorLogos, kPlayerTeamEntry))
            *logo = Get(PlayerSponsorLogos, k - 1);
    }
    PlayerName = PlayerPrefs::GetString(ProfileKeys::PlayerName);
    TeamName = PlayerPrefs::GetString(ProfileKeys::TeamName);
    if (std::string* n = At(TeamNames, kPlayerTeamEntry)) *n = TeamName;
    if (std::string* n = At(RacerNames, kPlayerEntry)) *n = PlayerName;
    const int nation = PlayerPrefs::GetInt(ProfileKeys::Nation);
    // A nation outside PlayerFlags leaves the flag already in the entry.
    if (Picture* f = At(RacerFlags, kPlayerEntry); f && At(PlayerFlags, nation)) {
        *f = PlayerFlags[nation];
    }

    Standings::ShowDrivers(racers, RacerNames, RacerFlags, PlayerStandTempTable,
                           PlayerStandingsTable);
    Standings::ShowTeams(teams, TeamNames, SponsorLogos, TeamStandTempTable, TeamStandingsTable);
}

// Zeroes only the racers' points; the team totals follow in the next Update, which sums them
// again.
void StandingsMenu::DeleteAllOpponentPoints() {
    for (int n = 1; n <= RacerNumber; ++n) PlayerPrefs::SetInt(Standings::RacerKey(n), 0);
}

}  // namespace paddock

#include "career/StandingsMenu.h"

#include <algorithm>

#include "platform/PlayerPrefs.h"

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

std::string RacerKey(int n) {
    return "opponent" + std::to_string(n) + "points";
}
std::string TeamKey(int k) {
    return "team" + std::to_string(k) + "points";
}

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
        PlayerPrefs::SetInt(TeamKey(k), PlayerPrefs::GetInt(RacerKey(2 * k - 1)) +
                                            PlayerPrefs::GetInt(RacerKey(2 * k)));
    }
    for (int k = 1; k <= 4; ++k) {
        if (PlayerPrefs::GetInt("SPONSOR" + std::to_string(k) + "CHOOSEN") != 1) continue;
        if (Picture* logo = At(SponsorLogos, kPlayerTeamEntry))
            *logo = Get(PlayerSponsorLogos, k - 1);
    }
    PlayerName = PlayerPrefs::GetString("PlayerName");
    TeamName = PlayerPrefs::GetString("TeamName");
    if (std::string* n = At(TeamNames, kPlayerTeamEntry)) *n = TeamName;
    if (std::string* n = At(RacerNames, kPlayerEntry)) *n = PlayerName;
    const int nation = PlayerPrefs::GetInt("Nation");
    if (Picture* f = At(RacerFlags, kPlayerEntry); f && At(PlayerFlags, nation)) {
        *f = PlayerFlags[nation];
    }

    if (static_cast<int>(PlayerStandTempTable.size()) < racers) PlayerStandTempTable.resize(racers);
    for (int n = 1; n <= racers; ++n) {
        PlayerStandTempTable[n - 1] = PlayerStandTemp(
            PlayerPrefs::GetInt(RacerKey(n)), Get(RacerNames, n - 1), Get(RacerFlags, n - 1));
    }
    // Equal points have no further order.
    std::sort(PlayerStandTempTable.begin(), PlayerStandTempTable.begin() + racers,
              [](const PlayerStandTemp& a, const PlayerStandTemp& b) { return a.point > b.point; });
    for (int i = 0; i < racers; ++i) {
        PlayerStandings* row = At(PlayerStandingsTable, i);
        if (!row) break;
        const PlayerStandTemp& e = PlayerStandTempTable[i];
        if (Text* t = row->point_text.get()) t->text = std::to_string(e.point);
        if (Text* t = row->name_text.get()) t->text = e.name;
        if (Image* img = row->flag.get()) img->sprite = e.flag;
    }

    if (static_cast<int>(TeamStandTempTable.size()) < teams) TeamStandTempTable.resize(teams);
    for (int k = 1; k <= teams; ++k) {
        TeamStandTempTable[k - 1] = TeamStandTemp(PlayerPrefs::GetInt(TeamKey(k)),
                                                  Get(TeamNames, k - 1), Get(SponsorLogos, k - 1));
    }
    std::sort(TeamStandTempTable.begin(), TeamStandTempTable.begin() + teams,
              [](const TeamStandTemp& a, const TeamStandTemp& b) { return a.point > b.point; });
    for (int i = 0; i < teams; ++i) {
        TeamStandings* row = At(TeamStandingsTable, i);
        if (!row) break;
        const TeamStandTemp& e = TeamStandTempTable[i];
        if (Text* t = row->point_text.get()) t->text = std::to_string(e.point);
        if (Text* t = row->name_text.get()) t->text = e.name;
        if (Image* img = row->logo.get()) img->sprite = e.logo;
    }
}

void StandingsMenu::DeleteAllOpponentPoints() {
    for (int n = 1; n <= RacerNumber; ++n) PlayerPrefs::SetInt(RacerKey(n), 0);
}

}  // namespace paddock

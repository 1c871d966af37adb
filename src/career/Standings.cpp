#include "career/Standings.h"

#include <algorithm>
#include <unordered_map>

#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "race/Statistics.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(Standings)

void Standings::Reflect(TypeBuilder<Standings>& t) {
    t.Field("RewardPoints", &Standings::RewardPoints)
        .Field("RacerNames", &Standings::RacerNames)
        .Field("RacerRanks", &Standings::RacerRanks)
        .Field("RacerFlags", &Standings::RacerFlags)
        .Field("PlayerFlags", &Standings::PlayerFlags)
        .Field("TeamNames", &Standings::TeamNames)
        .Field("SponsorLogos", &Standings::SponsorLogos)
        .Field("PlayerSponsorLogos", &Standings::PlayerSponsorLogos)
        .Field("PlayerStandingsTable", &Standings::PlayerStandingsTable)
        .Field("PlayerStandTempTable", &Standings::PlayerStandTempTable)
        .Field("TeamStandingsTable", &Standings::TeamStandingsTable)
        .Field("TeamStandTempTable", &Standings::TeamStandTempTable);
}

namespace {

// Lists are authored at full length; a short one is skipped entry by entry, never overrun.
template <class T>
T* At(std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[i] : nullptr;
}
template <class T>
T Get(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : T{};
}
// out = Get(v, i), without a temporary.
template <class T>
void Assign(T& out, const std::vector<T>& v, int i) {
    if (i >= 0 && i < static_cast<int>(v.size())) {
        out = v[i];
    } else {
        out = T{};
    }
}

// The race library is built on this one: the statistics are found by their registered type
// name, so no race symbol is needed here.
const Statistics* StatisticsTagged(const std::string& tag) {
    GameObject* car = GameObject::FindWithTag(tag);
    if (!car) return nullptr;
    for (const auto& c : car->components()) {
        if (c->destroyPending() || c->typeName() != "Statistics") continue;
        return static_cast<const Statistics*>(c.get());
    }
    return nullptr;
}

}  // namespace

bool Standings::RankOfTagged(size_t slot, const std::string& tag, int& rank) {
    // Which car carries a tag, and its statistics, stand while the scene's lookups do.
    const Scene* scene = Scene::active();
    const uint64_t stamp = scene ? scene->LookupStamp() : 0;
    if (rankSources_.size() <= slot) rankSources_.resize(slot + 1);
    RankSource& source = rankSources_[slot];
    if (!scene || !source.known || source.scene != scene || source.stamp != stamp ||
        source.tag != tag) {
        source = {true, scene, stamp, tag, StatisticsTagged(tag)};
    }
    if (!source.stats) return false;
    rank = source.stats->rank;
    return true;
}

namespace {
// The keys are read every frame and most are too long to be built without allocating; each
// is made once. Nodes of an unordered_map keep their address, so the references stay good.
const std::string& KeyOf(int n, const char* prefix, std::unordered_map<int, std::string>& made) {
    auto [it, fresh] = made.try_emplace(n);
    if (fresh) it->second = prefix + std::to_string(n) + "points";
    return it->second;
}
}  // namespace

const std::string& Standings::RacerKey(int n) {
    static std::unordered_map<int, std::string> made;
    return KeyOf(n, "opponent", made);
}

const std::string& Standings::TeamKey(int k) {
    static std::unordered_map<int, std::string> made;
    return KeyOf(k, "team", made);
}

const std::string& Standings::OpponentTag(int n) {
    static std::unordered_map<int, std::string> made;
    auto [it, fresh] = made.try_emplace(n);
    if (fresh) it->second = "opponent" + std::to_string(n);
    return it->second;
}

void Standings::ShowDrivers(int racers, const std::vector<std::string>& names,
                            const std::vector<Picture>& flags, std::vector<PlayerStandTemp>& temp,
                            std::vector<PlayerStandings>& rows) {
    if (static_cast<int>(temp.size()) < racers) temp.resize(racers);
    for (int n = 1; n <= racers; ++n) {
        // Filled in place: the rows keep their strings' storage from frame to frame.
        PlayerStandTemp& e = temp[n - 1];
        e.point = PlayerPrefs::GetInt(RacerKey(n));
        Assign(e.name, names, n - 1);
        Assign(e.flag, flags, n - 1);
    }
    // Equal points have no further order.
    std::sort(temp.begin(), temp.begin() + racers,
              [](const PlayerStandTemp& a, const PlayerStandTemp& b) { return a.point > b.point; });
    for (int i = 0; i < racers; ++i) {
        PlayerStandings* row = At(rows, i);
        if (!row) break;
        const PlayerStandTemp& e = temp[i];
        if (Text* t = row->point_text.get()) t->text = std::to_string(e.point);
        if (Text* t = row->name_text.get()) t->text = e.name;
        if (Image* img = row->flag.get()) img->sprite = e.flag;
    }
}

void Standings::ShowTeams(int teams, const std::vector<std::string>& names,
                          const std::vector<Picture>& logos, std::vector<TeamStandTemp>& temp,
                          std::vector<TeamStandings>& rows) {
    if (static_cast<int>(temp.size()) < teams) temp.resize(teams);
    for (int k = 1; k <= teams; ++k) {
        TeamStandTemp& e = temp[k - 1];
        e.point = PlayerPrefs::GetInt(TeamKey(k));
        Assign(e.name, names, k - 1);
        Assign(e.logo, logos, k - 1);
    }
    std::sort(temp.begin(), temp.begin() + teams,
              [](const TeamStandTemp& a, const TeamStandTemp& b) { return a.point > b.point; });
    for (int i = 0; i < teams; ++i) {
        TeamStandings* row = At(rows, i);
        if (!row) break;
        const TeamStandTemp& e = temp[i];
        if (Text* t = row->point_text.get()) t->text = std::to_string(e.point);
        if (Text* t = row->name_text.get()) t->text = e.name;
        if (Image* img = row->logo.get()) img->sprite = e.logo;
    }
}

void Standings::Awake() {
    instance = this;
}

void Standings::Update() {
    const int racers = static_cast<int>(RewardPoints.size());
    const int teams = racers / 2;
    const int player = racers - 1;  // the player is the last racer, the player's team the last team
    const int playerTeam = teams - 1;

    PlayerName = PlayerPrefs::GetString("PlayerName");
    if (std::string* n = At(RacerNames, player)) *n = PlayerName;
    static const std::string kPlayerTag = "Player";
    if (int* r = At(RacerRanks, player)) RankOfTagged(0, kPlayerTag, *r);
    TeamName = PlayerPrefs::GetString("TeamName");
    if (std::string* n = At(TeamNames, playerTeam)) *n = TeamName;
    const int nation = PlayerPrefs::GetInt("Nation");
    if (Picture* f = At(RacerFlags, player); f && At(PlayerFlags, nation)) *f = PlayerFlags[nation];
    for (int k = 1; k <= 4; ++k) {
        static const std::string kChosen[] = {"SPONSOR1CHOOSEN", "SPONSOR2CHOOSEN",
                                              "SPONSOR3CHOOSEN", "SPONSOR4CHOOSEN"};
        if (PlayerPrefs::GetInt(kChosen[k - 1]) != 1) continue;
        if (Picture* logo = At(SponsorLogos, playerTeam)) *logo = Get(PlayerSponsorLogos, k - 1);
    }

    ShowDrivers(racers, RacerNames, RacerFlags, PlayerStandTempTable, PlayerStandingsTable);

    for (int n = 1; n < racers; ++n) {
        if (int* r = At(RacerRanks, n - 1)) RankOfTagged(n, OpponentTag(n), *r);
    }

    ShowTeams(teams, TeamNames, SponsorLogos, TeamStandTempTable, TeamStandingsTable);
}

void Standings::UpdatePlayerStandings() {
    const int racers = static_cast<int>(RewardPoints.size());
    for (int n = 1; n <= racers; ++n) {
        for (int p = 1; p <= racers; ++p) {
            if (Get(RacerRanks, n - 1) == p) AddPlayerPoints(n, RewardPoints[p - 1]);
        }
    }
}

void Standings::AddPlayerPoints(int opponentnumber, int point) {
    const std::string key = RacerKey(opponentnumber);
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + point);
}

void Standings::UpdateTeamStandings() {
    const int teams = static_cast<int>(RewardPoints.size()) / 2;
    for (int k = 1; k <= teams; ++k) {
        PlayerPrefs::SetInt(TeamKey(k), PlayerPrefs::GetInt(RacerKey(2 * k - 1)) +
                                            PlayerPrefs::GetInt(RacerKey(2 * k)));
    }
}

void Standings::DeleteAllOpponentPoints() {
    const int racers = static_cast<int>(RewardPoints.size());
    for (int n = 1; n <= racers; ++n) PlayerPrefs::SetInt(RacerKey(n), 0);
}

}  // namespace paddock

#include "career/Standings.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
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
// to = from, left undone when `to` holds that already: the tables write the same names and
// pictures frame after frame. A picture is the same when it shares both object and owner.
void Keep(std::string& to, const std::string& from) {
    if (to != from) to = from;
}
void Keep(Standings::Picture& to, const Standings::Picture& from) {
    if (to.get() != from.get() || to.owner_before(from) || from.owner_before(to)) to = from;
}
// out = Get(v, i), without a temporary.
template <class T>
void Assign(T& out, const std::vector<T>& v, int i) {
    if (i >= 0 && i < static_cast<int>(v.size())) {
        Keep(out, v[i]);
    } else {
        out = T{};
    }
}

// The race library is built on this one: the statistics are found by their registered type
// name, so no race symbol is needed here.
const Statistics* StatisticsOn(const GameObject* car) {
    if (!car) return nullptr;
    for (const auto& c : car->components()) {
        if (c->destroyPending() || c->typeName() != "Statistics") continue;
        return static_cast<const Statistics*>(c.get());
    }
    return nullptr;
}

// The slot whose tag `tag` is, among `slots`: 0 for "Player", N for "opponent" + N (as
// std::to_string writes N), -1 for any other tag.
int SlotOfTag(const std::string& tag, int slots) {
    if (tag == "Player") return slots > 0 ? 0 : -1;
    constexpr std::string_view kOpponent = "opponent";
    const std::string_view t(tag);
    if (t.size() <= kOpponent.size() || t.size() > kOpponent.size() + 9 ||
        t.substr(0, kOpponent.size()) != kOpponent || t[kOpponent.size()] == '0') {
        return -1;
    }
    int n = 0;
    for (char c : t.substr(kOpponent.size())) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n < slots ? n : -1;
}

}  // namespace

void Standings::ListCarriers(const Scene* scene, int slots) {
    const uint64_t stamp = scene->TreeStamp();
    if (carriersKnown_ && carriersScene_ == scene && carriersStamp_ == stamp &&
        static_cast<int>(slotCars_.size()) == slots) {
        return;
    }
    slotCars_.resize(slots);
    for (SlotCars& s : slotCars_) s = SlotCars{};
    for (GameObject* go : scene->AllObjectsInHierarchyOrder()) {
        const int slot = SlotOfTag(go->tag, slots);
        if (slot >= 0) slotCars_[slot].carriers.push_back(go);
    }
    carriersScene_ = scene;
    carriersStamp_ = stamp;
    carriersKnown_ = true;
}

bool Standings::RankOfSlot(int slot, int slots, int& rank) {
    // Which objects carry a tag, and a car's statistics, stand while the scene's tree does;
    // which carrier is active is asked every frame.
    const Scene* scene = Scene::active();
    if (!scene) return false;
    ListCarriers(scene, slots);
    SlotCars& s = slotCars_[slot];
    const GameObject* car = nullptr;
    for (const GameObject* go : s.carriers) {
        if (go->activeInHierarchy()) {
            car = go;
            break;
        }
    }
    if (!s.found || s.car != car) {
        s.car = car;
        s.stats = StatisticsOn(car);
        s.found = true;
    }
    if (!s.stats) return false;
    rank = s.stats->rank;
    return true;
}

namespace {
// The keys are read every frame and most are too long to be built without allocating; each
// is made once. Nodes of an unordered_map keep their address, so the references stay good.
const std::string& KeyOf(int n, const ComposedProfileKey& key,
                         std::unordered_map<int, std::string>& made) {
    auto [it, fresh] = made.try_emplace(n);
    if (fresh) it->second = key(n);
    return it->second;
}
}  // namespace

const std::string& Standings::RacerKey(int n) {
    static std::unordered_map<int, std::string> made;
    return KeyOf(n, ProfileKeys::RacerPoints, made);
}

const std::string& Standings::TeamKey(int k) {
    static std::unordered_map<int, std::string> made;
    return KeyOf(k, ProfileKeys::TeamPoints, made);
}

void Standings::TableOrder::Follow(const std::vector<int>& now) {
    if (now == points && rows.size() == now.size()) return;
    points = now;
    const int n = static_cast<int>(now.size());
    struct Keyed {
        int point;
        int entry;
    };
    std::vector<Keyed> keyed(n);
    for (int j = 0; j < n; ++j) keyed[j] = {now[j], j};
    // Equal points have no further order. std::sort moves the entries by their points alone,
    // so the entries land as they would if the table's own records were sorted.
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& a, const Keyed& b) { return a.point > b.point; });
    rows.resize(n);
    printed.resize(n);
    for (int i = 0; i < n; ++i) {
        rows[i] = keyed[i].entry;
        printed[i] = std::to_string(now[i]);
    }
}

namespace {

// The records in sorted order, and as many rows as there are written from them. Temp and
// Row are a table's record and row types; the picture is a flag or a logo.
template <class Temp, class Row>
void FillTable(const std::vector<int>& points, const std::vector<std::string>& names,
               const std::vector<Standings::Picture>& pictures, std::vector<Temp>& temp,
               std::vector<Row>& rows, Standings::TableOrder& order,
               Standings::Picture Temp::*tempPicture, Ref<Image> Row::*rowPicture) {
    order.Follow(points);
    const int count = static_cast<int>(points.size());
    if (static_cast<int>(temp.size()) < count) temp.resize(count);
    for (int i = 0; i < count; ++i) {
        // Filled in place: the records keep their strings' storage from frame to frame.
        const int j = order.rows[i];
        Temp& e = temp[i];
        e.point = points[j];
        Assign(e.name, names, j);
        Assign(e.*tempPicture, pictures, j);
        Row* row = At(rows, i);
        if (!row) continue;
        if (Text* t = row->point_text.get()) Keep(t->text, order.printed[j]);
        if (Text* t = row->name_text.get()) Keep(t->text, e.name);
        if (Image* img = (row->*rowPicture).get()) Keep(img->sprite, e.*tempPicture);
    }
}

std::vector<int> StoredPoints(int count, const std::string& (*key)(int)) {
    std::vector<int> points(std::max(count, 0));
    for (int n = 1; n <= count; ++n) points[n - 1] = PlayerPrefs::GetInt(key(n));
    return points;
}

}  // namespace

void Standings::ShowDrivers(int racers, const std::vector<std::string>& names,
                            const std::vector<Picture>& flags, std::vector<PlayerStandTemp>& temp,
                            std::vector<PlayerStandings>& rows) {
    TableOrder order;
    ShowDrivers(StoredPoints(racers, &RacerKey), names, flags, temp, rows, order);
}

void Standings::ShowDrivers(const std::vector<int>& points, const std::vector<std::string>& names,
                            const std::vector<Picture>& flags, std::vector<PlayerStandTemp>& temp,
                            std::vector<PlayerStandings>& rows, TableOrder& order) {
    FillTable(points, names, flags, temp, rows, order, &PlayerStandTemp::flag,
              &PlayerStandings::flag);
}

void Standings::ShowTeams(int teams, const std::vector<std::string>& names,
                          const std::vector<Picture>& logos, std::vector<TeamStandTemp>& temp,
                          std::vector<TeamStandings>& rows) {
    TableOrder order;
    ShowTeams(StoredPoints(teams, &TeamKey), names, logos, temp, rows, order);
}

void Standings::ShowTeams(const std::vector<int>& points, const std::vector<std::string>& names,
                          const std::vector<Picture>& logos, std::vector<TeamStandTemp>& temp,
                          std::vector<TeamStandings>& rows, TableOrder& order) {
    FillTable(points, names, logos, temp, rows, order, &TeamStandTemp::logo, &TeamStandings::logo);
}

const Standings::Profile& Standings::ReadProfile(int racers, int teams) {
    return profile_.For(std::tuple(PlayerPrefs::Changes(), racers, teams), [&] {
        static const std::string kChosen[] = {
            ProfileKeys::SponsorChosen(1), ProfileKeys::SponsorChosen(2),
            ProfileKeys::SponsorChosen(3), ProfileKeys::SponsorChosen(4)};
        Profile p;
        p.playerName = PlayerPrefs::GetString(ProfileKeys::PlayerName);
        p.teamName = PlayerPrefs::GetString(ProfileKeys::TeamName);
        p.nation = PlayerPrefs::GetInt(ProfileKeys::Nation);
        for (int k = 0; k < 4; ++k) p.sponsorChosen[k] = PlayerPrefs::GetInt(kChosen[k]) == 1;
        p.racerPoints = StoredPoints(racers, &RacerKey);
        p.teamPoints = StoredPoints(teams, &TeamKey);
        return p;
    });
}

void Standings::Awake() {
    instance = this;
}

void Standings::Update() {
    const int racers = static_cast<int>(RewardPoints.size());
    const int teams = racers / 2;
    const int player = racers - 1;  // the player is the last racer, the player's team the last team
    const int playerTeam = teams - 1;

    const Profile& profile = ReadProfile(racers, teams);
    if (std::string* n = At(RacerNames, player)) Keep(*n, profile.playerName);
    if (int* r = At(RacerRanks, player)) RankOfSlot(0, racers, *r);
    if (std::string* n = At(TeamNames, playerTeam)) Keep(*n, profile.teamName);
    const int nation = profile.nation;
    if (Picture* f = At(RacerFlags, player); f && At(PlayerFlags, nation))
        Keep(*f, PlayerFlags[nation]);
    for (int k = 1; k <= 4; ++k) {
        if (!profile.sponsorChosen[k - 1]) continue;
        if (Picture* logo = At(SponsorLogos, playerTeam)) *logo = Get(PlayerSponsorLogos, k - 1);
    }

    ShowDrivers(profile.racerPoints, RacerNames, RacerFlags, PlayerStandTempTable,
                PlayerStandingsTable, driverOrder_);

    for (int n = 1; n < racers; ++n) {
        if (int* r = At(RacerRanks, n - 1)) RankOfSlot(n, racers, *r);
    }

    ShowTeams(profile.teamPoints, TeamNames, SponsorLogos, TeamStandTempTable, TeamStandingsTable,
              teamOrder_);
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

#pragma once
// The championship in a track scene: the racers' names (which also name the race's computer
// cars, "opponent" + N being entry N - 1), their race positions, the award of a race's points,
// the team totals, and the driver and team tables of the post-race panels.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Component.h"
#include "platform/Kept.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace paddock {

class GameObject;
class Scene;
class Statistics;

class Standings : public Component {
  public:
    using Picture = std::shared_ptr<Texture2D>;

    /// One row of the driver table.
    struct PlayerStandings {
        Ref<Text> point_text;
        Ref<Text> name_text;
        Ref<Image> flag;
        static void Reflect(TypeBuilder<PlayerStandings>& t) {
            t.Field("point_text", &PlayerStandings::point_text)
                .Field("name_text", &PlayerStandings::name_text)
                .Field("flag", &PlayerStandings::flag);
        }
    };
    /// One driver entry to be sorted.
    struct PlayerStandTemp {
        int point = 0;
        std::string name;
        Picture flag;
        PlayerStandTemp() = default;
        PlayerStandTemp(int p, std::string n, Picture f)
            : point(p), name(std::move(n)), flag(std::move(f)) {}
        static void Reflect(TypeBuilder<PlayerStandTemp>& t) {
            t.Field("point", &PlayerStandTemp::point)
                .Field("name", &PlayerStandTemp::name)
                .Field("flag", &PlayerStandTemp::flag);
        }
    };
    /// One row of the team table.
    struct TeamStandings {
        Ref<Text> point_text;
        Ref<Text> name_text;
        Ref<Image> logo;
        static void Reflect(TypeBuilder<TeamStandings>& t) {
            t.Field("point_text", &TeamStandings::point_text)
                .Field("name_text", &TeamStandings::name_text)
                .Field("logo", &TeamStandings::logo);
        }
    };
    /// One team entry to be sorted.
    struct TeamStandTemp {
        int point = 0;
        std::string name;
        Picture logo;
        TeamStandTemp() = default;
        TeamStandTemp(int p, std::string n, Picture l)
            : point(p), name(std::move(n)), logo(std::move(l)) {}
        static void Reflect(TypeBuilder<TeamStandTemp>& t) {
            t.Field("point", &TeamStandTemp::point)
                .Field("name", &TeamStandTemp::name)
                .Field("logo", &TeamStandTemp::logo);
        }
    };

    /// The scene's standings; empty once its object is gone.
    static inline Ref<Standings> instance;

    static void Reflect(TypeBuilder<Standings>& t);

    /// Points by finishing position, entry 0 for the winner; its length is the racer count (18).
    std::vector<int> RewardPoints;
    /// Names of racers 1 to 18 (entry N - 1 for racer N; entry 17 is the player).
    std::vector<std::string> RacerNames;
    /// Race position of racer N at entry N - 1, refreshed every frame.
    std::vector<int> RacerRanks;
    std::vector<Picture> RacerFlags;
    std::vector<Picture> PlayerFlags;    ///< one per nation option of the profile
    std::vector<std::string> TeamNames;  ///< entry 8 is the player's team
    std::vector<Picture> SponsorLogos;
    std::vector<Picture> PlayerSponsorLogos;  ///< sponsors 1 to 4
    std::vector<PlayerStandings> PlayerStandingsTable;
    std::vector<PlayerStandTemp> PlayerStandTempTable;
    std::vector<TeamStandings> TeamStandingsTable;
    std::vector<TeamStandTemp> TeamStandTempTable;

    void Awake() override;
    void Update() override;

    /// Awards the race just finished: every racer gets the points of its last known position.
    void UpdatePlayerStandings();
    void AddPlayerPoints(int opponentnumber, int point);
    /// Stores every team's total as the sum of its two racers.
    void UpdateTeamStandings();

    // Shared with the menu's standings, which show the same tables from the same keys.
    static const std::string& RacerKey(int n);  ///< "opponent" + N + "points"
    static const std::string& TeamKey(int k);   ///< "team" + K + "points"

    /// The order of a table's rows, kept with the points it was sorted from: while they stay
    /// the same the table needs no sorting, and their texts are kept printed.
    struct TableOrder {
        std::vector<int> points;           ///< entry j's points when last sorted
        std::vector<int> rows;             ///< the entry shown in row i
        std::vector<std::string> printed;  ///< points[j] as the table prints it
        /// Sorts again when `now` is not the points last sorted.
        void Follow(const std::vector<int>& now);
    };

    /// The stored points of racers 1..`racers` with their names and flags, sorted into the rows.
    static void ShowDrivers(int racers, const std::vector<std::string>& names,
                            const std::vector<Picture>& flags, std::vector<PlayerStandTemp>& temp,
                            std::vector<PlayerStandings>& rows);
    /// The same from points already read (entry N - 1 for racer N), in the order `order` keeps.
    static void ShowDrivers(const std::vector<int>& points, const std::vector<std::string>& names,
                            const std::vector<Picture>& flags, std::vector<PlayerStandTemp>& temp,
                            std::vector<PlayerStandings>& rows, TableOrder& order);
    /// The stored points of teams 1..`teams` with their names and logos, sorted into the rows.
    static void ShowTeams(int teams, const std::vector<std::string>& names,
                          const std::vector<Picture>& logos, std::vector<TeamStandTemp>& temp,
                          std::vector<TeamStandings>& rows);
    /// The same from points already read (entry K - 1 for team K), in the order `order` keeps.
    static void ShowTeams(const std::vector<int>& points, const std::vector<std::string>& names,
                          const std::vector<Picture>& logos, std::vector<TeamStandTemp>& temp,
                          std::vector<TeamStandings>& rows, TableOrder& order);
    /// Season reset: every racer's points 0 (team totals follow at the next recomputation).
    void DeleteAllOpponentPoints();

  private:
    /// The rank of the active car carrying slot `slot`'s tag ("Player" for slot 0, "opponent"
    /// + N for slot N), as a search by tag would find it; false, `rank` untouched, without one.
    bool RankOfSlot(int slot, int slots, int& rank);
    /// Lists the cars carrying each of `slots` slots' tags, active or not, in hierarchy order:
    /// again only when the scene's tree changes, with one walk of the scene for all of them.
    void ListCarriers(const Scene* scene, int slots);

    struct SlotCars {
        std::vector<GameObject*> carriers;
        bool found = false;  // `car` and `stats` are known for the current list
        const GameObject* car = nullptr;
        const Statistics* stats = nullptr;
    };
    std::vector<SlotCars> slotCars_;
    const Scene* carriersScene_ = nullptr;
    uint64_t carriersStamp_ = 0;
    bool carriersKnown_ = false;

    // What the tables show from the profile, read again only when the preferences change.
    struct Profile {
        std::string playerName;
        std::string teamName;
        int nation = 0;
        bool sponsorChosen[4] = {};
        std::vector<int> racerPoints;  ///< racer N at entry N - 1
        std::vector<int> teamPoints;   ///< team K at entry K - 1
    };
    const Profile& ReadProfile(int racers, int teams);
    Kept<std::tuple<uint64_t, int, int>, Profile> profile_;  // for changes, racers and teams
    TableOrder driverOrder_;
    TableOrder teamOrder_;
};

}  // namespace paddock

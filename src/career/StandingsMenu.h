#pragma once
// The championship tables of the menu's standings screens. Team totals are recomputed and stored
// every frame before the tables are built; the game reset clears every racer's points here.
#include <memory>
#include <string>
#include <vector>

#include "career/Standings.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace paddock {

class StandingsMenu : public Component {
  public:
    using Picture = std::shared_ptr<Texture2D>;

    // The same rows and entries as the race's standings.
    using PlayerStandings = Standings::PlayerStandings;
    using PlayerStandTemp = Standings::PlayerStandTemp;
    using TeamStandings = Standings::TeamStandings;
    using TeamStandTemp = Standings::TeamStandTemp;

    /// The menu's standings; empty once its object is gone.
    static inline Ref<StandingsMenu> instance;

    static void Reflect(TypeBuilder<StandingsMenu>& t);

    int RacerNumber = 18;                 ///< championship racers shown; teams are half of it
    std::vector<std::string> RacerNames;  ///< entry 17 is the player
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

    /// Game reset: the points of racers 1 to RacerNumber become 0.
    void DeleteAllOpponentPoints();

  private:
    std::string PlayerName;
    std::string TeamName;
};

}  // namespace paddock

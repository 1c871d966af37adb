#pragma once
// A floating 3D label over one racer: its rank, name and distance to the player, shown only
// for racers in front of the player and within the display distance.
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentLookup.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"

namespace paddock {

class Renderer;
class Statistics;
class TextMesh;

class RacerName : public Component {
  public:
    enum class DisplayFormat {
        Rank = 0,
        RankAndName = 1,
        NameAndDistance = 2,
        RankNameDistance = 3
    };

    DisplayFormat displayFormat = DisplayFormat::Rank;
    Ref<GameObject> target;                  ///< the racer followed; set by the race manager
    Vector3 positionOffset{0, 1.75f, 0.5f};  ///< subtracted from the racer's position
    float distanceToDisplay = 30;            ///< (m) to the player car
    bool onlyShowRankAhead = false;          ///< only the racer directly ahead of the player

    static void Reflect(TypeBuilder<RacerName>& t) {
        t.Field("displayFormat", &RacerName::displayFormat)
            .Field("target", &RacerName::target)
            .Field("positionOffset", &RacerName::positionOffset)
            .Field("distanceToDisplay", &RacerName::distanceToDisplay)
            .Field("onlyShowRankAhead", &RacerName::onlyShowRankAhead);
    }

    void Start() override;
    void Update() override;

    bool playerAhead() const { return isPlayerAhead; }

  private:
    bool isPlayerAhead = false;  ///< the racer is behind the player car
    Ref<GameObject> player;
    // Asked every frame.
    ComponentLookup<Statistics> racerStats_, playerStats_;
    ComponentLookup<TextMesh> label_;
    std::vector<ComponentLookup<Renderer>> childRenderers_;  ///< by child index
};

}  // namespace paddock

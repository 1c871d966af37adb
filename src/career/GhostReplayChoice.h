#pragma once
// The track list's ghost for a time trial: the track's saved best lap, or the best lap of one of
// the replays saved in the player's replays folder on that track ("GHOST: <replay>"). Shown
// only while the race type is a time trial; the RACE button takes the choice before it loads
// the track.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace paddock {

class MenuScript;
class Menu_RaceTypeSelection;

class GhostReplayChoice : public Component {
  public:
    static void Reflect(TypeBuilder<GhostReplayChoice>& t);

    Ref<MenuScript> menu;
    Ref<Menu_RaceTypeSelection> selection;
    Ref<GameObject> row;  ///< the selector, shown for a time trial
    Ref<Text> valueText;

    void Update() override;

    // Bound to the selector's buttons and, before the menu's LoadTrack, to RACE.
    void NextGhost();
    void PrevGhost();
    void UseChoice();

    /// A replay of the chosen track offered.
    struct Replay {
        std::string file, name;
    };
    /// 0: the track's saved ghost; from 1 the offered replays of the track.
    int choice() const { return choice_; }
    const std::vector<Replay>& offers() const { return offers_; }

  private:
    bool TimeTrial() const;
    std::string Track() const;
    /// The replays of the chosen track, looked up again when the track changes.
    void Refresh();

    std::vector<Replay> offers_;
    std::string offersTrack_;
    bool looked_ = false;
    int choice_ = 0;
};

}  // namespace paddock

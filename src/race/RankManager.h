#pragma once
// Orders the racers by completion (or speed-trap score) every frame and writes their race
// positions twice a second. Racers that have finished keep the places they finished in and
// knocked-out racers go below everyone still racing, so every racer has one slot and one
// position.
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentLookup.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"

namespace paddock {

class ProgressTracker;
class Statistics;

class RankManager : public Component {
  public:
    /// One slot of the standings; also the comparer of the sort.
    struct Ranker {
        Ref<GameObject> racer;
        float raceCompletion = 0;  ///< completion minus rank / 1000 (the tie-break)
        float speedRecord = 0;     ///< (mph) speed-trap score
        static int Compare(const Ranker& x, const Ranker& y);
    };

    static inline Ref<RankManager> instance;

    RankManager();

    std::vector<Ranker> racerRanks;                ///< leader first, one entry per racer
    std::vector<Ref<ProgressTracker>> racerStats;  ///< racers still in the race
    int totalRacers = 0;                           ///< knocked-out racers included
    int currentRacers = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void RefreshRacerCount();
    void SetCarRank();
    /// Records that `racer` has crossed the line for the last time and answers the place it
    /// keeps from now on.
    int RacerFinished(GameObject* racer);

  private:
    Routine RankSchedule();
    /// Fills the standings: finishers in the order they finished (in a speed-trap race the
    /// score decides for them too), then the racers still racing by completion or score, then
    /// the knocked-out racers, the last one out first.
    void Order();
    bool HasFinished(const GameObject* racer) const;

    // The statistics beside each tracker, asked every frame; kept by the tracker's object.
    std::vector<ComponentLookup<Statistics>> statsOf_;
    std::vector<Ranker> finishers_;   ///< in the order they finished
    std::vector<Ranker> knockedOut_;  ///< in the order they went out, as they stood then
    std::vector<Ranker> racing_;      ///< this frame's racers still racing, reused
    bool ranksWritten_ = false;       ///< the schedule has written positions once
};

}  // namespace paddock

#pragma once
// Orders the racers by completion (or speed-trap score) every frame and writes their race
// positions twice a second.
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

    std::vector<Ranker> racerRanks;                ///< leader first
    std::vector<Ref<ProgressTracker>> racerStats;  ///< racers still in the race
    int totalRacers = 0;                           ///< knocked-out racers included
    int currentRacers = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void RefreshRacerCount();
    void SetCarRank();

  private:
    Routine RankSchedule();
    // The statistics beside each tracker, asked every frame; kept by the tracker's object.
    std::vector<ComponentLookup<Statistics>> statsOf_;
};

}  // namespace paddock

/*
 * Keeps the standings in racerRanks: Update scores the live racers and sorts them leader first,
 * and a coroutine copies the order into each car's Statistics every half second. RefreshRacerCount
 * decides who is live, so nobody is ranked until it has run. The written rank feeds back into the
 * next scores as a tie-break, and Statistics::NewLap reads the order to find the last car.
 */
#include "race/RankManager.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(RankManager)

// At most 100 racers can be ranked: the list is allocated once and never grows.
RankManager::RankManager() : racerRanks(100) {}

void RankManager::Awake() {
    instance = this;
}

void RankManager::Start() {
    StartCoroutine(RankSchedule());
}

Routine RankManager::RankSchedule() {
    co_await WaitSeconds{1};
    while (true) {
        SetCarRank();
        co_await WaitSeconds{0.5f};
    }
}

namespace {

bool SpeedTrapRace() {
    const RaceManager* race = RaceManager::instance.get();
    return race && race->_raceType == RaceManager::RaceType::SpeedTrap;
}

// What Ranker::Compare answers, with the race type looked up by the caller.
int CompareRankers(const RankManager::Ranker& x, const RankManager::Ranker& y, bool speedTrap) {
    const float a = speedTrap ? x.speedRecord : x.raceCompletion;
    const float b = speedTrap ? y.speedRecord : y.raceCompletion;
    // A value that is not a number is smaller than every number.
    const bool aNaN = std::isnan(a), bNaN = std::isnan(b);
    // Two NaN scores count as equal, which keeps the strict weak ordering that std::sort requires.
    // After the reversal in Update they end up at the back.
    if (aNaN || bNaN) return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;
}

}  // namespace

int RankManager::Ranker::Compare(const Ranker& x, const Ranker& y) {
    return CompareRankers(x, y, SpeedTrapRace());
}

void RankManager::RefreshRacerCount() {
    Scene* scene = Scene::active();
    if (!scene) return;
    std::vector<Statistics*> racers = scene->FindObjectsOfType<Statistics>();
    totalRacers = static_cast<int>(racers.size());
    for (Statistics* stats : racers) {
        ProgressTracker* tracker = stats->GetComponent<ProgressTracker>();
        if (!tracker) continue;
        auto it =
            std::find_if(racerStats.begin(), racerStats.end(),
                         [tracker](const Ref<ProgressTracker>& r) { return r.get() == tracker; });
        // A knocked-out car leaves racerStats but still counts in totalRacers, so currentRacers
        // can be the smaller number.
        if (stats->knockedOut) {
            if (it != racerStats.end()) racerStats.erase(it);
        } else if (it == racerStats.end()) {
            racerStats.emplace_back(tracker);
        }
    }
    // Cuts off the unused slots, whose score of 0 would otherwise sort ahead of a car at
    // completion 0 and rank 1, which scores -0.001.
    if (static_cast<int>(racerRanks.size()) > totalRacers) racerRanks.resize(totalRacers);
    currentRacers = static_cast<int>(racerStats.size());
}

void RankManager::Update() {
    if (statsOf_.size() < racerStats.size()) statsOf_.resize(racerStats.size());
    for (int k = 0; k < currentRacers && k < static_cast<int>(racerRanks.size()) &&
                    k < static_cast<int>(racerStats.size());
         ++k) {
        ProgressTracker* t = racerStats[k].get();
        if (!t) continue;
        Ranker& r = racerRanks[k];
        Statistics* stats = statsOf_[k].Of(t->gameObject());
        r.racer = t->gameObject();
        // Two cars level at 0.5 with ranks 1 and 2 score 0.499 and 0.498, so they keep their order
        // instead of swapping from frame to frame.
        r.raceCompletion = t->raceCompletion - (stats ? stats->rank : 0) / 1000.0f;
        r.speedRecord = stats ? stats->speedRecord : 0;
    }
    // The race type cannot change during the sort: it is looked up once, not per comparison.
    const bool speedTrap = SpeedTrapRace();
    std::sort(racerRanks.begin(), racerRanks.end(), [speedTrap](const Ranker& x, const Ranker& y) {
        return CompareRankers(x, y, speedTrap) < 0;
    });
    // The sort is ascending: 3.4, 1.2, 2.1 becomes 1.2, 2.1, 3.4, and the reversal puts the leader
    // in slot 0.
    std::reverse(racerRanks.begin(), racerRanks.end());
}

void RankManager::SetCarRank() {
    for (int k = 0; k < currentRacers && k < static_cast<int>(racerRanks.size()); ++k) {
        GameObject* racer = racerRanks[k].racer.get();
        if (!racer) continue;
        if (Statistics* stats = racer->GetComponent<Statistics>()) stats->rank = k + 1;
    }
}

}  // namespace paddock

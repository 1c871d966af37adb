#include "race/RankManager.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"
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

bool RankedBySpeed() {
    const RaceManager* race = RaceManager::instance.get();
    return race && RaceTypeTable::Of(race->_raceType).rankedBySpeed;
}

// What Ranker::Compare answers, with the race type looked up by the caller.
int CompareRankers(const RankManager::Ranker& x, const RankManager::Ranker& y, bool bySpeed) {
    const float a = bySpeed ? x.speedRecord : x.raceCompletion;
    const float b = bySpeed ? y.speedRecord : y.raceCompletion;
    // A value that is not a number is smaller than every number.
    const bool aNaN = std::isnan(a), bNaN = std::isnan(b);
    if (aNaN || bNaN) return aNaN == bNaN ? 0 : (aNaN ? -1 : 1);
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;
}

}  // namespace

int RankManager::Ranker::Compare(const Ranker& x, const Ranker& y) {
    return CompareRankers(x, y, RankedBySpeed());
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
        if (stats->knockedOut) {
            if (it != racerStats.end()) racerStats.erase(it);
            GameObject* car = stats->gameObject();
            const bool listed =
                std::any_of(knockedOut_.begin(), knockedOut_.end(),
                            [car](const Ranker& r) { return r.racer.id() == car->objectId(); });
            // Where it stood when it went out; the list keeps the order they went out in.
            if (!listed) {
                knockedOut_.push_back(
                    {car, tracker->raceCompletion - stats->rank / 1000.0f, stats->speedRecord});
            }
        } else if (it == racerStats.end()) {
            racerStats.emplace_back(tracker);
        }
    }
    if (static_cast<int>(racerRanks.size()) > totalRacers) racerRanks.resize(totalRacers);
    currentRacers = static_cast<int>(racerStats.size());
    // A racer that went out drops below the field at once, not at the next write.
    Order();
    if (ranksWritten_) SetCarRank();
}

bool RankManager::HasFinished(const GameObject* racer) const {
    if (!racer) return false;
    return std::any_of(finishers_.begin(), finishers_.end(),
                       [racer](const Ranker& r) { return r.racer.id() == racer->objectId(); });
}

int RankManager::RacerFinished(GameObject* racer) {
    if (!racer) return 0;
    if (!HasFinished(racer)) finishers_.push_back({racer, 0, 0});
    Order();
    // Everybody's position moves with a finish, so all are written now: the finisher's place
    // goes into the results, the prize money and the points straight away.
    if (ranksWritten_) SetCarRank();
    const int slots = std::min<int>(totalRacers, static_cast<int>(racerRanks.size()));
    for (int k = 0; k < slots; ++k) {
        if (racerRanks[k].racer.id() == racer->objectId()) return k + 1;
    }
    return 0;
}

void RankManager::Update() {
    Order();
}

void RankManager::Order() {
    const bool bySpeed = RankedBySpeed();
    if (statsOf_.size() < racerStats.size()) statsOf_.resize(racerStats.size());
    racing_.clear();
    for (size_t k = 0; k < racerStats.size(); ++k) {
        ProgressTracker* t = racerStats[k].get();
        if (!t) continue;
        GameObject* car = t->gameObject();
        Statistics* stats = statsOf_[k].Of(car);
        const Ranker now{car, t->raceCompletion - (stats ? stats->rank : 0) / 1000.0f,
                         stats ? stats->speedRecord : 0};
        if (!bySpeed) {
            // A finisher keeps its place whatever its completion does as it drives on.
            auto f = std::find_if(finishers_.begin(), finishers_.end(), [car](const Ranker& r) {
                return r.racer.id() == car->objectId();
            });
            if (f != finishers_.end()) {
                f->raceCompletion = now.raceCompletion;
                f->speedRecord = now.speedRecord;
                continue;
            }
        }
        racing_.push_back(now);
    }
    // The race type cannot change during the sort: it is looked up once, not per comparison.
    // Largest first; equal racers keep the order of the list.
    std::stable_sort(racing_.begin(), racing_.end(), [bySpeed](const Ranker& x, const Ranker& y) {
        return CompareRankers(x, y, bySpeed) > 0;
    });

    const size_t slots = std::min<size_t>(std::max(totalRacers, 0), racerRanks.size());
    size_t i = 0;
    auto put = [&](const Ranker& r) {
        if (i < slots && r.racer) racerRanks[i++] = r;
    };
    if (!bySpeed) {
        for (const Ranker& r : finishers_) put(r);
    }
    for (const Ranker& r : racing_) put(r);
    for (auto r = knockedOut_.rbegin(); r != knockedOut_.rend(); ++r) {
        if (bySpeed || !HasFinished(r->racer.get())) put(*r);
    }
    for (; i < slots; ++i) racerRanks[i] = Ranker{};
}

void RankManager::SetCarRank() {
    // Every slot, the knocked-out racers' too: their places are below the field.
    const int slots = std::min<int>(totalRacers, static_cast<int>(racerRanks.size()));
    for (int k = 0; k < slots; ++k) {
        GameObject* racer = racerRanks[k].racer.get();
        if (!racer) continue;
        if (Statistics* stats = racer->GetComponent<Statistics>()) stats->rank = k + 1;
    }
    ranksWritten_ = true;
}

}  // namespace paddock

// A whole race on the built speedway folded into one number: the pose and velocities of every
// racer's body after every fixed step, hashed, against a constant written here. The same seed
// must give the same race bit for bit, in every build and every run; the report comparisons
// see only the results table, this sees every step of every car.
//
// The constant changes only in a commit that changes how the race plays on purpose, and that
// commit says so and why. To re-record it:
//   PADDOCK_RECORD_RACE_HASH=1 build/tests/race/race_state_hash_tests
// prints the new value (the test is then skipped). To find where two builds part ways:
//   PADDOCK_RACE_HASH_TRACE=FILE build/tests/race/race_state_hash_tests
// writes the hash after every step to FILE, one line a step; diff two of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "platform/GameObject.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/Rigidbody.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace paddock::test {
namespace {

// The race below: the circuit, 3 laps, 17 opponents, the computer driving the player's car,
// seed 1, a fresh profile, the headless game's frame time; raced until every car is home.
constexpr uint64_t kExpectedHash = 0xced7a13be3cb1693ull;  // 10104 steps

// FNV-1a, 64 bits.
class Fnv1a {
  public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 0x100000001b3ull;
        }
    }
    void U32(uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
        Bytes(b, 4);
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

// Added after the physics, so its FixedStep runs once per fixed step after the world stepped
// and delivered its contacts: it sees the state the next step starts from, and changes nothing.
class RaceStateHasher : public EngineSystem {
  public:
    explicit RaceStateHasher(const char* tracePath) {
        if (tracePath && *tracePath) trace_.open(tracePath, std::ios::trunc);
    }

    void FixedStep(Scene& scene, float /*dt*/) override {
        if (stamp_ != scene.TreeStamp()) Gather(scene);
        hash_.U32(static_cast<uint32_t>(racers_.size()));
        for (const Racer& r : racers_) {
            hash_.Bytes(r.tag.c_str(), r.tag.size() + 1);
            const bool active = r.body->gameObject()->activeInHierarchy();
            hash_.U32(active ? 1 : 0);
            const Vector3 p = r.body->position(), v = r.body->velocity(),
                          w = r.body->angularVelocity();
            const Quaternion q = r.body->rotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z}) {
                Float(f);
            }
        }
        ++steps_;
        if (trace_) {
            char line[40];
            std::snprintf(line, sizeof line, "%" PRIu64 " %016" PRIx64 "\n", steps_, hash_.value());
            trace_ << line;
        }
    }

    uint64_t hash() const { return hash_.value(); }
    uint64_t steps() const { return steps_; }
    int nonFinite() const { return nonFinite_; }
    std::vector<std::string> tags() const {
        std::vector<std::string> t;
        for (const Racer& r : racers_) t.push_back(r.tag);
        return t;
    }

  private:
    struct Racer {
        std::string tag;
        Rigidbody* body;
    };

    // The racers' bodies by tag, inactive ones included (a knocked-out car stays in the list).
    void Gather(Scene& scene) {
        racers_.clear();
        for (GameObject* root : scene.roots()) {
            for (Statistics* s : root->GetComponentsInChildren<Statistics>(true)) {
                if (auto* body = s->GetComponent<Rigidbody>()) {
                    racers_.push_back({s->gameObject()->tag, body});
                }
            }
        }
        std::sort(racers_.begin(), racers_.end(),
                  [](const Racer& a, const Racer& b) { return a.tag < b.tag; });
        stamp_ = scene.TreeStamp();
    }

    // The bit pattern, with the two values that have more than one: both zeros are the same
    // number to everything that reads them, and a NaN's payload says nothing about the race
    // (a NaN is a fault of its own, counted and reported).
    void Float(float f) {
        uint32_t bits = std::bit_cast<uint32_t>(f);
        if (f == 0.0f) bits = 0;
        if (std::isnan(f)) bits = 0x7fc00000u;
        if (!std::isfinite(f)) ++nonFinite_;
        hash_.U32(bits);
    }

    Fnv1a hash_;
    std::vector<Racer> racers_;
    uint64_t stamp_ = ~0ull;
    uint64_t steps_ = 0;
    int nonFinite_ = 0;
    std::ofstream trace_;
};

bool EveryRacerHome(Scene& scene) {
    bool any = false;
    for (Statistics* s : scene.FindObjectsOfType<Statistics>()) {
        any = true;
        if (!s->finishedRace && !s->knockedOut) return false;
    }
    return any;
}

// The driver's view only reads the race: with it on the race steps to the same state.
class RaceStateHash : public ::testing::TestWithParam<bool> {};

TEST_P(RaceStateHash, ASeededRaceOnTheSpeedwayStepsToTheRecordedState) {
    EngineOptions o;
    o.contentRoot = PADDOCK_CONTENT_DIR;
    o.seed = 1;
    MemoryPreferencesStore store;  // outlives the engine, which flushes it when it goes
    Engine engine(o);
    engine.SetStore(&store);
    PlayerPrefs::SetInt("RaceType", 1);
    PlayerPrefs::SetInt("Laps", 3);
    PlayerPrefs::SetInt("Opponents", 17);
    PlayerPrefs::SetInt("DriverView", GetParam() ? 1 : 0);
    RaceManager::playerAutopilot = true;
    // The headless game's systems, then the hasher after the physics.
    EngineAssembly::Assemble(engine, {.recordingHistoryLimit = 256});
    auto owned = std::make_unique<RaceStateHasher>(std::getenv("PADDOCK_RACE_HASH_TRACE"));
    RaceStateHasher* hasher = owned.get();
    engine.AddSystem(std::move(owned));
    ASSERT_TRUE(engine.LoadSceneNow("speedway"));

    // The run-up and three laps take the slowest car under three and a half minutes; the bound
    // only stops a race that cannot end.
    const double bound = 400;
    while (!EveryRacerHome(*engine.scene()) && Time::timeAsDouble() < bound) engine.RunFrames(1);
    RaceManager::playerAutopilot = false;

    ASSERT_TRUE(EveryRacerHome(*engine.scene())) << "the race did not end in " << bound << " s";
    const std::vector<std::string> tags = hasher->tags();
    EXPECT_EQ(tags.size(), 18u);
    EXPECT_EQ(std::set<std::string>(tags.begin(), tags.end()).size(), tags.size())
        << "every racer has a tag of its own, so the order of the bodies is fixed";
    EXPECT_EQ(hasher->nonFinite(), 0) << "a body's state went infinite or NaN";

    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%016" PRIx64 "ull", hasher->hash());
    if (std::getenv("PADDOCK_RECORD_RACE_HASH")) {
        std::printf("kExpectedHash = %s (%" PRIu64 " steps)\n", hex, hasher->steps());
        GTEST_SKIP() << "recorded " << hex << "; write it into kExpectedHash";
    }
    EXPECT_EQ(hasher->hash(), kExpectedHash)
        << "the race state after " << hasher->steps() << " steps hashes to " << hex
        << ". If the change that did this changes how the race plays on purpose, re-record "
           "the constant (see the top of this file) and say so in its commit; otherwise the "
           "race is no longer what the same seed gave before.";
}

INSTANTIATE_TEST_SUITE_P(DriverView, RaceStateHash, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "On" : "Off");
                         });

}  // namespace
}  // namespace paddock::test

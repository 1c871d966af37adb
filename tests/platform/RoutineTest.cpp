// Routines: first segment at once, waits by kind, time scale 0, nesting, ending with the owner.
#include <gtest/gtest.h>

#include "ProbeComponents.h"
#include "engine/core/Engine.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace paddock::test {
namespace {

// Each runner keeps its own log instead of writing to the shared journal. The entries carry the
// frame or fixed step count at which a routine went on, so a test can check when it resumed and
// not just that it did.
struct Runner : Component {
    std::vector<std::string> log;
    Routine Seconds(float s) {
        log.push_back("begin");
        co_await WaitSeconds{s};
        log.push_back("after " + std::to_string(Time::frameCount()));
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) co_await NextFrame{};
        log.push_back("frames done " + std::to_string(Time::frameCount()));
    }
    Routine Fixed(int n) {
        for (int i = 0; i < n; ++i) co_await FixedStep{};
        log.push_back("fixed done " + std::to_string(Time::fixedStepCount()));
    }
    Routine Child() {
        co_await WaitSeconds{0.1f};
        log.push_back("child");
    }
    Routine Parent() {
        log.push_back("parent begin");
        co_await Child();
        log.push_back("parent end");
    }
};

class Routines : public ::testing::Test {
protected:
    EngineOptions Options() {
        EngineOptions o;
        o.contentRoot = PLATFORM_FIXTURES;
        return o;
    }
};

TEST_F(Routines, FirstSegmentRunsAtOnceAndWaitsResumeInTheirPhase) {
    Engine engine(Options());
    engine.NewScene("R");
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    r->StartCoroutine(r->Seconds(0.5f));
    EXPECT_EQ(r->log, std::vector<std::string>{"begin"});
    r->StartCoroutine(r->Frames(3));
    engine.RunFrames(3);
    EXPECT_EQ(r->log.back(), "frames done 3");
    // Together with the three frames above this makes 29, or 29/60 s, just short of 0.5 s, so the
    // log still has two entries.
    engine.RunFrames(26);  // 0.5 s of game time are reached in frame 30
    EXPECT_EQ(r->log.size(), 2u);
    engine.RunFrames(1);
    EXPECT_EQ(r->log.back(), "after 30");
}

TEST_F(Routines, TimeScaleZeroFreezesGameTimeAndFixedWaitsButNotFrameWaits) {
    Engine engine(Options());
    engine.NewScene("R");
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    Time::SetTimeScale(0);
    r->StartCoroutine(r->Seconds(0.1f));
    r->StartCoroutine(r->Fixed(1));
    r->StartCoroutine(r->Frames(2));
    // Two seconds' worth of frames, far more than the 0.1 s wait needs, yet only the routine that
    // counts frames gets to its end.
    engine.RunFrames(120);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "frames done 2"}));
    Time::SetTimeScale(1);
    // Ten frames are about 0.167 s, enough for both the fixed step and the 0.1 s wait. The fixed
    // routine reports step 1, which shows that no step was counted while time stood still.
    engine.RunFrames(10);
    EXPECT_EQ(r->log.size(), 4u);
    EXPECT_EQ(r->log[2], "fixed done 1");
}

TEST_F(Routines, AnAwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
    Engine engine(Options());
    engine.NewScene("R");
    auto* r = GameObject::Create("R")->AddComponent<Runner>();
    r->StartCoroutine(r->Parent());
    EXPECT_EQ(r->log, std::vector<std::string>{"parent begin"});
    engine.RunFrames(10);
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent begin", "child", "parent end"}));
    // Neither the parent nor the awaited child may stay behind in the scene's list once both have
    // ended.
    EXPECT_EQ(engine.scene()->routines().count(), 0u);
}

TEST_F(Routines, RoutinesEndWithTheirObjectAndWhenItIsDeactivated) {
    Engine engine(Options());
    engine.NewScene("R");
    GameObject* go = GameObject::Create("R");
    auto* r = go->AddComponent<Runner>();
    r->StartCoroutine(r->Frames(100));
    EXPECT_EQ(engine.scene()->routines().count(), 1u);
    // Deactivation drops the routine within the call, so the count is read without a frame.
    go->SetActive(false);
    EXPECT_EQ(engine.scene()->routines().count(), 0u);
    go->SetActive(true);
    r->StartCoroutine(r->Frames(100));
    // Destruction is deferred, so this count is read only after the frame has ended.
    Object::Destroy(go);
    engine.RunFrames(1);
    EXPECT_EQ(engine.scene()->routines().count(), 0u);
}

}  // namespace
}  // namespace paddock::test

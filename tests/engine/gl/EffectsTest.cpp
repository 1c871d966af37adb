// Particle emitters and tyre marks (simulated on game time, so they can be counted without a
// window) and 3D text, and all of them on screen.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkidMarks.h"
#include "platform/render/TextMesh.h"

namespace paddock::test {
namespace {

// The emitter is stepped by hand through Simulate and no engine frame runs, so each expected count
// follows from rate, lifetime and summed step time alone.
TEST(ParticleSystemSimulation, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
    Engine engine;
    Scene& scene = engine.NewScene("Particles");
    auto* ps = scene.CreateGameObject("Flame")->AddComponent<ParticleSystem>();
    ps->emissionRate = 50;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 4;
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    // At 50 a second, 0.3 s gives 15 particles, and none has yet reached its 0.5 s lifetime. The
    // tolerance of 1 allows for rounding at a step's edge.
    for (int i = 0; i < 30; ++i) ps->Simulate(0.01f);  // 0.3 s
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    for (int i = 0; i < 70; ++i) ps->Simulate(0.01f);  // 1 s: the first ones have died
    EXPECT_NEAR(ps->particleCount(), 25, 1) << "rate × lifetime particles live at once";
    // Particles fly along the emitter's forward axis, inside the cone.
    for (const auto& p : ps->particles()) {
        EXPECT_GT(p.velocity.z, 0);
        // The emitter is left unrotated, so its forward axis is the world's. coneAngle is measured
        // from that axis, not across the whole cone.
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::forward()), ps->coneAngle + 0.01f);
    }
    // A rate eased to 0 (the nitro flame going out) emits nothing more; the rest play out.
    ps->emissionRate = 0;
    // 0.6 s outlasts the 0.5 s lifetime, so even the particle emitted last is gone.
    for (int i = 0; i < 60; ++i) ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Stop();
    // With the rate raised again, a count of zero can only come from Stop, not from the zero rate
    // set above.
    ps->emissionRate = 100;
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0) << "a stopped emitter emits nothing";
    // Emit adds its particles directly, whether or not the emitter is playing.
    ps->Emit(7);
    EXPECT_EQ(ps->particleCount(), 7);
    ps->maxParticles = 7;
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 7) << "never more than maxParticles";
}

TEST(ParticleSystemSimulation, FrozenGameTimeFreezesTheParticles) {
    Engine engine;
    Scene& scene = engine.NewScene("Particles");
    auto* ps = scene.CreateGameObject("Smoke")->AddComponent<ParticleSystem>();
    ps->emissionRate = 60;
    // Here the engine's frames drive the emitter, so its steps are subject to the time scale.
    engine.RunFrames(30);
    int n = ps->particleCount();
    EXPECT_GT(n, 20);
    Time::SetTimeScale(0);  // the race's pause
    engine.RunFrames(30);
    EXPECT_EQ(ps->particleCount(), n);
    // The time scale is static state, so it is put back for whatever runs next in this process.
    // The checks above are EXPECTs, which let a failing test still reach this line.
    Time::SetTimeScale(1);
}

TEST(SkidMarkStore, MarksJoinFadeAndTheRingReusesItsOldestSections) {
    Engine engine;
    Scene& scene = engine.NewScene("Marks");
    SkidMarks* marks = SkidMarks::Of(scene);
    ASSERT_EQ(SkidMarks::Of(scene), marks) << "one store per scene";
    marks->maxSections = 8;
    marks->fadeTime = 10;
    // No frame runs in this test, so game time stands still and all sections are laid at this
    // moment. Age is tested by handing the queries a later time instead.
    const float now = Time::time();
    uint64_t last = 0;
    // Add returns the id of the section to join next, and 0 starts a new mark, so the chain holds
    // only if each result is passed on.
    for (int i = 0; i < 5; ++i) last = marks->Add({0, 0, i * 1.0f}, Vector3::up(), 1, last);
    EXPECT_EQ(marks->capacity(), 8);
    EXPECT_EQ(marks->QuadCount(now), 4) << "five sections of one mark make four quads";
    EXPECT_EQ(marks->Add({0, 0, 4.1f}, Vector3::up(), 1, last), last)
        << "a point closer than minSectionDistance extends nothing";
    marks->ForEachQuad(
        now, [&](const SkidMarks::Section& from, const SkidMarks::Section& to, float a, float b) {
            EXPECT_FLOAT_EQ(from.position.y, marks->groundOffset);
            // Across the mark, the first section's too.
            EXPECT_NEAR(from.side.x, marks->markWidth / 2, 1e-5f);
            EXPECT_NEAR(to.side.x, marks->markWidth / 2, 1e-5f);
            EXPECT_FLOAT_EQ(a, marks->color.a);
            EXPECT_FLOAT_EQ(b, marks->color.a);
        });
    // A jump (a respawn) starts a new mark instead of a streak across the track.
    last = marks->Add({0, 0, 20}, Vector3::up(), 1, last);
    // The jump from z = 4 to z = 20 stores a sixth section but joins it to nothing, so there are
    // still four quads.
    EXPECT_EQ(marks->QuadCount(now), 4);
    // A banked road: the mark lies on it, lifted along its normal.
    Vector3 banked = Vector3{0.5f, 1, 0}.normalized();
    // Ten more sections make 16 laid in a ring of 8. Those at z = 23 to 30 survive, and eight
    // joined sections make seven quads.
    for (int i = 1; i <= 10; ++i) last = marks->Add({0, 0, 20 + i * 1.0f}, banked, 0.5f, last);
    EXPECT_EQ(marks->capacity(), 8) << "the ring never grows";
    EXPECT_EQ(marks->QuadCount(now), 7) << "the oldest sections were reused";
    marks->ForEachQuad(
        now, [&](const SkidMarks::Section& from, const SkidMarks::Section&, float a, float) {
            EXPECT_GT(from.position.z, 19.0f) << "a quad of the first mark is left";
            EXPECT_NEAR(Vector3::Dot(from.side, banked), 0, 1e-5f);
            EXPECT_NEAR(from.position.x, banked.x * marks->groundOffset, 1e-5f);
            EXPECT_FLOAT_EQ(a, 0.5f * marks->color.a);
        });
    // Fading on game time: half way, then gone.
    int quads = 0;
    // At age 5 of a fadeTime of 10 half the strength is left; with the 0.5 the marks were laid at,
    // that is 0.25 of the colour's alpha.
    marks->ForEachQuad(now + 5,
                       [&](const SkidMarks::Section&, const SkidMarks::Section&, float a, float) {
                           EXPECT_NEAR(a, 0.25f * marks->color.a, 1e-4f);
                           ++quads;
                       });
    // The check inside the callback would pass unnoticed if no quad were visited, so the visits
    // are counted.
    EXPECT_EQ(quads, 7);
    EXPECT_EQ(marks->QuadCount(now + 10.01f), 0);
}

using Effects = RenderFixture;

TEST_F(Effects, SkidMarksDarkenTheRoadUnderThem) {
    GameObject* camGo = AddCamera("Camera", {0, 8, -6}, {0, 0, 4});
    auto* cam = camGo->GetComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    const Color road{0.45f, 0.45f, 0.45f, 1};
    // Centred at y = -0.05 and 0.1 thick, the box has its top at y = 0, the height at which the
    // marks are laid.
    AddBox("Road", {0, -0.05f, 4}, {20, 0.1f, 30}, road);
    SkidMarks* marks = SkidMarks::Of(*scene_);
    for (float x : {-1.0f, 1.0f}) {
        uint64_t last = 0;
        // Seventeen points 0.5 apart run from z = 0 to z = 8. Each mark starts from its own `last`
        // of 0, so the two are not joined across the road.
        for (int i = 0; i <= 16; ++i) last = marks->Add({x, 0, i * 0.5f}, Vector3::up(), 1, last);
    }
    Picture p = Draw(2);
    p.Save("skid_marks_on_the_road.png");
    auto brightness = [&](Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        Color c = p.At(s.x, s.y);
        return (c.r + c.g + c.b) / 3;
    };
    const float onMark = brightness({-1, 0, 4}), between = brightness({0, 0, 4});
    EXPECT_NEAR(between, road.r, 0.05f) << "the road between the marks is untouched";
    EXPECT_LT(onMark, between - 0.25f) << "the mark does not darken the road";
    EXPECT_LT(brightness({1, 0, 4}), between - 0.25f);
    // z = 12 is past the marks' end at 8 but still on the road, which reaches to 19.
    EXPECT_NEAR(brightness({-1, 0, 12}), road.r, 0.05f) << "a mark where none was laid";

    // Faded out, the road shows as it was.
    marks->fadeTime = 1e-3f;
    // The marks were laid before the earlier frames were drawn, so they are already older than the
    // new one-millisecond fade.
    Picture faded = Draw(2);
    Vector3 s = cam->WorldToScreenPoint({-1, 0, 4});
    Color c = faded.At(s.x, s.y);
    EXPECT_NEAR((c.r + c.g + c.b) / 3, road.r, 0.05f);

    // In thick fog the road and its marks alike turn to the fog's colour.
    marks->fadeTime = 30;
    auto* settings = scene_->CreateGameObject("Settings")->AddComponent<RenderSettings>();
    settings->fogColor = {1, 1, 1, 1};
    settings->fogDensity = 0.5f;
    Picture fogged = Draw(2);
    c = fogged.At(s.x, s.y);
    // The sample is on a mark, the darkest spot, so white here means the fog covers the mark as
    // fully as the road.
    EXPECT_GT((c.r + c.g + c.b) / 3, 0.95f) << "a mark shows through the fog";
}

TEST_F(Effects, ParticlesAndTextShowInTheScene) {
    GameObject* camGo = AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
    auto* cam = camGo->GetComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    GameObject* flame = scene_->CreateGameObject("Flame");
    flame->transform()->SetPosition({-3, 0, 0});
    // Particles leave along the emitter's forward axis, so +z has to be turned to +y for them to
    // pass the spot sampled below.
    flame->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));  // upwards
    auto* ps = flame->AddComponent<ParticleSystem>();
    ps->emissionRate = 80;
    ps->startColor = {0.4f, 0.6f, 1, 1};
    ps->startSize = 0.8f;
    ps->startSpeed = 2;
    ps->additive = true;
    GameObject* label = scene_->CreateGameObject("Label");
    label->transform()->SetPosition({3, 0, 0});
    auto* text = label->AddComponent<TextMesh>();
    text->text = "12M";
    text->characterSize = 1;  // lines 1 m tall
    text->color = Color::yellow();

    // Forty frames give the flame time to build up and rise before the picture is taken.
    Picture p = Draw(40);
    p.Save("particles_and_text.png");
    Vector3 f = cam->WorldToScreenPoint({-3, 0.8f, 0});
    // The two bounds work together: some black must remain, so the flame is not a solid block, yet
    // more than half of the square must be lit.
    EXPECT_GT(p.ShareNear({0, 0, 0, 1}, f.x - 15, f.y - 15, 30, 30, 0.05f), 0.0f);
    EXPECT_LT(p.ShareNear({0, 0, 0, 1}, f.x - 15, f.y - 15, 30, 30, 0.05f), 0.5f)
        << "no particles drawn above the emitter";
    Vector3 t = cam->WorldToScreenPoint({3, 0, 0});
    // The box is centred on the label's projected position. Glyphs fill only part of it, so a
    // small yellow share is enough.
    float yellow = p.ShareNear(Color::yellow(), t.x - 60, t.y - 30, 120, 60, 0.25f);
    EXPECT_GT(yellow, 0.05f) << "the 3D text is not drawn at its position";
    // Nothing yellow on the other side.
    EXPECT_EQ(p.ShareNear(Color::yellow(), p.width - t.x - 60, t.y - 30, 120, 60, 0.25f), 0.0f);

    // Emptying the string must remove what was drawn before; the same box then holds no yellow,
    // which also shows that the yellow came from the text.
    text->text.clear();
    Picture empty = Draw();
    EXPECT_EQ(empty.ShareNear(Color::yellow(), t.x - 60, t.y - 30, 120, 60, 0.25f), 0.0f);
}

}  // namespace
}  // namespace paddock::test

// Particle emitters (simulated on game time, so they can be counted without a window) and 3D
// text, and both on screen.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

namespace paddock::test {
namespace {

TEST(ParticleSystemSimulation, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
    Engine engine;
    Scene& scene = engine.NewScene("Particles");
    auto* ps = scene.CreateGameObject("Flame")->AddComponent<ParticleSystem>();
    ps->emissionRate = 50;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 4;
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    for (int i = 0; i < 30; ++i) ps->Simulate(0.01f);  // 0.3 s
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    for (int i = 0; i < 70; ++i) ps->Simulate(0.01f);  // 1 s: the first ones have died
    EXPECT_NEAR(ps->particleCount(), 25, 1) << "rate × lifetime particles live at once";
    // Particles fly along the emitter's forward axis, inside the cone.
    for (const auto& p : ps->particles()) {
        EXPECT_GT(p.velocity.z, 0);
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::forward()), ps->coneAngle + 0.01f);
    }
    // A rate eased to 0 (the nitro flame going out) emits nothing more; the rest play out.
    ps->emissionRate = 0;
    for (int i = 0; i < 60; ++i) ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Stop();
    ps->emissionRate = 100;
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0) << "a stopped emitter emits nothing";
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
    engine.RunFrames(30);
    int n = ps->particleCount();
    EXPECT_GT(n, 20);
    Time::SetTimeScale(0);  // the race's pause
    engine.RunFrames(30);
    EXPECT_EQ(ps->particleCount(), n);
    Time::SetTimeScale(1);
}

using Effects = RenderFixture;

TEST_F(Effects, ParticlesAndTextShowInTheScene) {
    GameObject* camGo = AddCamera("Camera", {0, 0, -10}, {0, 0, 0});
    auto* cam = camGo->GetComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    GameObject* flame = scene_->CreateGameObject("Flame");
    flame->transform()->SetPosition({-3, 0, 0});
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

    Picture p = Draw(40);
    p.Save("particles_and_text.png");
    Vector3 f = cam->WorldToScreenPoint({-3, 0.8f, 0});
    EXPECT_GT(p.ShareNear({0, 0, 0, 1}, f.x - 15, f.y - 15, 30, 30, 0.05f), 0.0f);
    EXPECT_LT(p.ShareNear({0, 0, 0, 1}, f.x - 15, f.y - 15, 30, 30, 0.05f), 0.5f)
        << "no particles drawn above the emitter";
    Vector3 t = cam->WorldToScreenPoint({3, 0, 0});
    float yellow = p.ShareNear(Color::yellow(), t.x - 60, t.y - 30, 120, 60, 0.25f);
    EXPECT_GT(yellow, 0.05f) << "the 3D text is not drawn at its position";
    // Nothing yellow on the other side.
    EXPECT_EQ(p.ShareNear(Color::yellow(), p.width - t.x - 60, t.y - 30, 120, 60, 0.25f), 0.0f);

    text->text.clear();
    Picture empty = Draw();
    EXPECT_EQ(empty.ShareNear(Color::yellow(), t.x - 60, t.y - 30, 120, 60, 0.25f), 0.0f);
}

}  // namespace
}  // namespace paddock::test

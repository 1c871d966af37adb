// What the wheels show on the ground, with the shipped car templates in a real Bullet world: a
// locked or sliding tyre smokes and lays marks on the road, a rolling one shows nothing, loose
// ground throws dust instead of smoke, and a knock against a wall strikes sparks. Every effect
// draws from storage it took at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkidMarks.h"
#include "vehicle/CollisionSparks.h"
#include "vehicle/WheelSkidEffects.h"
#include "vehicle/Wheels.h"

namespace paddock::test {
namespace {

constexpr const char* kCar = "PlayerCars/Falcon";

// Gives the test ground the look of a track surface, which is how the wheels tell it.
void Surface(DriveWorld& world, const std::string& name) {
    GameObject* ground = GameObject::Find("Ground");
    ASSERT_TRUE(ground);
    ground->AddComponent<MeshFilter>()->sharedMesh =
        ground->GetComponent<MeshCollider>()->sharedMesh;
    auto material = Resources::Load<Material>("Tracks/Surfaces/" + name);
    ASSERT_TRUE(material && material->mainTexture) << name;
    ground->AddComponent<MeshRenderer>()->materials = {material};
    (void)world;
}

// Living particles of the car's emitters under its wheels whose effect is named `effect`.
int Particles(Car_Controller& car, const std::string& effect) {
    int n = 0;
    for (Transform* wheel : car.transform()->children()) {
        for (Transform* fx : wheel->children()) {
            if (fx->gameObject()->name != effect + "(Clone)") continue;
            for (ParticleSystem* ps : fx->gameObject()->GetComponentsInChildren<ParticleSystem>())
                n += ps->particleCount();
        }
    }
    return n;
}

int Marks(DriveWorld& world) {
    SkidMarks* marks = world.scene().FindObjectOfType<SkidMarks>();
    return marks ? marks->QuadCount(Time::time()) : 0;
}

Car_Controller* SettledCar(DriveWorld& world) {
    Car_Controller* car = world.SpawnCar(kCar, {0, 0.4f, 0});
    if (car) world.Seconds(1.0f);
    return car;
}

TEST(SkidEffects, StrengthFollowsEitherSlipPastItsLimitAndLooseGroundFollowsSpeed) {
    struct Case {
        float side, forward, sideLimit, forwardLimit, speed;
        bool rolling;
        float strength;
        const char* what;
    };
    const Case cases[] = {
        {0.02f, 0.01f, 0.15f, 0.15f, 30, false, 0, "rolling on the road"},
        {0.30f, -0.50f, 0.2f, 0.2f, 30, false, 0.8f, "sliding and braking"},
        {0.00f, -1.00f, 0.15f, 0.15f, 30, false, 1, "locked: the forward slip counts"},
        {0.05f, 0.40f, 0.15f, 0.15f, 5, false, 0.45f, "spinning off the line"},
        {0.02f, 0.01f, 0.25f, 0.25f, 12.5f, true, 0.5f, "rolling on gravel at half speed"},
        {0.02f, 0.01f, 0.25f, 0.25f, 1, true, 0, "gravel at a walk"},
        {0.60f, 0.00f, 0.25f, 0.25f, 5, true, 0.6f, "sliding on gravel"},
        {0.02f, 0.00f, 0.25f, 0.25f, 80, true, 1, "gravel flat out"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(WheelSkidEffects::Strength(c.side, c.forward, c.sideLimit, c.forwardLimit,
                                               c.speed, c.rolling),
                    c.strength, 1e-5f)
            << c.what;
    }
}

TEST(SkidEffects, LockedBrakesAtSpeedSmokeAndLayMarksRollingStraightShowsNothing) {
    DriveWorld world(60, 1500);
    Surface(world, "Asphalt");
    Car_Controller* car = SettledCar(world);
    ASSERT_TRUE(car);
    // Rolling straight on the road, once the wheels have caught up with the launch (which
    // itself is a skid).
    Launch(*car, 30);
    world.Seconds(0.5f);
    const int launched = Marks(world);
    world.Seconds(2.0f);
    EXPECT_EQ(Particles(*car, "TyreSmoke"), 0) << "smoke while rolling freely";
    EXPECT_EQ(Marks(world), launched) << "marks while rolling freely";

    // Storage taken at start, to see it never grows.
    std::vector<std::pair<ParticleSystem*, int>> rooms;
    for (ParticleSystem* ps : car->GetComponentsInChildren<ParticleSystem>())
        rooms.emplace_back(ps, ps->particleCapacity());
    for (auto& [ps, room] : rooms) EXPECT_EQ(room, ps->maxParticles) << ps->name();

    car->brakeInput = 1;
    world.Seconds(1.0f);
    EXPECT_GT(Particles(*car, "TyreSmoke"), 10) << "no smoke from the locked wheels";
    EXPECT_GT(Marks(world), launched + 10) << "no marks behind the locked wheels";
    EXPECT_EQ(Particles(*car, "GravelDust") + Particles(*car, "GrassSpray"), 0);
    SkidMarks* marks = world.scene().FindObjectOfType<SkidMarks>();
    ASSERT_TRUE(marks);
    // The marks lie on the road just above it, behind the car.
    marks->ForEachQuad(Time::time(), [&](const SkidMarks::Section& from,
                                         const SkidMarks::Section& to, float, float) {
        EXPECT_NEAR(from.position.y, marks->groundOffset, 0.01f);
        EXPECT_LE(to.position.z, car->transform()->position().z + 2);
        EXPECT_NEAR(to.side.magnitude(), marks->markWidth / 2, 1e-3f);
    });

    // Stopped: the smoke plays out and the marks stay where they are.
    ASSERT_GE(world.StepUntil([&] { return SpeedOf(*car) < 0.2f; }, 10), 0.0f);
    car->brakeInput = 0;  // held at a standstill it would reverse
    const int laid = Marks(world);
    world.Seconds(2.0f);
    EXPECT_EQ(Particles(*car, "TyreSmoke"), 0) << "smoke goes on after the skid";
    EXPECT_EQ(Marks(world), laid) << "marks laid by a car standing still";
    for (auto& [ps, room] : rooms) EXPECT_EQ(ps->particleCapacity(), room) << ps->name();
}

TEST(SkidEffects, OnGravelTheWheelsThrowDustNotSmokeAndLeaveNoMarks) {
    DriveWorld world(60, 1500);
    Surface(world, "Gravel");
    Car_Controller* car = SettledCar(world);
    ASSERT_TRUE(car);
    EXPECT_EQ(Particles(*car, "GravelDust"), 0) << "dust from a car at rest";
    Launch(*car, 20);
    world.Seconds(0.5f);
    EXPECT_GT(Particles(*car, "GravelDust"), 10);
    car->brakeInput = 1;
    world.Seconds(0.5f);
    EXPECT_EQ(Particles(*car, "TyreSmoke"), 0);
    EXPECT_EQ(Marks(world), 0);
}

TEST(SkidEffects, AWallHitStrikesSparksACarBehindDoesNot) {
    DriveWorld world;
    world.AddBox("Wall", {0, 1, 30}, {20, 2, 1});
    Car_Controller* car = SettledCar(world);
    ASSERT_TRUE(car);
    auto* sparks = car->GetComponent<CollisionSparks>();
    ASSERT_TRUE(sparks && sparks->sparks);
    ParticleSystem* emitter = sparks->sparks.get();
    EXPECT_TRUE(emitter->additive) << "sparks glow";
    Launch(*car, 15);
    float hit = world.StepUntil([&] { return emitter->particleCount() > 0; }, 4);
    ASSERT_GE(hit, 0.0f) << "no sparks from the wall";
    EXPECT_GE(emitter->particleCount(), sparks->BurstSize(5));
    EXPECT_GT(emitter->transform()->position().z, 28.0f) << "sparks at the wall";
    world.Seconds(1.0f);
    EXPECT_EQ(emitter->particleCount(), 0) << "a burst dies quickly";

    // Two cars bumping: no sparks.
    DriveWorld world2;
    Car_Controller* front = world2.SpawnCar(kCar, {0, 0.4f, 10});
    Car_Controller* back = world2.SpawnCar(kCar, {0, 0.4f, 0});
    world2.Seconds(1.0f);
    Launch(*back, 12);
    world2.Seconds(1.5f);
    EXPECT_GT(front->transform()->position().z, 10.5f) << "the cars did not touch";
    EXPECT_EQ(back->GetComponent<CollisionSparks>()->sparks->particleCount(), 0);
    EXPECT_EQ(front->GetComponent<CollisionSparks>()->sparks->particleCount(), 0);
}

TEST(SkidEffects, BurstGrowsWithTheImpactUpToItsCap) {
    CollisionSparks s;
    s.minImpactSpeed = 4;
    s.sparksPerMps = 1.5f;
    s.maxBurst = 40;
    EXPECT_EQ(s.BurstSize(3.9f), 0);
    EXPECT_EQ(s.BurstSize(4), 6);
    EXPECT_EQ(s.BurstSize(10), 15);
    EXPECT_EQ(s.BurstSize(100), 40);
}

}  // namespace
}  // namespace paddock::test

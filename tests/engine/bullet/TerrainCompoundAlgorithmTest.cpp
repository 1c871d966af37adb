#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/bullet/TerrainCompoundAlgorithm.h"
#include "engine/bullet/TerrainShape.h"

namespace paddock::test {
namespace {

// A terrain and a few car-like bodies (two boxes and a sphere, as a car's compound), stepped in a
// world with the terrain pairs' algorithm or with Bullet's own.
struct Rig {
    btDefaultCollisionConfiguration config;
    TerrainCompoundAlgorithm::CreateFunc pair{false}, swapped{true};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<float> heights;
    std::unique_ptr<TerrainShape> terrain;
    btCollisionObject ground;
    btBoxShape front{btVector3(0.8f, 0.3f, 1.0f)}, back{btVector3(0.9f, 0.35f, 1.1f)};
    btSphereShape roof{0.45f};
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    Rig(bool ours, const btTransform& groundPose) {
        if (ours) {
            dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE,
                                                   TERRAIN_SHAPE_PROXYTYPE, &pair);
            dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE,
                                                   COMPOUND_SHAPE_PROXYTYPE, &swapped);
        }
        // 33 x 33 heights over 64 x 64 m: a flat valley 16 m wide at 0 between hills up to 20 m
        // (its frame's heights run from -10 to 10).
        constexpr int kN = 33;
        heights.resize(kN * kN);
        for (int z = 0; z < kN; ++z) {
            for (int x = 0; x < kN; ++x) {
                const float h = 10 + 10 * std::sin(x * 0.4f) * std::cos(z * 0.3f);
                heights[z * kN + x] = x > 8 && x < 24 ? 0.0f : h;
            }
        }
        terrain = std::make_unique<TerrainShape>(kN, kN, heights.data(), 0.0f, 20.0f);
        terrain->setLocalScaling(btVector3(2, 1, 2));
        ground.setCollisionShape(terrain.get());
        ground.setWorldTransform(groundPose);
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&ground);
    }
    ~Rig() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }
    btRigidBody* Car(const btTransform& at, const btVector3& velocity, const btVector3& spin) {
        auto c = std::make_unique<btCompoundShape>(false, 3);
        c->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.1f, 1.2f)),
                         &front);
        c->addChildShape(
            btTransform(btQuaternion(btVector3(0, 1, 0), 0.1f), btVector3(0, 0, -1.3f)), &back);
        c->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, -0.2f)),
                         &roof);
        btVector3 inertia;
        c->calculateLocalInertia(800, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(800, nullptr, c.get(), inertia);
        ci.m_startWorldTransform = at;
        auto b = std::make_unique<btRigidBody>(ci);
        b->setActivationState(DISABLE_DEACTIVATION);
        b->setLinearVelocity(velocity);
        b->setAngularVelocity(spin);
        world.addRigidBody(b.get());
        compounds.push_back(std::move(c));
        bodies.push_back(std::move(b));
        return bodies.back().get();
    }
};

bool SameBits(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0;
}

// Cars over the valley floor (the pass is left out), falling onto it and onto the hills
// (contacts come and stay), thrown up again (the contacts go, the pass is left out again) and
// driven off the terrain's end (a child leaves the terrain's box and loses its algorithm): every
// pose, velocity and contact must be the bits of Bullet's own algorithm, with the terrain
// standing square or turned.
TEST(TerrainCompoundAlgorithmTest, StepsAsBulletsCompoundAlgorithm) {
    const btTransform grounds[] = {
        btTransform(btQuaternion::getIdentity(), btVector3(0, 10, 0)),
        btTransform(btQuaternion(btVector3(0, 1, 0), 0.35f), btVector3(5, 9, 3)),
    };
    for (const btTransform& groundPose : grounds) {
        Rig ours(true, groundPose), theirs(false, groundPose);
        const unsigned long long skipped = TerrainCompoundAlgorithm::skipped;
        const unsigned long long run = TerrainCompoundAlgorithm::run;
        // Placed in the terrain's frame, whose valley floor is at -10.
        auto car = [&groundPose](Rig& r, const btQuaternion& turn, const btVector3& at,
                                 const btVector3& velocity, const btVector3& spin) {
            const btMatrix3x3& basis = groundPose.getBasis();
            return r.Car(groundPose * btTransform(turn, at), basis * velocity, basis * spin);
        };
        for (Rig* r : {&ours, &theirs}) {
            const btQuaternion tilt(btVector3(1, 0, 1).normalized(), 0.2f);
            car(*r, tilt, btVector3(0, -7, -15), btVector3(0, 0, 0), btVector3(0.5f, 0, 0.3f));
            car(*r, btQuaternion::getIdentity(), btVector3(2, -3, 5), btVector3(0, -3, 0),
                btVector3(0, 0.2f, 0));
            car(*r, btQuaternion::getIdentity(), btVector3(0, -8.5f, 22), btVector3(0, 0, 25),
                btVector3(0, 0, 0));
            car(*r, btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(-12, 2, 0),
                btVector3(3, 0, 0), btVector3(0, 0, 0));
        }
        for (int step = 0; step < 480; ++step) {
            if (step == 200) {
                // Thrown up from the ground: the contacts lapse while they fly.
                for (Rig* r : {&ours, &theirs}) {
                    r->bodies[0]->applyCentralImpulse(btVector3(0, 9000, 0));
                    r->bodies[1]->applyCentralImpulse(btVector3(2000, 7000, -1000));
                }
            }
            ours.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
            theirs.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
            for (size_t i = 0; i < ours.bodies.size(); ++i) {
                const btRigidBody &a = *ours.bodies[i], &b = *theirs.bodies[i];
                ASSERT_TRUE(SameBits(a.getWorldTransform(), b.getWorldTransform()))
                    << "body " << i << " step " << step;
                ASSERT_TRUE(SameBits(a.getLinearVelocity(), b.getLinearVelocity()));
                ASSERT_TRUE(SameBits(a.getAngularVelocity(), b.getAngularVelocity()));
            }
            ASSERT_EQ(ours.dispatcher.getNumManifolds(), theirs.dispatcher.getNumManifolds());
            for (int m = 0; m < ours.dispatcher.getNumManifolds(); ++m) {
                const btPersistentManifold* a = ours.dispatcher.getManifoldByIndexInternal(m);
                const btPersistentManifold* b = theirs.dispatcher.getManifoldByIndexInternal(m);
                ASSERT_EQ(a->getNumContacts(), b->getNumContacts()) << "step " << step;
                for (int p = 0; p < a->getNumContacts(); ++p) {
                    ASSERT_TRUE(SameBits(a->getContactPoint(p).m_positionWorldOnB,
                                         b->getContactPoint(p).m_positionWorldOnB));
                    ASSERT_EQ(a->getContactPoint(p).m_distance1, b->getContactPoint(p).m_distance1);
                }
            }
        }
        // Both ways were taken, and the cars did touch the ground.
        EXPECT_GT(TerrainCompoundAlgorithm::skipped - skipped, 100u);
        EXPECT_GT(TerrainCompoundAlgorithm::run - run, 200u);
        // One car left over the end: it fell below the ground.
        EXPECT_LT(groundPose.invXform(ours.bodies[2]->getWorldTransform().getOrigin()).y(), -15);
    }
}

}  // namespace
}  // namespace paddock::test

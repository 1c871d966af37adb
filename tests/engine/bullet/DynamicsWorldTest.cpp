#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/bullet/DynamicsWorld.h"

namespace paddock::test {
namespace {

// One Bullet world with its parts: Bullet's own world class or ours, filled and stepped alike.
struct Rig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape floor{btVector3(50, 0.5f, 50)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* kinematic = nullptr;

    explicit Rig(bool ours) {
        if (ours) {
            world = std::make_unique<DynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        } else {
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver,
                                                              &config);
        }
        world->setForceUpdateAllAabbs(false);
    }
    ~Rig() {
        for (auto& b : bodies) world->removeRigidBody(b.get());
        for (auto& s : statics) world->removeCollisionObject(s.get());
    }
    // As the game places a static collider: asleep, so its box is not worked out every step.
    void Static(btCollisionShape* shape, btVector3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
        world->addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    btRigidBody* Body(btVector3 at, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) box.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, &box, inertia);
        ci.m_startWorldTransform = btTransform(btQuaternion(btVector3(1, 2, 3), 0.3f), at);
        auto b = std::make_unique<btRigidBody>(ci);
        b->setActivationState(DISABLE_DEACTIVATION);
        if (mass == 0) {
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        world->addRigidBody(b.get());
        bodies.push_back(std::move(b));
        return bodies.back().get();
    }
    void RemoveBody(size_t i) {
        world->removeRigidBody(bodies[i].get());
        bodies.erase(bodies.begin() + i);
    }
    void RemoveStatic(size_t i) {
        world->removeCollisionObject(statics[i].get());
        statics.erase(statics.begin() + i);
    }
    void Step(int i) {
        btTransform t = kinematic->getWorldTransform();
        t.setOrigin(btVector3(-3 + 0.05f * i, 0.6f, 0));
        kinematic->setWorldTransform(t);
        world->stepSimulation(1 / 50.0f, 0, 1 / 50.0f);
    }
    // Everything a step leaves behind, bit by bit.
    std::vector<float> State() const {
        std::vector<float> s;
        for (const auto& b : bodies) {
            const btTransform& t = b->getWorldTransform();
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) s.push_back(t.getBasis()[r][c]);
            }
            for (const btVector3& v :
                 {t.getOrigin(), b->getLinearVelocity(), b->getAngularVelocity()}) {
                s.insert(s.end(), {v.x(), v.y(), v.z()});
            }
        }
        s.push_back(float(world->getDispatcher()->getNumManifolds()));
        s.push_back(float(world->getPairCache()->getNumOverlappingPairs()));
        return s;
    }
};

// A heap of boxes falls among hundreds of static posts and onto a floor, pushed by a kinematic
// box, and bodies and posts come and go on the way: our world must step exactly as Bullet's.
TEST(DynamicsWorldTest, StepsBitForBitAsBulletsOwnWhileObjectsComeAndGo) {
    Rig theirs(false), ours(true);
    for (Rig* r : {&theirs, &ours}) {
        r->Static(&r->floor, btVector3(0, -0.5f, 0));
        for (int i = 0; i < 300; ++i) {
            r->Static(&r->box,
                      btVector3(float(i % 20) * 1.5f - 15, 0.5f, float(i / 20) * 1.5f + 3));
        }
        for (int i = 0; i < 12; ++i) {
            r->Body(btVector3(float(i % 3) * 0.9f, 1.5f + float(i / 3) * 1.1f, 0.4f * (i % 2)), 2);
        }
        r->kinematic = r->Body(btVector3(-3, 0.6f, 0), 0);
    }
    for (int i = 0; i < 240; ++i) {
        for (Rig* r : {&theirs, &ours}) {
            // One change at a time: each must reach the next step on its own.
            if (i == 80) r->RemoveBody(2);
            if (i == 100) r->RemoveStatic(40);
            if (i == 120) r->Static(&r->box, btVector3(1, 0.5f, 1.5f));
            if (i == 140) r->Body(btVector3(0.2f, 4, 0.1f), 3);
            if (i == 160) r->RemoveBody(0);
            if (i == 180) r->RemoveStatic(5);  // the floor stays
            r->Step(i);
        }
        std::vector<float> a = theirs.State(), b = ours.State();
        ASSERT_EQ(a.size(), b.size());
        ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << "step " << i;
    }
    // The heap touched things, so the islands had something to do.
    EXPECT_GT(theirs.world->getDispatcher()->getNumManifolds(), 12);
}

}  // namespace
}  // namespace paddock::test

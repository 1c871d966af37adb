/*
 * Gives each test a fresh scene and physics world, and drives both by hand in fixed steps. SetUp
 * loads the layer table before anything is built, because the builders look layers up by name. The
 * builders add objects to the scene, and tests then change the returned components directly. Step
 * runs the game code's part of a step, then the physics, then pending destroys. Layer settings are
 * shared by the whole process, so they are reset on both sides of a test.
 */
#pragma once
// A small physics scene built in code on a real Bullet world, with the layer matrix of the
// game's content, a few builders (floor, boxes, a four-wheel test car) and fixed stepping.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/bullet/BulletPhysicsSystem.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Mesh.h"

namespace paddock::test {

/// Reads content/layers.json the way the game does: names, then the pairs that do not collide.
inline void LoadContentLayers() {
    LayerMask::Reset();
    std::ifstream in(std::string(PADDOCK_CONTENT_DIR) + "/layers.json");
    ASSERT_TRUE(in) << "content/layers.json is missing";
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(ss.str());
    // All names must be registered before the pairs below, which are looked up by name.
    for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
        LayerMask::SetLayerName(it.value().get<int>(), it.key());
    }
    for (const auto& pair : j["ignore"]) {
        LayerMask::SetCollides(LayerMask::NameToLayer(pair[0]), LayerMask::NameToLayer(pair[1]),
                               false);
    }
}

/// A flat square of two triangles, `half` metres each way, facing up, at height 0.
inline std::shared_ptr<Mesh> GroundMesh(float half) {
    auto m = std::make_shared<Mesh>();
    // Corners run so that the cross product of the first triangle's edges points along +y, which
    // makes the face look up.
    m->vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    m->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

struct TestCar {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    WheelCollider* wheels[4] = {};  // FL, FR, RL, RR
    void SetLayerOfParts(int layer) {
        // Reaches direct children only, which in a car from Car() are the body box and the four
        // wheels; the root keeps its layer.
        for (Transform* c : root->transform()->children()) c->gameObject()->layer = layer;
    }
    // Drives the rear wheels, steers the front ones and brakes all four. The values stay on the
    // wheels until the next call, which replaces all three.
    void Drive(float motor, float brake, float steer) {
        for (int i = 0; i < 4; ++i) {
            wheels[i]->motorTorque = i >= 2 ? motor : 0.0f;
            wheels[i]->brakeTorque = brake;
            wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
        }
    }
    float ForwardSpeed() const {
        // Projects the velocity on the car's nose direction: negative in reverse, and sideways
        // sliding adds nothing.
        return Vector3::Dot(body->velocity(), root->transform()->forward());
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LoadContentLayers();
        scene_ = std::make_unique<Scene>("PhysicsTest");
        Scene::SetActive(scene_.get());
        physics_ = std::make_unique<BulletPhysicsSystem>();
    }
    void TearDown() override {
        // The scene goes first, so its objects are destroyed while the physics system still
        // exists.
        scene_.reset();
        physics_.reset();
        LayerMask::Reset();
    }

    GameObject* Make(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
        GameObject* go = scene_->CreateGameObject(name, parent ? parent->transform() : nullptr);
        go->transform()->SetPosition(position);
        return go;
    }
    // Has no Rigidbody, which is what makes it static. `center` is the middle of the box: a 1 m
    // high floor with its top at 0 is placed at y -0.5.
    BoxCollider* StaticBox(const std::string& name, Vector3 center, Vector3 size) {
        auto* c = Make(name, center)->AddComponent<BoxCollider>();
        c->size = size;
        return c;
    }
    Rigidbody* DynamicBox(const std::string& name, Vector3 position, Vector3 size, float mass) {
        GameObject* go = Make(name, position);
        go->AddComponent<BoxCollider>()->size = size;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    /// A flat road on the "Track" layer, 2 km square.
    MeshCollider* Track() {
        GameObject* go = Make("Track", {0, 0, 0});
        go->layer = LayerMask::NameToLayer("Track");
        auto* mc = go->AddComponent<MeshCollider>();
        // Half of 1000 m each way gives the 2 km side. The fixture also keeps the mesh in
        // `ground_`, where a second call would replace it.
        mc->sharedMesh = ground_ = GroundMesh(1000);
        return mc;
    }
    /// An open-wheeler sized car: 700 kg, 1.8 m track, 2.8 m wheelbase, body box as a child.
    TestCar Car(const std::string& name, Vector3 position, float yawDeg = 0) {
        TestCar car;
        car.root = Make(name, position);
        car.root->transform()->SetRotation(Quaternion::Euler(0, yawDeg, 0));
        car.body = car.root->AddComponent<Rigidbody>();
        car.body->mass = 700;
        car.body->SetCenterOfMass({0, 0.1f, 0});
        GameObject* shell = scene_->CreateGameObject("Body", car.root->transform());
        // Raised so that the 0.5 m high box spans 0.2 to 0.7 m above the root, leaving the wheels
        // to carry the car.
        shell->transform()->SetLocalPosition({0, 0.45f, 0});
        shell->AddComponent<BoxCollider>()->size = {1.6f, 0.5f, 4.0f};
        const char* names[4] = {"FL", "FR", "RL", "RR"};
        // Same order as the names, front pair first, because Drive picks steered and driven wheels
        // by index.
        Vector3 at[4] = {
            {-0.8f, 0.3f, 1.4f}, {0.8f, 0.3f, 1.4f}, {-0.8f, 0.3f, -1.4f}, {0.8f, 0.3f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = scene_->CreateGameObject(names[i], car.root->transform());
            w->transform()->SetLocalPosition(at[i]);
            car.wheels[i] = w->AddComponent<WheelCollider>();
        }
        return car;
    }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            // Starts run first, so components added since the last step are started before their
            // first fixed update.
            scene_->RunStarts();
            scene_->RunFixedUpdate();
            physics_->FixedStep(*scene_, kDt);
            scene_->ProcessDestroys();
        }
    }
    // Adding a half rounds to the nearest step: 0.5 s gives 25, even if the division lands just
    // under it.
    void Simulate(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }

    static constexpr float kDt = 0.02f;
    std::unique_ptr<BulletPhysicsSystem> physics_;
    // Declared after `physics_`, so it is also destroyed before it if TearDown has not run.
    std::unique_ptr<Scene> scene_;
    std::shared_ptr<Mesh> ground_;
};

}  // namespace paddock::test

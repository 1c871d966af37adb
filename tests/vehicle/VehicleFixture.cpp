/*
 * Builds a silent engine without input and a flat ground in a new scene, then clones car templates
 * into it and steps them on demand. A test creates a DriveWorld, adds boxes, spawns cars, sets
 * their inputs or velocity and runs steps; the free functions read or write the car's rigid body
 * between steps. Saved preferences are wiped at both ends of a world's life, so one test's
 * settings do not reach the next.
 */
#include "VehicleFixture.h"

#include <algorithm>

#include "engine/assembly/EngineAssembly.h"
#include "platform/LayerMask.h"
#include "platform/Object.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "vehicle/OpponentControl.h"
#include "vehicle/PlayerControl.h"

namespace paddock::test {

namespace {
EngineOptions StepPerFrame() {
    EngineOptions o;
    o.contentRoot = PADDOCK_CONTENT_DIR;
    // Seconds and StepUntil turn time into steps with the same literal 0.02, so all three must
    // change together.
    o.fixedFrameTime = 0.02f;
    return o;
}
}  // namespace

DriveWorld::DriveWorld(float width, float length) : engine_(StepPerFrame()) {
    PlayerPrefs::DeleteAll();
    EngineAssembly::Assemble(engine_, {.sound = EngineAssembly::Sound::None, .input = false});
    engine_.NewScene("VehicleFixture");
    // A triangle mesh, as the tracks are: ray casts against one huge box are not precise enough
    // for the wheels' suspension.
    auto mesh = std::make_shared<Mesh>();
    std::vector<int> triangles;
    const float strip = 250;
    for (float z = -50; z < length - 50; z += strip) {
        int base = static_cast<int>(mesh->vertices.size());
        // The last strip is cut short at length - 50: a length of 3500 gives 14 full strips, a
        // length of 60 a single one from z = -50 to 10.
        float z1 = std::min(z + strip, length - 50);
        mesh->vertices.insert(
            mesh->vertices.end(),
            {{-width / 2, 0, z}, {-width / 2, 0, z1}, {width / 2, 0, z1}, {width / 2, 0, z}});
        // This corner order makes the triangles face up.
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->SetTriangles(triangles, 0);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshCollider>()->sharedMesh = mesh;
    int track = LayerMask::NameToLayer("Track");
    if (track >= 0) ground->layer = track;
}

DriveWorld::~DriveWorld() {
    PlayerPrefs::DeleteAll();
}

GameObject* DriveWorld::AddBox(const std::string& name, Vector3 center, Vector3 size,
                               Quaternion rotation) {
    GameObject* box = GameObject::Create(name);
    box->transform()->SetPositionAndRotation(center, rotation);
    box->AddComponent<BoxCollider>()->size = size;
    return box;
}

Car_Controller* DriveWorld::SpawnCar(const std::string& resource, Vector3 position,
                                     const std::function<void(GameObject&, Car_Controller&)>& tweak,
                                     Quaternion rotation) {
    GameObject* original = Resources::LoadTemplate(resource);
    if (!original) return nullptr;
    // The clone sleeps until AwakeTree below, so the disabled drivers and the tweak are in place
    // before any Awake runs.
    GameObject* car = Object::CloneWithoutCallbacks(original, &scene(), nullptr);
    car->transform()->SetPositionAndRotation(position, rotation);
    auto* controller = car->GetComponent<Car_Controller>();
    // The tests are the drivers here.
    if (auto* player = car->GetComponent<PlayerControl>()) player->SetEnabled(false);
    if (auto* computer = car->GetComponent<OpponentControl>()) computer->SetEnabled(false);
    if (tweak && controller) tweak(*car, *controller);
    scene().AwakeTree(car);
    return controller;
}

float DriveWorld::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    // Adding 0.5 rounds to the nearest step, so a quotient just under 200 still gives 200.
    int limit = static_cast<int>(maxSeconds / 0.02f + 0.5f);
    for (int i = 0; i < limit; ++i) {
        // Checked before stepping: a condition that already holds returns 0, one met after three
        // steps 0.06.
        if (done()) return static_cast<float>(i) * 0.02f;
        Steps(1);
    }
    return done() ? maxSeconds : -1.0f;
}

float SpeedOf(Car_Controller& car) {
    return car.GetComponent<Rigidbody>()->velocity().magnitude();
}

Vector3 LocalVelocity(Car_Controller& car) {
    return car.transform()->InverseTransformDirection(car.GetComponent<Rigidbody>()->velocity());
}

void Launch(Car_Controller& car, float mps) {
    car.GetComponent<Rigidbody>()->SetVelocity(car.transform()->forward() * mps);
}

Vector3 ForcesOfOneStep(Car_Controller& car) {
    Rigidbody* body = car.GetComponent<Rigidbody>();
    // Forces left from earlier would otherwise count as this step's.
    body->sim().ClearForces();
    car.FixedUpdate();
    Vector3 force = body->sim().force[static_cast<int>(ForceMode::Force)];
    body->sim().ClearForces();
    return force;
}

// Negative when the car is being held back.
float ForwardPushOfOneStep(Car_Controller& car) {
    return Vector3::Dot(ForcesOfOneStep(car), car.transform()->forward());
}

}  // namespace paddock::test

/*
 * Sets up a silent engine with an empty scene and fills it with box colliders for the driver tests
 * to sense. The preferences are cleared before the engine is assembled, and the scene is opened
 * last, so objects can be added as soon as the constructor returns. Posts and car bodies differ
 * mainly in height: what should be seen crosses the sensor height, and a car's body box stays
 * under it.
 */
#include "DriverWorld.h"

#include <cmath>

#include "engine/assembly/EngineAssembly.h"
#include "platform/LayerMask.h"
#include "platform/Mathf.h"
#include "platform/PlayerPrefs.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace paddock::test {

namespace {
EngineOptions OneStepPerFrame() {
    EngineOptions o;
    o.contentRoot = PADDOCK_TEST_DATA_DIR "/content";
    o.fixedFrameTime = 0.02f;
    return o;
}
}  // namespace

DriverWorld::DriverWorld() : engine_(OneStepPerFrame()) {
    PlayerPrefs::DeleteAll();
    EngineAssembly::Assemble(engine_, {.sound = EngineAssembly::Sound::None, .input = false});
    engine_.NewScene("DriverWorld");
}

DriverWorld::~DriverWorld() {
    // Runs while the engine member still exists, and keeps preferences set by one test from
    // reaching the next.
    PlayerPrefs::DeleteAll();
}

GameObject* DriverWorld::AddBox(const std::string& name, Vector3 center, Vector3 size,
                                Quaternion rotation, const std::string& layer) {
    GameObject* box = GameObject::Create(name);
    box->layer = LayerMask::NameToLayer(layer);
    box->transform()->SetPositionAndRotation(center, rotation);
    box->AddComponent<BoxCollider>()->size = size;
    return box;
}

GameObject* DriverWorld::AddPostOnRay(float angle, float distance, const std::string& layer) {
    const float depth = 0.2f;
    const float rad = angle * Mathf::Deg2Rad;
    const Vector3 along(std::sin(rad), 0, std::cos(rad));
    // The centre lies half the depth past the face: for 90 degrees and 2 m it is at x = 2.1,
    // leaving the face at 2.0.
    Vector3 center = along * (distance + depth / 2);
    center.y = kRayHeight;
    return AddBox("Post", center, {0.2f, 2, depth}, Quaternion::AngleAxis(angle, Vector3::up()),
                  layer);
}

GameObject* DriverWorld::AddCarBody(const std::string& name, Vector3 position,
                                    Quaternion rotation) {
    GameObject* car = GameObject::Create(name);
    car->transform()->SetPositionAndRotation(position, rotation);
    auto* body = car->AddComponent<Rigidbody>();
    // Kinematic, so neither gravity nor contacts shift the car from where a test puts it.
    body->isKinematic = true;
    body->useGravity = false;
    // The body box stays below the sensor height, as on the real cars.
    auto* box = car->AddComponent<BoxCollider>();
    box->size = {1.5f, 0.4f, 4.9f};
    // The top is at 0.05 + 0.2 = 0.25 m, under the rays at 0.5 m.
    box->center = {0, 0.05f, 0};
    // A rear-wing-like block at the height of the sensors, so that a following car sees it.
    GameObject* wing = GameObject::Create(name + "Wing");
    wing->transform()->SetParent(car->transform(), false);
    // Spans 0.4 to 0.7 m in height, and its back face is 2.05 + 0.225 = 2.275 m behind the origin;
    // tests that set a gap to this car rely on that sum.
    wing->transform()->SetLocalPosition({0, 0.55f, -2.05f});
    wing->AddComponent<BoxCollider>()->size = {1.0f, 0.3f, 0.45f};
    return car;
}

}  // namespace paddock::test

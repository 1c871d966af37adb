// One fixed physics step of a full race: 18 four-wheel cars on a 4 km triangle-mesh track with
// barriers, plus the 3 slipstream and 9 sensor rays each car casts per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/bullet/BulletPhysicsSystem.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Mathf.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Mesh.h"

namespace paddock {
namespace {

constexpr float kDt = 0.02f;
constexpr int kCars = 18;
constexpr int kSegments = 2000;  // one every ~2 m
constexpr float kHalfWidth = 8.0f;

// Centre line of a wavy loop about 4 km round.
Vector3 Centre(float u) {
    float a = u * 2 * Mathf::PI;
    float r = 620 + 50 * std::sin(3 * a);
    return {r * std::cos(a), 2.0f * std::sin(5 * a), r * std::sin(a)};
}

std::shared_ptr<Mesh> TrackMesh(float& length) {
    auto m = std::make_shared<Mesh>();
    std::vector<int> road, walls;
    constexpr int kAcross = 9;
    length = 0;
    for (int i = 0; i <= kSegments; ++i) {
        float u = float(i % kSegments) / kSegments;
        Vector3 c = Centre(u), next = Centre(u + 1.0f / kSegments);
        if (i < kSegments) length += Vector3::Distance(c, next);
        Vector3 fwd = (next - c).normalized();
        Vector3 right = Vector3::Cross(Vector3::up(), fwd).normalized();
        for (int k = 0; k < kAcross; ++k)
            m->vertices.push_back(c + right * (-kHalfWidth + 2 * kHalfWidth * k / (kAcross - 1)));
        for (float side : {-1.0f, 1.0f}) {
            Vector3 base = c + right * (side * (kHalfWidth + 3));
            m->vertices.push_back(base);
            m->vertices.push_back(base + Vector3::up() * 1.2f);
        }
    }
    constexpr int kRow = kAcross + 4;
    for (int i = 0; i < kSegments; ++i) {
        int a = i * kRow, b = (i + 1) * kRow;
        for (int k = 0; k + 1 < kAcross; ++k)
            road.insert(road.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
        for (int w : {kAcross, kAcross + 2})
            walls.insert(walls.end(), {a + w, a + w + 1, b + w + 1, a + w, b + w + 1, b + w});
    }
    m->SetTriangles(road, 0);
    m->SetTriangles(walls, 1);
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

struct Car {
    GameObject* root;
    Rigidbody* body;
    WheelCollider* wheels[4];
    float u;  // where on the loop it started
};

class Race {
  public:
    Race() {
        LayerMask::Reset();
        LayerMask::SetLayerName(8, "IgnoreCollision");
        LayerMask::SetLayerName(9, "Track");
        LayerMask::SetCollides(8, 8, false);
        LayerMask::SetCollides(8, 0, false);
        scene_ = std::make_unique<Scene>("Bench");
        Scene::SetActive(scene_.get());
        physics_ = std::make_unique<BulletPhysicsSystem>();
        GameObject* track = scene_->CreateGameObject("Track");
        track->layer = 9;
        mesh_ = TrackMesh(length_);
        track->AddComponent<MeshCollider>()->sharedMesh = mesh_;
        for (int i = 0; i < kCars; ++i) cars_.push_back(MakeCar(i));
        for (int i = 0; i < 150; ++i) Step(false);  // on the springs and rolling
    }
    ~Race() {
        scene_.reset();
        physics_.reset();
    }

    Car MakeCar(int i) {
        Car car;
        car.u = 0.002f * (i / 2);
        Vector3 c = Centre(car.u), next = Centre(car.u + 0.001f);
        Vector3 fwd = (next - c).normalized();
        Vector3 right = Vector3::Cross(Vector3::up(), fwd).normalized();
        car.root = scene_->CreateGameObject("Car" + std::to_string(i));
        car.root->transform()->SetPosition(c + right * (i % 2 ? 3.0f : -3.0f) +
                                           Vector3::up() * 0.4f);
        car.root->transform()->SetRotation(Quaternion::LookRotation(fwd));
        car.body = car.root->AddComponent<Rigidbody>();
        car.body->mass = 700;
        car.body->SetCenterOfMass({0, 0.1f, 0});
        GameObject* shell = scene_->CreateGameObject("Body", car.root->transform());
        shell->transform()->SetLocalPosition({0, 0.45f, 0});
        shell->AddComponent<BoxCollider>()->size = {1.6f, 0.5f, 4.0f};
        Vector3 at[4] = {
            {-0.8f, 0.3f, 1.4f}, {0.8f, 0.3f, 1.4f}, {-0.8f, 0.3f, -1.4f}, {0.8f, 0.3f, -1.4f}};
        for (int w = 0; w < 4; ++w) {
            GameObject* go = scene_->CreateGameObject("Wheel", car.root->transform());
            go->transform()->SetLocalPosition(at[w]);
            car.wheels[w] = go->AddComponent<WheelCollider>();
        }
        return car;
    }

    // A crude driver: hold ~35 m/s and steer at a point 20 m ahead on the centre line.
    void Drive(Car& car) {
        Transform* t = car.root->transform();
        Vector3 p = t->position();
        float a = std::atan2(p.z, p.x);
        float u = a / (2 * Mathf::PI) + (a < 0 ? 1.0f : 0.0f);
        Vector3 target = Centre(u + 20.0f / length_);
        Vector3 local = t->InverseTransformPoint(target);
        float steer =
            Mathf::Clamp(std::atan2(local.x, local.z) * Mathf::Rad2Deg * 2, -30.0f, 30.0f);
        float speed = Vector3::Dot(car.body->velocity(), t->forward());
        float motor = speed < 35 ? 600.0f : 0.0f;
        for (int w = 0; w < 4; ++w) {
            car.wheels[w]->motorTorque = w >= 2 ? motor : 0;
            car.wheels[w]->steerAngle = w < 2 ? steer : 0;
            car.wheels[w]->brakeTorque = 0;
        }
    }

    // The rays the car code and the computer driver cast each step.
    int CastRays(Car& car) {
        static const float kSlip[3] = {-15, 0, 15};
        static const float kSensorAngle[9] = {0, 30, -30, 15, -15, 7, -7, 90, -90};
        static const float kSensorLength[9] = {8, 8, 8, 10, 10, 10, 10, 4, 4};
        Transform* t = car.root->transform();
        Vector3 origin = t->position() + Vector3::up() * 0.5f;
        int hits = 0;
        RaycastHit hit;
        for (float a : kSlip) {
            hits +=
                Physics::Raycast(origin, Quaternion::AngleAxis(a, t->up()) * t->forward(), hit, 20);
        }
        for (int i = 0; i < 9; ++i) {
            Vector3 dir = Quaternion::AngleAxis(kSensorAngle[i], t->up()) * t->forward();
            hits += Physics::Raycast(origin, dir, hit, kSensorLength[i]);
        }
        return hits;
    }

    int Step(bool rays = true) {
        int hits = 0;
        for (Car& c : cars_) {
            Drive(c);
            if (rays) hits += CastRays(c);
        }
        physics_->FixedStep(*scene_, kDt);
        return hits;
    }

    std::vector<Car>& cars() { return cars_; }
    BulletPhysicsSystem& physics() { return *physics_; }
    Scene& scene() { return *scene_; }
    float length() const { return length_; }
    int triangles() const { return mesh_->triangleCount(); }

  private:
    std::unique_ptr<BulletPhysicsSystem> physics_;
    std::unique_ptr<Scene> scene_;
    std::shared_ptr<Mesh> mesh_;
    std::vector<Car> cars_;
    float length_ = 0;
};

void BM_RaceStep(benchmark::State& state) {
    Race race;
    int hits = 0;
    for (auto _ : state) hits += race.Step(true);
    state.counters["rays/step"] = kCars * 12;
    state.counters["track km"] = race.length() / 1000;
    state.counters["triangles"] = race.triangles();
    state.counters["ray hits/step"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaceStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_StepWithoutRays(benchmark::State& state) {
    Race race;
    for (auto _ : state) race.Step(false);
}
BENCHMARK(BM_StepWithoutRays)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_RaysOnly(benchmark::State& state) {
    Race race;
    int hits = 0;
    for (auto _ : state) {
        for (Car& c : race.cars()) hits += race.CastRays(c);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaysOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace paddock

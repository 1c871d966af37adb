// One fixed physics step of a full race: 18 four-wheel cars on a 4 km triangle-mesh track with
// barriers, plus the 3 slipstream and 9 sensor rays each car casts per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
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

// Times a simulated race at a fixed 0.02 s step. A Race builds the track, then the cars, then runs
// a settling period, so the timed loops start from a race under way. A step takes each car through
// Drive, which reads its pose and sets its wheels, and optionally CastRays; then the physics
// system advances once for the whole scene. Mesh, starting grid, steering and respawns all take
// their positions from Centre, so a change to its shape moves them together. The cases are
// registered at run time, before main runs them.
constexpr float kDt = 0.02f;
constexpr int kCars = 18;
constexpr int kSegments = 2000;  // one every ~2 m
constexpr float kHalfWidth = 8.0f;

// Centre line of a wavy loop about 4 km round.
Vector3 Centre(float u) {
    // u is the fraction of a lap and repeats every 1, so callers may pass values past 1. The
    // radius stays between 570 and 670, never zero, so the angle of a point about the origin gives
    // u back; Drive relies on this.
    float a = u * 2 * Mathf::PI;
    float r = 620 + 50 * std::sin(3 * a);
    return {r * std::cos(a), 2.0f * std::sin(5 * a), r * std::sin(a)};
}

// The whole loop: road as sub-mesh 0 and the barriers as sub-mesh 1, or only one of them.
enum class Part { Both, Road, Barriers };
// Adds to length without clearing it, so the caller starts it at 0. Barriers add nothing, which
// keeps the lap from being counted twice when road and barriers are built separately.
std::shared_ptr<Mesh> TrackMesh(Part part, float& length) {
    constexpr int first = 0, count = kSegments;
    auto m = std::make_shared<Mesh>();
    std::vector<int> road, walls;
    constexpr int kAcross = 9;
    for (int i = first; i <= first + count; ++i) {
        // The last ring, i = 2000, wraps to u = 0 and repeats the first ring's positions as new
        // vertices. The loop closes without the index code having to wrap.
        float u = float(i % kSegments) / kSegments;
        Vector3 c = Centre(u), next = Centre(u + 1.0f / kSegments);
        if (i < first + count && part != Part::Barriers) length += Vector3::Distance(c, next);
        Vector3 fwd = (next - c).normalized();
        Vector3 right = Vector3::Cross(Vector3::up(), fwd).normalized();
        // Nine points at offsets -8, -6 ... 8 m, so the road is eight strips of 2 m.
        for (int k = 0; k < kAcross; ++k)
            m->vertices.push_back(c + right * (-kHalfWidth + 2 * kHalfWidth * k / (kAcross - 1)));
        // Each barrier stands 11 m from the centre line, 3 m beyond the road's edge, and is 1.2 m
        // high.
        for (float side : {-1.0f, 1.0f}) {
            Vector3 base = c + right * (side * (kHalfWidth + 3));
            m->vertices.push_back(base);
            m->vertices.push_back(base + Vector3::up() * 1.2f);
        }
    }
    // Vertices per ring: 0 to 8 are road, 9 and 10 the left barrier's foot and top, 11 and 12 the
    // right one's. This must match the push order above, or the triangles join the wrong points.
    constexpr int kRow = kAcross + 4;
    for (int i = 0; i < count; ++i) {
        int a = i * kRow, b = (i + 1) * kRow;
        // The corner order makes the road's faces point up. Eight strips of two triangles over
        // 2,000 segments give 32,000; the barriers add 8,000.
        for (int k = 0; k + 1 < kAcross; ++k)
            road.insert(road.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
        for (int w : {kAcross, kAcross + 2})
            walls.insert(walls.end(), {a + w, a + w + 1, b + w + 1, a + w, b + w + 1, b + w});
    }
    // A part built alone goes into sub-mesh 0, barriers included.
    if (part == Part::Barriers) {
        m->SetTriangles(walls, 0);
    } else {
        m->SetTriangles(road, 0);
        if (part == Part::Both) m->SetTriangles(walls, 1);
    }
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

// The pointers refer to objects created through the scene and are not released here, so a Car must
// not be used after its Race is gone.
struct Car {
    GameObject* root;
    Rigidbody* body;
    WheelCollider* wheels[4];
    float u;     // where on the loop it started
    float lane;  // metres right of the centre line
    int stuck = 0;
};

class Race {
  public:
    /// The track as one mesh collider, or (`separateBarriers`) road and barriers as two.
    explicit Race(bool separateBarriers) {
        // The layer table is static and outlives a Race, so each new one starts it afresh.
        LayerMask::Reset();
        LayerMask::SetLayerName(8, "IgnoreCollision");
        LayerMask::SetLayerName(9, "Track");
        LayerMask::SetCollides(8, 8, false);
        LayerMask::SetCollides(8, 0, false);
        scene_ = std::make_unique<Scene>("Bench");
        Scene::SetActive(scene_.get());
        physics_ = std::make_unique<BulletPhysicsSystem>();
        std::vector<Part> parts = separateBarriers ? std::vector<Part>{Part::Road, Part::Barriers}
                                                   : std::vector<Part>{Part::Both};
        for (Part part : parts) {
            GameObject* track =
                scene_->CreateGameObject(part == Part::Barriers ? "Barriers" : "Road");
            track->layer = 9;
            auto mesh = TrackMesh(part, length_);
            triangles_ += mesh->triangleCount();
            track->AddComponent<MeshCollider>()->sharedMesh = mesh;
            meshes_.push_back(mesh);
        }
        for (int i = 0; i < kCars; ++i) cars_.push_back(MakeCar(i));
        // 150 steps of 0.02 s are 3 s of race, run without rays and outside the timed loops.
        for (int i = 0; i < 150; ++i) Step(false);  // on the springs and rolling
    }
    // The scene goes first, so its bodies and colliders are destroyed while the physics system
    // still exists. The meshes, being members, outlive both.
    ~Race() {
        scene_.reset();
        physics_.reset();
    }

    Car MakeCar(int i) {
        Car car;
        // Integer division puts cars in pairs: 0 and 1 at u = 0, 2 and 3 at 0.002 (about 8 m on),
        // up to 16 and 17 at 0.016. Even cars take the left lane, odd ones the right.
        car.u = 0.002f * (i / 2);
        car.lane = i % 2 ? 3.0f : -3.0f;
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
        // Front left, front right, rear left, rear right: Drive steers indices 0 and 1 and powers
        // 2 and 3.
        Vector3 at[4] = {
            {-0.8f, 0.3f, 1.4f}, {0.8f, 0.3f, 1.4f}, {-0.8f, 0.3f, -1.4f}, {0.8f, 0.3f, -1.4f}};
        for (int w = 0; w < 4; ++w) {
            GameObject* go = scene_->CreateGameObject("Wheel", car.root->transform());
            go->transform()->SetLocalPosition(at[w]);
            car.wheels[w] = go->AddComponent<WheelCollider>();
        }
        return car;
    }

    // A crude driver: hold ~35 m/s in its lane, steering at a point 20 m ahead. A car that
    // left the road or stopped is put back, as the race does.
    void Drive(Car& car) {
        Transform* t = car.root->transform();
        Vector3 p = t->position();
        float a = std::atan2(p.z, p.x);
        // atan2 gives -PI to PI, so the negative half is moved up a lap: -PI/2 becomes -0.25 + 1 =
        // 0.75.
        float u = a / (2 * Mathf::PI) + (a < 0 ? 1.0f : 0.0f);
        Vector3 c = Centre(u);
        car.stuck = car.body->velocity().magnitude() < 2 ? car.stuck + 1 : 0;
        // Put back when over 3 m above or below the centre line, slower than 2 m/s for 101 steps
        // in a row (about 2 s), or tilted more than 60 degrees. It returns to its lane at its
        // present u, not to the grid.
        if (std::fabs(p.y - c.y) > 3 || car.stuck > 100 || t->up().y < 0.5f) {
            Vector3 fwd = (Centre(u + 0.001f) - c).normalized();
            Vector3 right = Vector3::Cross(Vector3::up(), fwd).normalized();
            t->SetPositionAndRotation(c + right * car.lane + Vector3::up() * 0.4f,
                                      Quaternion::LookRotation(fwd));
            car.body->SetVelocity(fwd * 20);
            car.body->SetAngularVelocity(Vector3::zero());
            car.stuck = 0;
            ++respawns_;
        }
        // Dividing by the lap length turns metres into a fraction of a lap, so the road must be
        // built before the first step.
        Vector3 ahead = Centre(u + 20.0f / length_);
        Vector3 along = (Centre(u + 20.0f / length_ + 0.001f) - ahead).normalized();
        Vector3 target = ahead + Vector3::Cross(Vector3::up(), along).normalized() * car.lane;
        Vector3 local = t->InverseTransformPoint(target);
        // The angle to the target is doubled, then limited: 2 m right and 20 m ahead is 5.7
        // degrees, steered as 11.4. Full lock is reached at 15.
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
        // Paired by index with kSensorAngle: the two sideways rays, last in both, reach 4 m.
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

    // All cars are driven and cast their rays before the single physics step, so no car reacts to
    // movement from the same step.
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
    int triangles() const { return triangles_; }
    int respawns() const { return respawns_; }

  private:
    std::unique_ptr<BulletPhysicsSystem> physics_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::shared_ptr<Mesh>> meshes_;
    int triangles_ = 0;
    int respawns_ = 0;
    std::vector<Car> cars_;
    float length_ = 0;
};

// Argument 0: the track is one mesh collider; 1: road and barriers are two.
void BM_RaceStep(benchmark::State& state) {
    Race race(state.range(0) != 0);
    int hits = 0;
    for (auto _ : state) hits += race.Step(true);
    // 3 + 9 rays per car, 216 in all; keep the 12 in line with the tables in CastRays.
    state.counters["rays/step"] = kCars * 12;
    state.counters["track km"] = race.length() / 1000;
    state.counters["triangles"] = race.triangles();
    state.counters["ray hits/step"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
    float speed = 0;
    for (Car& c : race.cars()) speed += c.body->velocity().magnitude() / kCars;
    state.counters["mean speed m/s"] = speed;
    // The divisor is simulated minutes, not wall time: 3,000 steps make one.
    state.counters["respawns/min"] = race.respawns() / (state.iterations() * kDt / 60.0);
}

// CastRays changes nothing on the cars, so the gap between this and BM_RaceStep is the rays'
// share.
void BM_StepWithoutRays(benchmark::State& state) {
    Race race(state.range(0) != 0);
    for (auto _ : state) race.Step(false);
}

// No step runs in the loop, so the cars stay where settling left them and each iteration casts the
// same rays.
void BM_RaysOnly(benchmark::State& state) {
    Race race(state.range(0) != 0);
    int hits = 0;
    for (auto _ : state) {
        for (Car& c : race.cars()) hits += race.CastRays(c);
    }
    benchmark::DoNotOptimize(hits);
}

// Each case with the track as one collider and as two, for a least time each; or, with
// PADDOCK_BENCH_ITERATIONS=N, exactly N steps each: then every run does the same work, and an
// instruction count under callgrind can be compared between builds.
void Register() {
    const char* fixed = std::getenv("PADDOCK_BENCH_ITERATIONS");
    // Unset, non-numeric, zero or negative values all end up on the minimum-time path below.
    const int iterations = fixed ? std::atoi(fixed) : 0;
    auto add = [iterations](const char* name, void (*run)(benchmark::State&), double minTime) {
        auto* b =
            benchmark::RegisterBenchmark(name, run)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
        if (iterations > 0) {
            b->Iterations(iterations);
        } else {
            b->MinTime(minTime);
        }
    };
    add("BM_RaceStep", BM_RaceStep, 2.0);
    add("BM_StepWithoutRays", BM_StepWithoutRays, 2.0);
    add("BM_RaysOnly", BM_RaysOnly, 1.0);
}

}  // namespace
}  // namespace paddock

int main(int argc, char** argv) {
    paddock::Register();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows; anything left over ends the program with 1 before a
    // benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

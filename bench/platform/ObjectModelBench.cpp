// Cost of the frame loop's callbacks: 1,000 objects with 3 components each, every component
// with FixedUpdate, Update and LateUpdate. Also counts heap allocations per steady-state frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The replaced new allocates with malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace paddock {
namespace {

struct Spinner : Component {
    float angle = 0, speed = 1;
    void FixedUpdate() override { speed += 0.001f; }
    void Update() override { angle += speed; }
    void LateUpdate() override { angle *= 0.999f; }
};

void BuildScene(Engine& engine) {
    engine.NewScene("Bench");
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = GameObject::Create("Object");
        for (int c = 0; c < 3; ++c) go->AddComponent<Spinner>();
    }
    engine.RunFrames(5);  // Starts done, lists warm
}

// One 1/60 s frame: 3,000 Update + 3,000 LateUpdate and, on five frames out of six, 3,000
// FixedUpdate calls.
void BM_FrameCallbacks(benchmark::State& state) {
    Engine engine;
    BuildScene(engine);
    long callbacks = 0;
    for (auto _ : state) {
        uint64_t before = Time::fixedStepCount();
        engine.RunFrame(1.0f / 60.0f);
        callbacks += 6000 + 3000 * static_cast<long>(Time::fixedStepCount() - before);
    }
    state.counters["ns_per_callback"] = benchmark::Counter(
        static_cast<double>(callbacks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameCallbacks)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    Engine engine;
    BuildScene(engine);
    long frames = 0;
    long before = g_allocations.load();
    for (auto _ : state) {
        engine.RunFrame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace paddock

BENCHMARK_MAIN();

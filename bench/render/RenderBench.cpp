// Drawing cost: one frame of the speedway race with 17 opponents (track, terrain, cars, HUD) at
// 1280×720 with its frame rate and glDraw* calls, the frame loop with drawing included, and the
// time from opening the window to the first race frame on screen. Runs in a hidden window (Xvfb
// or SDL's offscreen driver); GL work is waited for, so the times are what the frame costs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/RenderSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "race/RaceManager.h"

namespace paddock {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Seconds since this process started, from the kernel's start time (10 ms steps).
double ProcessAgeSeconds() {
    double uptime = 0;
    unsigned long long startTicks = 0;
    if (FILE* f = std::fopen("/proc/uptime", "r")) {
        if (std::fscanf(f, "%lf", &uptime) != 1) uptime = 0;
        std::fclose(f);
    }
    if (FILE* f = std::fopen("/proc/self/stat", "r")) {
        // Field 22 is the start time; the command name (field 2) may hold spaces, so skip
        // past its closing parenthesis first.
        char buf[1024] = {};
        size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = 0;
        const char* p = std::strrchr(buf, ')');
        if (p && std::sscanf(p + 2,
                             "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d "
                             "%*d %*d %*d %*d %llu",
                             &startTicks) != 1)
            startTicks = 0;
    }
    if (uptime <= 0 || startTicks == 0) return 0;
    return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU time of every thread of the process (the software rasteriser's included), in ms.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

struct Race {
    MemoryPreferencesStore store;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    // Start-up to the first race frame: window and GL context, the scene's load, that frame.
    double windowMs = 0, loadMs = 0, firstFrameMs = 0, sinceProcessStartMs = 0;

    bool Open(int opponents) {
        const Clock::time_point start = Clock::now();
        // Kept for the program's life (see SharedRace).
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        SdlWindow::Options o;
        o.hidden = true;
        o.vsync = false;
        window = SdlWindow::Open(o, error);
        if (!window) return false;
        EngineOptions eo;
        eo.contentRoot = PADDOCK_CONTENT_DIR;
        engine = std::make_unique<Engine>(eo);
        EngineAssembly::Options parts;
        parts.store = &store;
        parts.input = false;
        parts.window = window.get();
        parts.showFrames = false;  // frames are timed without a buffer swap
        render = EngineAssembly::Assemble(*engine, std::move(parts)).render;
        if (!render) return false;
        windowMs = MsSince(start);
        PlayerPrefs::SetInt("RaceType", 1);
        PlayerPrefs::SetInt("Opponents", opponents);
        RaceManager::playerAutopilot = true;
        const Clock::time_point loadStart = Clock::now();
        if (!engine->LoadSceneNow("speedway")) return false;
        loadMs = MsSince(loadStart);
        const Clock::time_point frameStart = Clock::now();
        engine->RunFrames(1);
        gl().Finish();
        firstFrameMs = MsSince(frameStart);
        sinceProcessStartMs = ProcessAgeSeconds() * 1000;
        engine->RunFrames(299);  // cars on the grid, the HUD up
        return true;
    }
    ~Race() {
        engine.reset();
        window.reset();
    }
};

// One window and race for the whole program: X servers do not take kindly to a stream of
// GL windows opened and closed in one process.
Race* SharedRace() {
    static Race* race = [] {
        auto* r = new Race();
        if (!r->Open(17)) {
            delete r;
            return static_cast<Race*>(nullptr);
        }
        return r;
    }();
    return race;
}

// Registered first, so the race it reports on is opened by it: the time is the window, the
// load and the first frame; since_start_ms also holds the program's own start.
void BM_TimeToFirstRaceFrame(benchmark::State& state) {
    Race* race = SharedRace();
    if (!race) {
        state.SkipWithError("no window or no race");
        return;
    }
    for (auto _ : state) {
        state.SetIterationTime((race->windowMs + race->loadMs + race->firstFrameMs) / 1000);
    }
    state.counters["window_ms"] = race->windowMs;
    state.counters["load_ms"] = race->loadMs;
    state.counters["first_frame_ms"] = race->firstFrameMs;
    state.counters["since_start_ms"] = race->sinceProcessStartMs;
}
BENCHMARK(BM_TimeToFirstRaceFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_DrawRaceFrame(benchmark::State& state) {
    Race* race = SharedRace();
    if (!race) {
        state.SkipWithError("no window or no race");
        return;
    }
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        race->render->Render(*race->engine->scene());
        gl().Finish();
    }
    const double seconds = MsSince(start) / 1000;
    const double cpuMs = ProcessCpuMs() - cpuStart;
    const auto& frame = race->render->lastFrame();
    state.counters["renderers"] = frame.renderers;
    state.counters["draw_calls"] = frame.drawCalls;
    state.counters["cameras"] = frame.cameras;
    state.counters["triangles"] = frame.triangles;
    state.counters["fps"] = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
    // All threads' CPU per frame: what the frame costs a machine that is busy with more.
    state.counters["all_threads_cpu_ms"] =
        state.iterations() > 0 ? cpuMs / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_DrawRaceFrame)->Unit(benchmark::kMillisecond);

void BM_RaceFrameWithDrawing(benchmark::State& state) {
    Race* race = SharedRace();
    if (!race) {
        state.SkipWithError("no window or no race");
        return;
    }
    for (auto _ : state) {
        race->engine->RunFrames(1);
        gl().Finish();
    }
}
BENCHMARK(BM_RaceFrameWithDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paddock

// Drawing cost: one frame of a race with 17 opponents, 18 modelled cars (track, terrain, cars,
// HUD), on the speedway and on a championship track, at each quality level (low: no shadows, no
// multisampling; medium and high: the sun's shadows and multisampling), with its frame rate
// and glDraw* calls; the same frame without shadows drawn in the same run, as the reference the
// shadowed frames are compared with (vs_no_shadows); the frame loop with drawing included; and
// the time from opening the window to the first race frame on screen. Runs in a hidden window
// (Xvfb or SDL's offscreen driver) of 1280x720, or PADDOCK_BENCH_SIZE (e.g. 1920x1080); GL
// work is waited for, so the times are what the frame costs. LP_NUM_THREADS sets the software
// rasteriser's threads.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/RenderSystem.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/render/Display.h"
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
        o.resizable = false;
        if (const char* size = std::getenv("PADDOCK_BENCH_SIZE")) {
            if (std::sscanf(size, "%dx%d", &o.width, &o.height) != 2) {
                o.width = 1280;
                o.height = 720;
            }
        }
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
        // The settings in force hold the window's size, so applying a quality keeps it.
        DisplaySettings display;
        display.size = {o.width, o.height};
        display.vsync = false;
        Display::Apply(display);
        PlayerPrefs::SetInt("RaceType", 1);
        PlayerPrefs::SetInt("Opponents", opponents);
        RaceManager::playerAutopilot = true;
        const Clock::time_point loadStart = Clock::now();
        if (!engine->LoadSceneNow("speedway")) return false;
        track = "speedway";
        loadMs = MsSince(loadStart);
        const Clock::time_point frameStart = Clock::now();
        engine->RunFrames(1);
        gl().Finish();
        firstFrameMs = MsSince(frameStart);
        sinceProcessStartMs = ProcessAgeSeconds() * 1000;
        engine->RunFrames(299);  // cars on the grid, the HUD up
        return true;
    }
    std::string track;

    /// The race on `name`, its cars on the grid.
    bool OnTrack(const std::string& name) {
        if (track == name) return true;
        render->SetDrawing(false);
        const bool ok = engine->LoadSceneNow(name);
        if (ok) engine->RunFrames(300);
        render->SetDrawing(true);
        track = ok ? name : "";
        return ok;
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

const char* const kTracks[] = {"speedway", "solenne_bowl"};
// Frames per second of the frame without shadows, per track and quality, from this run.
std::map<std::pair<int, int>, double>& Reference() {
    static std::map<std::pair<int, int>, double> fps;
    return fps;
}

// Arguments: the track (index into kTracks), the quality level (0 low .. 2 high), shadows
// drawn (1) or not (0, the reference).
void BM_DrawRaceFrame(benchmark::State& state) {
    Race* race = SharedRace();
    if (!race) {
        state.SkipWithError("no window or no race");
        return;
    }
    const int trackIndex = static_cast<int>(state.range(0));
    const int quality = static_cast<int>(state.range(1));
    const bool shadows = state.range(2) != 0;
    if (!race->OnTrack(kTracks[trackIndex])) {
        state.SkipWithError("the track does not load");
        return;
    }
    DisplaySettings display = Display::current();
    display.quality = static_cast<DisplaySettings::Quality>(quality);
    Display::Apply(display);
    race->render->SetShadowsEnabled(shadows);
    // The first frame at a setting makes its pictures and programs.
    race->render->Render(*race->engine->scene());
    gl().Finish();
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        race->render->Render(*race->engine->scene());
        gl().Finish();
    }
    const double seconds = MsSince(start) / 1000;
    const double cpuMs = ProcessCpuMs() - cpuStart;
    const auto& frame = race->render->lastFrame();
    race->render->SetShadowsEnabled(true);
    state.SetLabel(std::string(kTracks[trackIndex]) + " " +
                   DisplaySettings::QualityName(static_cast<DisplaySettings::Quality>(quality)) +
                   (shadows ? "" : " no shadows") + " " +
                   std::to_string(race->render->sceneWidth()) + "x" +
                   std::to_string(race->render->sceneHeight()) + " samples " +
                   std::to_string(race->render->sceneSamples()));
    const double fps = seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
    state.counters["renderers"] = frame.renderers;
    state.counters["draw_calls"] = frame.drawCalls;
    state.counters["shadow_draw_calls"] = frame.shadowDrawCalls;
    state.counters["cameras"] = frame.cameras;
    state.counters["triangles"] = frame.triangles;
    state.counters["shadow_triangles"] = frame.shadowTriangles;
    state.counters["fps"] = fps;
    if (!shadows) {
        Reference()[{trackIndex, quality}] = fps;
    } else if (auto it = Reference().find({trackIndex, quality});
               it != Reference().end() && fps > 0) {
        // Above 1: the shadowed frame takes that many times as long as the one without.
        state.counters["vs_no_shadows"] = it->second / fps;
    }
    // All threads' CPU per frame: what the frame costs a machine that is busy with more.
    state.counters["all_threads_cpu_ms"] =
        state.iterations() > 0 ? cpuMs / static_cast<double>(state.iterations()) : 0;
}
// Per track: the reference without shadows at medium first, then each level with shadows.
BENCHMARK(BM_DrawRaceFrame)
    ->ArgNames({"track", "quality", "shadows"})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Args({0, 2, 0})
    ->Args({0, 2, 1})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Args({1, 2, 0})
    ->Args({1, 2, 1})
    ->Unit(benchmark::kMillisecond);

void BM_RaceFrameWithDrawing(benchmark::State& state) {
    Race* race = SharedRace();
    if (!race) {
        state.SkipWithError("no window or no race");
        return;
    }
    if (!race->OnTrack(kTracks[0])) {
        state.SkipWithError("the track does not load");
        return;
    }
    DisplaySettings display = Display::current();
    display.quality = DisplaySettings::Quality::Medium;
    Display::Apply(display);
    for (auto _ : state) {
        race->engine->RunFrames(1);
        gl().Finish();
    }
}
BENCHMARK(BM_RaceFrameWithDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace paddock

// Drawing cost: one frame of the speedway race with 17 opponents (track, terrain, cars, HUD) at
// 1280×720, and
// the frame loop with drawing included. Runs in a hidden window (Xvfb or SDL's offscreen
// driver); GL work is waited for, so the times are what the frame costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/bullet/BulletPhysicsSystem.h"
#include "engine/core/Engine.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/RenderSystem.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/sdl/SdlWindow.h"
#include "platform/MemoryPreferencesStore.h"
#include "platform/PlayerPrefs.h"
#include "race/RaceManager.h"

namespace paddock {
namespace {

struct Race {
    MemoryPreferencesStore store;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;

    bool Open(int opponents) {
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
        engine->SetStore(&store);
        engine->AddSystem(std::make_unique<AudioSystem>(std::make_unique<RecordingAudioDevice>()));
        engine->AddSystem(std::make_unique<BulletPhysicsSystem>());
        auto r = RenderSystem::Create(&SdlWindow::GetProcAddress, error);
        if (!r) return false;
        render = r.get();
        engine->AddSystem(std::move(r));
        PlayerPrefs::SetInt("RaceType", 1);
        PlayerPrefs::SetInt("Opponents", opponents);
        RaceManager::playerAutopilot = true;
        if (!engine->LoadSceneNow("speedway")) return false;
        engine->RunFrames(300);  // cars on the grid, the HUD up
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

void BM_DrawRaceFrame(benchmark::State& state) {
    Race* race = SharedRace();
    if (!race) {
        state.SkipWithError("no window or no race");
        return;
    }
    for (auto _ : state) {
        race->render->Render(*race->engine->scene());
        gl().Finish();
    }
    state.counters["renderers"] = race->render->lastFrame().renderers;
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

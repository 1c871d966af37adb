// paddock: the game. Headless, it loads a scene, runs frames at a fixed frame time and can
// print the scene's state; the window comes with the renderer.
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/RaceRunner.h"
#include "engine/core/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/bullet/BulletPhysicsSystem.h"
#include "engine/core/SceneDump.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/openal/OpenALAudioDevice.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Scene.h"

using namespace paddock;

int main(int argc, char** argv) {
    std::string error;
    auto cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "paddock: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (!cl->headless) {
        Debug::LogWarning("This build has no window yet; running headless");
        cl->headless = true;
    }
    Application::SetHeadless(cl->headless);

    EngineOptions options;
    options.contentRoot = cl->content;
    options.seed = cl->seed;
    Engine engine(options);
    SqliteStore store(cl->profile.empty() ? SqliteStore::DefaultProfilePath() : cl->profile);
    engine.SetStore(&store);
    // Headless runs record what would be heard; the window plays through the sound card.
    std::unique_ptr<IAudioDevice> audio;
    if (!cl->headless) audio = OpenALAudioDevice::OpenDefault();
    if (!audio) audio = std::make_unique<RecordingAudioDevice>();
    engine.AddSystem(std::make_unique<AudioSystem>(std::move(audio)));
    engine.AddSystem(std::make_unique<BulletPhysicsSystem>());
    auto input = std::make_unique<InputSystem>();
    if (!cl->input.empty()) {
        auto script = ScriptedInputSource::Load(cl->input, error);
        if (!script) {
            Debug::LogError("Input script refused: " + error);
            return 1;
        }
        input->AddSource(std::move(script));
    }
    engine.AddSystem(std::move(input));

    if (RaceRunner::Wanted(*cl)) return RaceRunner(engine, *cl).Run(std::cout);

    std::string scene = cl->scene;
    if (scene.empty()) {
        const std::string* first = engine.buildList().NameAt(0);
        if (!first) {
            Debug::LogError("No scene to open: the build list is empty");
            return 1;
        }
        scene = *first;
    }
    if (!engine.LoadSceneNow(scene)) return 1;
    int frames = cl->frames >= 0 ? cl->frames : (cl->dump ? 0 : 600);
    engine.RunFrames(frames);
    if (cl->dump && engine.scene()) SceneDump::Write(*engine.scene(), std::cout);
    return 0;
}

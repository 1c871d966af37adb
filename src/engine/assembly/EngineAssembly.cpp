#include "engine/assembly/EngineAssembly.h"

#include "engine/audio/AudioSystem.h"
#include "engine/bullet/BulletPhysicsSystem.h"
#include "engine/core/Engine.h"
#include "engine/gl/RenderSystem.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/openal/OpenALAudioDevice.h"
#include "engine/sdl/SdlInputSource.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/SdlWindowSystem.h"

namespace paddock {

EngineAssembly::Systems EngineAssembly::Assemble(Engine& engine, Options options) {
    Systems built;
    if (options.store) engine.SetStore(options.store);
    AddAudio(engine, options, built);
    if (!built.error.empty()) return built;
    AddPhysics(engine, options, built);
    AddInput(engine, options, built);
    AddRenderer(engine, options, built);
    if (!built.error.empty()) return built;
    AddWindow(engine, options, built);
    return built;
}

void EngineAssembly::AddAudio(Engine& engine, const Options& options, Systems& built) {
    std::unique_ptr<IAudioDevice> device;
    switch (options.sound) {
        case Sound::None:
            return;
        case Sound::Recording:
            break;
        case Sound::SoundCard: {
            auto card = OpenALAudioDevice::OpenDefault();
            built.openal = card.get();
            device = std::move(card);
            break;
        }
        case Sound::Loopback: {
            auto loopback = OpenALAudioDevice::OpenLoopback(options.loopbackRate,
                                                            options.loopbackChannels, &built.error);
            if (!loopback) {
                if (built.error.empty()) built.error = "no OpenAL loopback device";
                return;
            }
            built.openal = loopback.get();
            device = std::move(loopback);
            break;
        }
    }
    // Recording, or a sound card that could not be had: what would be heard is recorded.
    if (!device) {
        auto recording = std::make_unique<RecordingAudioDevice>();
        recording->SetHistoryLimit(options.recordingHistoryLimit);
        built.recording = recording.get();
        device = std::move(recording);
    }
    auto audio = std::make_unique<AudioSystem>(std::move(device));
    built.audio = audio.get();
    engine.AddSystem(std::move(audio));
}

void EngineAssembly::AddPhysics(Engine& engine, const Options& options, Systems& built) {
    if (!options.physics) return;
    auto physics = std::make_unique<BulletPhysicsSystem>();
    built.physics = physics.get();
    engine.AddSystem(std::move(physics));
}

void EngineAssembly::AddInput(Engine& engine, Options& options, Systems& built) {
    if (!options.input) return;
    auto input = std::make_unique<InputSystem>();
    for (auto& source : options.inputSources) input->AddSource(std::move(source));
    if (options.window && options.windowInput)
        input->AddSource(std::make_unique<SdlInputSource>(options.window));
    built.input = input.get();
    engine.AddSystem(std::move(input));
}

void EngineAssembly::AddRenderer(Engine& engine, const Options& options, Systems& built) {
    if (!options.window || !options.render) return;
    auto render = RenderSystem::Create(&SdlWindow::GetProcAddress, built.error);
    if (!render) {
        if (built.error.empty()) built.error = "the renderer could not start";
        return;
    }
    render->SetShowFrameRate(options.showFrameRate);
    built.render = render.get();
    engine.AddSystem(std::move(render));
}

void EngineAssembly::AddWindow(Engine& engine, const Options& options, Systems& built) {
    if (!options.window || !options.showFrames) return;
    auto window = std::make_unique<SdlWindowSystem>(*options.window);
    if (RenderSystem* renderer = built.render)
        window->SetFrameReader([renderer](int& w, int& h) { return renderer->ReadScreen(w, h); });
    built.window = window.get();
    engine.AddSystem(std::move(window));
}

}  // namespace paddock

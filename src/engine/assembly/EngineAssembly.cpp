/*
 * Builds the engine's systems from a set of options and reports them back. Audio, physics, input,
 * renderer and window are added in that order, each one optional. The engine takes ownership of
 * the systems, while the returned struct holds plain pointers for access and an error text. Sound
 * card, loopback, window input, rendering and the window system come from a shared table of
 * desktop parts, which may be absent.
 */
#include "engine/assembly/EngineAssembly.h"

#include "engine/audio/AudioSystem.h"
#include "engine/bullet/BulletPhysicsSystem.h"
#include "engine/core/Engine.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/input/InputSystem.h"

namespace paddock {

const EngineAssembly::DesktopParts* EngineAssembly::desktop_ = nullptr;

// Only the pointer is kept, so the parts must outlive their use, and they have to be provided
// before Assemble for it to find them.
void EngineAssembly::ProvideDesktopParts(const DesktopParts* parts) {
    desktop_ = parts;
}

// Options come by value because AddInput moves the input sources out of them. On an error, the
// systems added so far stay in the engine; the caller has to check the error text.
EngineAssembly::Systems EngineAssembly::Assemble(Engine& engine, Options options) {
    Systems built;
    if (options.store) engine.SetStore(options.store);
    AddAudio(engine, options, built);
    if (!built.error.empty()) return built;
    // Physics and input report no errors, so the next check waits until after the renderer.
    AddPhysics(engine, options, built);
    AddInput(engine, options, built);
    AddRenderer(engine, options, built);
    if (!built.error.empty()) return built;
    AddWindow(engine, options, built);
    return built;
}

void EngineAssembly::AddAudio(Engine& engine, const Options& options, Systems& built) {
    std::unique_ptr<IAudioDevice> device;
    // None adds no audio system and is not an error. Loopback must have its device, so a failure
    // there stops the assembly, while a sound card falls back to recording.
    switch (options.sound) {
        case Sound::None:
            return;
        case Sound::Recording:
            break;
        case Sound::SoundCard:
            // Without the desktop parts there is no sound card to open: recorded, as when
            // the card cannot be had.
            if (desktop_) device = desktop_->openSoundCard(built.openal);
            break;
        case Sound::Loopback: {
            if (!desktop_) {
                built.error = "this program is built without OpenAL";
                return;
            }
            device = desktop_->openLoopback(options.loopbackRate, options.loopbackChannels,
                                            built.error, built.openal);
            if (!device) {
                // A reason given by the desktop parts is kept; the general text only fills an
                // empty one, since Assemble detects failure by the text alone.
                if (built.error.empty()) built.error = "no OpenAL loopback device";
                return;
            }
            break;
        }
    }
    // Recording, or a sound card that could not be had: what would be heard is recorded.
    if (!device) {
        auto recording = std::make_unique<RecordingAudioDevice>();
        recording->SetHistoryLimit(options.recordingHistoryLimit);
        // The pointer is taken before the move, after which the device belongs to the audio system
        // and lives only as long as that does.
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
    // The window's source is added after those from the options, and only when a window, the
    // option and the desktop parts are all there.
    if (options.window && options.windowInput && desktop_)
        input->AddSource(desktop_->windowInput(options.window));
    built.input = input.get();
    engine.AddSystem(std::move(input));
}

void EngineAssembly::AddRenderer(Engine& engine, const Options& options, Systems& built) {
    // Running without a window or with rendering off is a valid choice, so it ends here without an
    // error, before the desktop parts are required.
    if (!options.window || !options.render) return;
    if (!desktop_) {
        built.error = "this program is built without a renderer";
        return;
    }
    auto render = desktop_->renderer(options.showFrameRate, built.error, built.render);
    if (!render) {
        if (built.error.empty()) built.error = "the renderer could not start";
        return;
    }
    engine.AddSystem(std::move(render));
}

void EngineAssembly::AddWindow(Engine& engine, const Options& options, Systems& built) {
    // Missing desktop parts are no error here: a window without rendering simply gets no window
    // system.
    if (!options.window || !options.showFrames || !desktop_) return;
    // Has to follow AddRenderer, because it passes on the built.render value left by that step.
    engine.AddSystem(desktop_->windowSystem(*options.window, built.render, built.window));
}

}  // namespace paddock

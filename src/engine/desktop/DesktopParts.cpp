// The sound card, window and OpenGL parts of the engine's assembly, handed to EngineAssembly
// when this library is linked in (every program but the headless race benchmark).
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/EngineSystem.h"
#include "engine/gl/RenderSystem.h"
#include "engine/openal/OpenALAudioDevice.h"
#include "engine/sdl/SdlInputSource.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/SdlWindowSystem.h"

namespace paddock {

namespace {

std::unique_ptr<IAudioDevice> OpenSoundCard(OpenALAudioDevice*& built) {
    auto card = OpenALAudioDevice::OpenDefault();
    built = card.get();
    return card;
}

std::unique_ptr<IAudioDevice> OpenLoopback(int rate, int channels, std::string& error,
                                           OpenALAudioDevice*& built) {
    auto loopback = OpenALAudioDevice::OpenLoopback(rate, channels, &error);
    built = loopback.get();
    return loopback;
}

std::unique_ptr<IInputSource> WindowInput(SdlWindow* window) {
    return std::make_unique<SdlInputSource>(window);
}

std::unique_ptr<EngineSystem> Renderer(bool showFrameRate, std::string& error,
                                       RenderSystem*& built) {
    auto render = RenderSystem::Create(&SdlWindow::GetProcAddress, error);
    if (render) render->SetShowFrameRate(showFrameRate);
    built = render.get();
    return render;
}

std::unique_ptr<EngineSystem> WindowSystem(SdlWindow& window, RenderSystem* renderer,
                                           SdlWindowSystem*& built) {
    auto system = std::make_unique<SdlWindowSystem>(window);
    if (renderer)
        system->SetFrameReader([renderer](int& w, int& h) { return renderer->ReadScreen(w, h); });
    built = system.get();
    return system;
}

constexpr EngineAssembly::DesktopParts kParts{&OpenSoundCard, &OpenLoopback, &WindowInput,
                                              &Renderer, &WindowSystem};

// Runs at start-up: every program links our libraries whole, so this is never left out.
const bool kProvided = (EngineAssembly::ProvideDesktopParts(&kParts), true);

}  // namespace

}  // namespace paddock

// The browser's sound card for the engine's assembly: emscripten's OpenAL on Web Audio. It has
// no loopback mixing, and the window parts come from CanvasAssembly instead.
#include "engine/assembly/EngineAssembly.h"
#include "engine/openal/OpenALAudioDevice.h"

namespace paddock {

namespace {

std::unique_ptr<IAudioDevice> OpenSoundCard(OpenALAudioDevice*& built) {
    auto card = OpenALAudioDevice::OpenDefault();
    built = card.get();
    return card;
}

std::unique_ptr<IAudioDevice> OpenLoopback(int, int, std::string& error, OpenALAudioDevice*&) {
    error = "the browser's OpenAL has no loopback mixing";
    return nullptr;
}

constexpr EngineAssembly::DesktopParts kParts{&OpenSoundCard, &OpenLoopback, nullptr, nullptr,
                                              nullptr};

// Runs at start-up: the program links our libraries whole, so this is never left out.
const bool kProvided = (EngineAssembly::ProvideDesktopParts(&kParts), true);

}  // namespace

}  // namespace paddock

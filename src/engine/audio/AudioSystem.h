#pragma once
// Keeps the sound device in step with the scene: once a frame it lets the device's clock run,
// moves the ear to the listener, applies the global volume, sends every enabled source's
// volume, pitch and position to its voices and frees the voices that have finished.
#include <memory>

#include "engine/core/EngineSystem.h"
#include "platform/audio/IAudioDevice.h"

namespace paddock {

class AudioSystem : public EngineSystem {
public:
    /// Owns `device` and installs it for the audio classes; null runs silent.
    explicit AudioSystem(std::unique_ptr<IAudioDevice> device);
    ~AudioSystem() override;

    IAudioDevice* device() const { return device_.get(); }

    void BeginFrame(Scene& scene) override;
    void EndFrame(Scene& scene) override;

private:
    std::unique_ptr<IAudioDevice> device_;
};

}  // namespace paddock

#pragma once
// Keeps the sound device in step with the scene: once a frame it lets the device's clock run,
// moves the ear to the listener, applies the global volume, sends every enabled source's
// volume, pitch and position to its voices and frees the voices that have finished. Before
// that it stages the effects' loops: their heard levels set the mixer's loop gain (GainStage).
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "platform/audio/GainStage.h"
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
    void StageLoops();

    std::unique_ptr<IAudioDevice> device_;
    GainStage stage_;
    std::vector<float> levels_;  // reused each frame
};

}  // namespace paddock

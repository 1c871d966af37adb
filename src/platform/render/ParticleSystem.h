#pragma once
// A particle emitter (nitro flames, tyre smoke). Particles are simulated here on game time,
// every frame, so headless runs and tests see the same particles the renderer draws; each
// particle starts at the emitter, flies inside a cone around the emitter's forward axis,
// fades from the start colour to the end colour and dies after its lifetime. Room for
// maxParticles is taken when the emitter wakes, so emitting never allocates.
#include <cstdint>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"

namespace paddock {

class ParticleSystem : public Component {
  public:
    struct Particle {
        Vector3 position;  ///< world space (m)
        Vector3 velocity;  ///< (m/s)
        float age = 0;     ///< (s)
        float lifetime = 1;
        float size = 1;  ///< (m)
    };

    float emissionRate = 10;  ///< particles per second
    float startLifetime = 1;  ///< (s)
    float startSpeed = 5;     ///< (m/s)
    float startSize = 0.3f;   ///< (m)
    float endSizeScale = 1;   ///< size at the end of life, times the start size
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float coneAngle = 25;       ///< half-angle of the emission cone (degrees)
    float gravityModifier = 0;  ///< times the world's gravity
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool additive = false;  ///< glows (flames) instead of covering (smoke)

    static void Reflect(TypeBuilder<ParticleSystem>& t) {
        t.Field("emissionRate", &ParticleSystem::emissionRate)
            .Field("startLifetime", &ParticleSystem::startLifetime)
            .Field("startSpeed", &ParticleSystem::startSpeed)
            .Field("startSize", &ParticleSystem::startSize)
            .Field("endSizeScale", &ParticleSystem::endSizeScale)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("endColor", &ParticleSystem::endColor)
            .Field("coneAngle", &ParticleSystem::coneAngle)
            .Field("gravityModifier", &ParticleSystem::gravityModifier)
            .Field("maxParticles", &ParticleSystem::maxParticles)
            .Field("playOnAwake", &ParticleSystem::playOnAwake)
            .Field("additive", &ParticleSystem::additive);
    }

    void Play() { playing_ = true; }
    /// Stops emitting; living particles play out.
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    /// Removes every particle at once.
    void Clear() { particles_.clear(); }
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Particles the emitter has room for without allocating: maxParticles from its Awake on.
    int particleCapacity() const { return static_cast<int>(particles_.capacity()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Colour of a particle at its age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    /// Advances the particles by `dt` seconds and emits at the rate (Update does it on game
    /// time; tests may call it directly).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;

  private:
    float Random01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitDebt_ = 0;  // fraction of a particle owed to the next frame
    uint32_t rng_ = 0;
};

}  // namespace paddock

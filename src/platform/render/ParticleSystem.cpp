/*
 * Moves, ages and spawns particles in one vector, in world space, so a moving emitter leaves
 * living ones behind. Update drives Simulate, which removes expired particles before it calls
 * Emit, so freed places can be refilled in the same step and new particles start at age 0.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Quaternion.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace paddock {

namespace {
// Each emitter has its own sequence, so particles never disturb the game's random numbers
// and a run stays the same from one start to the next.
uint32_t NextSeed() {
    static uint32_t seed = 0x9E3779B9u;
    seed += 0x6D2B79F5u;
    // The low bit keeps the seed non-zero; the xorshift in Random01 would stay at 0 forever.
    return seed | 1u;
}
constexpr float kGravity = 9.81f;  // (m/s²)
}  // namespace

void ParticleSystem::Awake() {
    rng_ = NextSeed();
    particles_.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

float ParticleSystem::Random01() {
    if (rng_ == 0) rng_ = NextSeed();
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    Transform* t = transform();
    Vector3 origin = t ? t->position() : Vector3::zero();
    Quaternion rot = t ? t->rotation() : Quaternion::identity();
    float cone = std::clamp(coneAngle, 0.0f, 180.0f) * 3.14159265f / 180.0f;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction inside the cone, evenly over its cap.
        float cosMax = std::cos(cone);
        // Uniform in the cosine, which gives equal areas equal chance; at 180 degrees cosMax is -1
        // and cz spans the whole sphere.
        float cz = 1 - Random01() * (1 - cosMax);
        float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
        float phi = Random01() * 6.2831853f;
        Vector3 dir{sz * std::cos(phi), sz * std::sin(phi), cz};
        Particle p;
        p.position = origin;
        p.velocity = rot * dir * startSpeed;
        // The floor keeps ColorOf and SizeOf from dividing by zero.
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= kGravity * gravityModifier * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_ || emissionRate <= 0) {
        emitDebt_ = 0;
        return;
    }
    // At 10 per second and dt 0.0625 the debt is 0.625 and nothing is emitted; the next step
    // reaches 1.25, emits one and keeps 0.25.
    emitDebt_ += emissionRate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(startColor, endColor, p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Size 0.3 with endSizeScale 2 gives 0.45 at half life.
    return p.size * (1 + (endSizeScale - 1) * t);
}

PADDOCK_REGISTER_COMPONENT(ParticleSystem)

}  // namespace paddock

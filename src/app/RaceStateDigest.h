#pragma once
// The racers' state folded into one number, step by step: the pose and velocities of every
// racer's body after each fixed step. A replay's recording and its playback keep one each; the
// same race gives the same number, a race that went otherwise almost surely another.
#include <cstdint>
#include <vector>

namespace paddock {

class Rigidbody;
class Scene;

class RaceStateDigest {
  public:
    /// Folds in the racers of `scene` as they stand now.
    void Step(Scene& scene);
    uint64_t value() const { return hash_; }

  private:
    void Byte(uint8_t b) {
        hash_ ^= b;
        hash_ *= 0x100000001b3ull;  // FNV-1a, 64 bits
    }
    void U32(uint32_t v);

    uint64_t hash_ = 0xcbf29ce484222325ull;
    std::vector<Rigidbody*> bodies_;
    uint64_t stamp_ = ~0ull;
};

}  // namespace paddock

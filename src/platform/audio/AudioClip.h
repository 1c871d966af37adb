#pragma once
// A sound: mono float samples at a sample rate. Clips are shared data (loaded once by resource
// path, or made in code) and are never changed once built, so voices may hold them while
// they play.
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.h"

namespace paddock {

struct AudioClip : Asset {
    std::string name;            ///< e.g. "Button"; the last part of the resource path
    int frequency = 44100;       ///< (samples per second)
    std::vector<float> samples;  ///< mono, -1..1

    int sampleCount() const { return static_cast<int>(samples.size()); }
    /// (s)
    float length() const {
        return frequency > 0 ? static_cast<float>(samples.size()) / static_cast<float>(frequency)
                             : 0.0f;
    }

    /// The largest magnitude of the samples, worked out once (the samples never change).
    float peak() const;

    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int frequency);

  private:
    mutable float peak_ = -1;  // -1: not worked out yet
};

}  // namespace paddock

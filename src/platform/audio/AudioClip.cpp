/*
 * Builds a shared clip by moving the name and samples out of its by-value parameters, so no
 * samples are copied here.
 */
#include "platform/audio/AudioClip.h"

#include <utility>

namespace paddock {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples = std::move(samples);
    clip->frequency = frequency;
    return clip;
}

}  // namespace paddock

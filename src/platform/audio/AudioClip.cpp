/*
 * Builds shared clips and finds a clip's peak on first request, keeping it in the clip.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace paddock {

float AudioClip::peak() const {
    if (peak_ < 0) {
        float p = 0;
        for (float s : samples) {
            // NaN and infinite samples are skipped; with none left the peak is 0, which still
            // counts as worked out.
            if (std::isfinite(s)) p = std::max(p, std::fabs(s));
        }
        peak_ = p;
    }
    return peak_;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples = std::move(samples);
    clip->frequency = frequency;
    return clip;
}

}  // namespace paddock

#pragma once
// Builds the game's sounds and music from small JSON recipes, so no recorded sound ships with it.
//
// A recipe mixes layers into one mono clip:
//   { "sampleRate": 44100, "length": 0.3, "loop": false, "gain": 1, "normalize": 0.9,
//     "layers": [ { "wave": "sine", "frequency": [880, 440], "sweep": "exponential",
//                   "start": 0, "length": 0.2, "gain": 0.5, "duty": 0.5, "seed": 7,
//                   "envelope": { "attack": 0.01, "decay": 0.05, "sustain": 0.6, "release": 0.1 },
//                   "vibrato": { "rate": 6, "depth": 0.01 }, "tremolo": { "rate": 30, "depth": 0.3
//                   }, "pitchDrop": { "ratio": 3, "time": 0.03 },
//                   "filters": [ { "type": "lowpass", "cutoff": [4000, 800] } ], "notes": ["A4",
//                   "-", "C#5:2", "E5@0.5"], "step": 0.25 } ] }
// Waves: sine, square (duty), saw, triangle, noise (seeded, so clips are the same every run).
// A frequency or cutoff given as [from, to] sweeps over the layer. With "notes" the layer is a
// sequence: each note (name and octave, "-" a rest, ":n" n steps long, "@v" at level v of the
// layer's gain; "x" a hit of noise) lasts "step" seconds and gets the envelope; "pitchDrop"
// starts every note "ratio" times higher and lets it fall to its pitch in about "time" seconds
// (drums). "length" defaults to the end of the last layer, at most 600 s; "loop" crossfades the
// tail into the head so the clip repeats without a click, and takes out the clip's average.
// Unknown keys are errors.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/AudioClip.h"

namespace paddock {

class ClipSynth {
  public:
    /// The clip the recipe describes, or null with the reason in `error`. Long clips are made on
    /// up to `threads` threads (0: as many as the machine has, at most 8); the samples are the
    /// same for any number.
    static std::shared_ptr<AudioClip> Build(const nlohmann::json& recipe, const std::string& name,
                                            std::string* error, int threads = 0);
    /// The recipe "<content>/resources/<resourcePath>.json" built into a clip named after the
    /// path's last part; a missing or malformed recipe is logged (file and reason) and gives null.
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    /// Makes Resources::Load<AudioClip> build clips from recipes. Done when the library loads.
    static void RegisterLoader();
};

}  // namespace paddock

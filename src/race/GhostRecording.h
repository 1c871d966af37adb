#pragma once
// A time-trial lap's ghost as it is kept in the profile, one per track beside the best time, so
// that the best lap can be raced again after the game restarts.
//
// The value is base64 text (the profile and its export keep it as a string) of: "PGHOST",
// the format version (u16), the sample count (u32), the lap time (f32), per sample the
// position (3 × f32), rotation (4 × f32) and wheel angles (3 × f32), then the SHA-256 of
// everything before it. Little-endian throughout. Anything else is refused whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "race/GhostVehicle.h"

namespace paddock {

class GhostRecording {
  public:
    static constexpr uint16_t kFormatVersion = 1;
    /// Half an hour of physics steps: a longer lap is no lap worth keeping, and a count above it
    /// is damage, not data.
    static constexpr uint32_t kMaxSamples = 30 * 60 * 60;

    struct Lap {
        float lapTime = 0;  ///< (s)
        std::vector<GhostVehicle::Sample> samples;
    };

    static std::string Encode(const Lap& lap);
    /// Null with the reason when `text` is not a whole, undamaged ghost.
    static std::optional<Lap> Decode(std::string_view text, std::string& error);

    /// The saved ghost of `track`; null when there is none or it cannot be used (said in the
    /// log, the stored value left as it is).
    static std::optional<Lap> Load(const std::string& track);
    /// Keeps the lap as the track's ghost when it is faster than the saved one (or none or only
    /// a damaged one is saved). True when it was stored.
    static bool Offer(const std::string& track, float lapTime,
                      const std::vector<GhostVehicle::Sample>& samples);
};

}  // namespace paddock

#pragma once
// A recorded race: what the game was (its version and a hash of its content), how the race was
// set up (the options, and the profile's keys as they stood when it began), and for every frame
// the frame time and what the player's hands gave the race: every axis and button of the input
// table as the game read it, the last input kind, the tilt and the on-screen driving buttons
// held, and the devices the machine had. Bindings do not matter: the
// values are the ones read after them. Checks of the racers' state every so many frames tell a
// playback that parts from its recording.
//
// The file: "PADDOCK REPLAY\n" and a zero byte, the format version (u32), the payload's size
// (u64), the payload, and the SHA-256 of everything before it. Little-endian throughout. Frames
// are kept as runs of equal frames, so a race driven by the computer takes a few bytes a second.
// Format 2 added the race screen's buttons (the names of those held and of those clicked, and
// per frame a mask of the held and a list of the clicked) and the devices (at the start and per
// frame: they choose the control set); a format 1 replay has none of them and plays back on
// the machine's own devices.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/IPreferencesStore.h"
#include "platform/Vector3.h"
#include "platform/input/Input.h"
#include "platform/input/InputDevices.h"

namespace paddock {

class ReplayFile {
  public:
    static constexpr uint32_t kFormatVersion = 2;
    static constexpr uint32_t kOldestFormat = 1;
    static constexpr uint64_t kMaxFrames = 100'000'000;  // over 400 hours at 60 frames a second

    struct Settings {
        std::string scene;
        std::string raceType;  ///< the --race-type name; empty: the stored one
        std::optional<int> laps, opponents;
        uint64_t seed = 1;
        bool autopilot = false;
        bool untilFinish = false;
        int frames = -1;
        /// Recorded in the window up to where its player saved it: played back, it runs its
        /// frames rather than to the line, and the post-race panels after them hands off.
        bool endsWhereSaved = false;
        bool operator==(const Settings&) const = default;
    };

    struct AxisSample {
        float value = 0, raw = 0;
        bool held = false, down = false, up = false;
    };
    struct Frame {
        float deltaTime = 0;
        std::vector<AxisSample> axes;  ///< in the order of axisNames
        InputKind kind = InputKind::None;
        Vector3 acceleration;
        uint32_t touch = 0;           ///< bit i: the button touchNames[i] held
        uint32_t devices = 0;         ///< DeviceBits of the machine's devices this frame
        std::vector<uint8_t> clicks;  ///< the buttons of clickNames clicked, in order
        /// Bit for bit: a replay keeps -0 and 0 apart.
        bool SameAs(const Frame& other) const;
    };
    struct Run {
        uint32_t count = 0;
        Frame frame;
    };
    struct Check {
        uint64_t frame = 0;  ///< frames run before it
        uint64_t hash = 0;
    };

    std::string gameVersion;
    std::string contentHash;
    Settings settings;
    std::vector<PreferenceEntry> profile;  ///< sorted by key
    std::vector<std::string> axisNames;
    std::vector<std::string> touchNames;  ///< the on-screen buttons recorded
    std::vector<std::string> clickNames;  ///< the on-screen buttons whose clicks are recorded
    /// The devices before the first frame; absent in a format 1 replay.
    std::optional<uint32_t> startDevices;
    std::vector<Run> runs;
    std::vector<Check> checks;

    /// Devices packed: keyboard 1, touch screen 2, accelerometer 4, game controllers from bit 8.
    static uint32_t DeviceBits(const InputDevices& devices);
    /// Null when `bits` is no packing of DeviceBits.
    static std::optional<InputDevices> DevicesOf(uint32_t bits);

    uint64_t FrameCount() const;
    /// Appends a frame, joining it to the last run when equal.
    void Append(const Frame& frame);
    /// The frame read from the input state now, with `deltaTime`.
    Frame Sample(float deltaTime) const;
    /// The same into `frame`, reusing its storage: a recording samples every frame. The
    /// names must be the input table's own (as a recording's are).
    void SampleInto(Frame& frame, float deltaTime) const;
    /// Input's replayed values for `frame`.
    std::vector<Input::ReplayedAxis> Replayed(const Frame& frame) const;

    std::string Serialize() const;
    /// Null with the reason when `bytes` is not a whole, undamaged replay of this format.
    static std::optional<ReplayFile> Parse(const std::string& bytes, std::string& error);
    /// `bytes` with the checksum made right again (the fuzz harness reaches past it this way).
    static std::string Resealed(std::string bytes);

    bool Save(const std::string& path, std::string& error) const;
    static std::optional<ReplayFile> Load(const std::string& path, std::string& error);
};

}  // namespace paddock

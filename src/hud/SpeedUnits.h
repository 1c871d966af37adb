#pragma once
// The player's choice of speed unit and of the HUD's true-speed readout, from the profile. The
// game counts speeds in whole mph; this is where a speed becomes text in the chosen unit, so
// every speed the player reads (speed-trap messages, standings, the garage, the readout)
// follows one setting. With mph every text is exactly what it was.
#include <string>

namespace paddock {

class SpeedUnits {
  public:
    enum class Unit { Mph, Kmh };

    /// The stored unit; an absent or unknown "SpeedUnit" reads as mph.
    static Unit Stored();
    static void Store(Unit unit);
    /// Whether the HUD's readout shows the car's speed in the unit instead of its doubled figure.
    static bool TrueSpeed();
    static void StoreTrueSpeed(bool on);

    /// "mph" or "km/h", as stored and as shown.
    static const char* Name(Unit unit);
    /// `mph` in `unit`: unchanged in mph, whole km/h (halves to the even neighbour) otherwise.
    static float Convert(float mph, Unit unit);
    /// The number of `mph` in the stored unit, in the HUD's number form ("187", "412.5").
    static std::string Number(float mph);
    /// The number and the unit's name: "187 mph", "301 km/h".
    static std::string Text(float mph);
};

}  // namespace paddock

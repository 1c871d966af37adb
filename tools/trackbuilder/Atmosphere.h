#pragma once
// Each venue's sky and air: where the sun stands, the sky's colours and clouds, and the
// distance fog, written into its track scene as a "Sun" light and an "Atmosphere" object
// carrying the scene's RenderSettings. A track without its own entry gets a clear summer day.
#include <nlohmann/json.hpp>
#include <string>

namespace paddock {

class Atmosphere {
  public:
    struct Look {
        float sunPitch = 50, sunYaw = 330;  ///< (degrees) the sun's light comes down at the pitch
        float sun[3] = {1.0f, 0.96f, 0.88f};
        float intensity = 1.0f;
        float ambient[3] = {0.42f, 0.45f, 0.50f};
        float skyTop[3] = {0.22f, 0.45f, 0.80f};
        float horizon[3] = {0.72f, 0.82f, 0.92f};
        float ground[3] = {0.36f, 0.40f, 0.30f};
        float fog[3] = {0.70f, 0.78f, 0.86f};
        float fogDensity = 0.0015f;  ///< (1/m) exponential-squared
        float cloudCover = 0.35f;
    };
    static Look For(const std::string& track);
    /// A venue raced at night under floodlights: a black sky, dim blue ambient, a cold light
    /// from high above.
    static void Night(Look& look);
    /// A wet venue: overcast, flat light, thicker haze.
    static void Wet(Look& look);
    /// The "Atmosphere" object: a RenderSettings component with the look.
    static nlohmann::ordered_json SettingsObject(const Look& look);
    /// The sun's Light component.
    static nlohmann::ordered_json SunLight(const Look& look);
    /// The sun's rotation as a scene writes it.
    static nlohmann::ordered_json SunRotation(const Look& look);
};

}  // namespace paddock

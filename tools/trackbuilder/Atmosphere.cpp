/*
 * Holds a table of sky, light and fog values per venue and turns one set of them into the JSON
 * that a track scene carries. A caller takes a copy of a look with For, may pass it through Night
 * or Wet, which overwrite it in place, and then hands it to the three writers. Nothing is shared
 * between calls except the constant table, so changing a returned look does not affect later ones.
 */
#include "Atmosphere.h"

#include <cmath>
#include <map>

namespace paddock {

using nlohmann::ordered_json;

namespace {

// Widening a float to double shows its error, so 0.97f would be written as 0.9700000286; rounding
// to three decimals gives 0.97. The fourth value is a fixed alpha of 1.
ordered_json Rgb(const float* c) {
    auto r3 = [](float v) { return std::round(static_cast<double>(v) * 1000) / 1000; };
    return ordered_json::array({r3(c[0]), r3(c[1]), r3(c[2]), 1});
}

// The arguments follow the order of the fields in Look, and the five colour lists all have the
// same type, so swapping two of them still compiles.
Atmosphere::Look Make(float pitch, float yaw, std::initializer_list<float> sun, float intensity,
                      std::initializer_list<float> ambient, std::initializer_list<float> top,
                      std::initializer_list<float> horizon, std::initializer_list<float> ground,
                      std::initializer_list<float> fog, float density, float clouds) {
    Atmosphere::Look l;
    l.sunPitch = pitch;
    l.sunYaw = yaw;
    auto copy = [](std::initializer_list<float> from, float* to) {
        int i = 0;
        // Nothing checks the length here: each list must hold at most the three values its target
        // has room for. A shorter list would leave the remaining channels at Look's defaults.
        for (float v : from) to[i++] = v;
    };
    copy(sun, l.sun);
    l.intensity = intensity;
    copy(ambient, l.ambient);
    copy(top, l.skyTop);
    copy(horizon, l.horizon);
    copy(ground, l.ground);
    copy(fog, l.fog);
    l.fogDensity = density;
    l.cloudCover = clouds;
    return l;
}

}  // namespace

Atmosphere::Look Atmosphere::For(const std::string& track) {
    // The fog's colour sits near the horizon's, so distant hills fade into the sky.
    static const std::map<std::string, Look> looks = {
        {"speedway", Look{}},
        {"solenne_bowl",
         Make(58, 300, {1, 0.97f, 0.9f}, 1.05f, {0.42f, 0.45f, 0.5f}, {0.18f, 0.42f, 0.82f},
              {0.7f, 0.82f, 0.95f}, {0.38f, 0.4f, 0.3f}, {0.72f, 0.82f, 0.93f}, 0.0010f, 0.20f)},
        {"kestrel_docks",
         Make(35, 20, {0.95f, 0.93f, 0.88f}, 0.85f, {0.46f, 0.48f, 0.52f}, {0.38f, 0.46f, 0.58f},
              {0.68f, 0.71f, 0.74f}, {0.35f, 0.36f, 0.36f}, {0.66f, 0.69f, 0.72f}, 0.0030f, 0.70f)},
        {"ashgrove_hills",
         Make(45, 120, {1, 0.95f, 0.85f}, 1.0f, {0.42f, 0.46f, 0.48f}, {0.24f, 0.47f, 0.78f},
              {0.76f, 0.84f, 0.9f}, {0.34f, 0.42f, 0.28f}, {0.74f, 0.82f, 0.88f}, 0.0020f, 0.45f)},
        {"dunmore_flats",
         Make(62, 200, {1, 0.98f, 0.92f}, 1.1f, {0.44f, 0.45f, 0.47f}, {0.16f, 0.40f, 0.80f},
              {0.74f, 0.84f, 0.95f}, {0.45f, 0.42f, 0.32f}, {0.78f, 0.85f, 0.93f}, 0.0008f, 0.10f)},
        {"marwick_park",
         Make(48, 250, {1, 0.96f, 0.88f}, 1.0f, {0.40f, 0.46f, 0.46f}, {0.22f, 0.46f, 0.80f},
              {0.72f, 0.83f, 0.90f}, {0.30f, 0.42f, 0.26f}, {0.70f, 0.80f, 0.86f}, 0.0018f, 0.40f)},
        {"coral_bay",
         Make(55, 60, {1, 0.97f, 0.9f}, 1.05f, {0.42f, 0.48f, 0.54f}, {0.10f, 0.45f, 0.85f},
              {0.66f, 0.86f, 0.96f}, {0.40f, 0.42f, 0.34f}, {0.70f, 0.86f, 0.95f}, 0.0016f, 0.25f)},
        {"ironvale_ring",
         Make(30, 160, {0.9f, 0.9f, 0.9f}, 0.8f, {0.48f, 0.49f, 0.52f}, {0.40f, 0.45f, 0.52f},
              {0.70f, 0.72f, 0.74f}, {0.33f, 0.35f, 0.32f}, {0.68f, 0.70f, 0.72f}, 0.0028f, 0.85f)},
        {"glenmoor_downs",
         Make(32, 90, {0.95f, 0.94f, 0.9f}, 0.85f, {0.46f, 0.49f, 0.50f}, {0.34f, 0.45f, 0.60f},
              {0.72f, 0.76f, 0.78f}, {0.30f, 0.38f, 0.28f}, {0.70f, 0.74f, 0.76f}, 0.0032f, 0.75f)},
        {"redcliff_canyon",
         Make(40, 280, {1, 0.88f, 0.72f}, 1.05f, {0.48f, 0.42f, 0.38f}, {0.25f, 0.42f, 0.72f},
              {0.88f, 0.76f, 0.62f}, {0.50f, 0.34f, 0.24f}, {0.86f, 0.74f, 0.62f}, 0.0018f, 0.15f)},
        {"crownpoint",
         Make(18, 250, {1, 0.78f, 0.55f}, 0.95f, {0.44f, 0.40f, 0.44f}, {0.20f, 0.30f, 0.58f},
              {0.92f, 0.70f, 0.52f}, {0.32f, 0.28f, 0.26f}, {0.85f, 0.68f, 0.55f}, 0.0022f, 0.40f)},
    };
    // The table is built on the first call and searched by exact name. A name without an entry
    // gets the defaults of Look, the same values that speedway has.
    auto it = looks.find(track);
    return it != looks.end() ? it->second : Look{};
}

// Replaces the whole look, sun angles included, so nothing of the venue's daytime entry remains.
void Atmosphere::Night(Look& l) {
    l = Make(75, 330, {0.75f, 0.8f, 0.95f}, 0.7f, {0.16f, 0.17f, 0.24f}, {0.005f, 0.008f, 0.03f},
             {0.05f, 0.06f, 0.12f}, {0.03f, 0.03f, 0.04f}, {0.04f, 0.05f, 0.09f}, 0.0014f, 0.1f);
}

// Keeps only the sun's direction and replaces the rest. Called after Night it would keep the
// night's angles of 75 and 330 but bring back the bright overcast colours, so the order of the two
// matters.
void Atmosphere::Wet(Look& l) {
    const float pitch = l.sunPitch, yaw = l.sunYaw;
    l = Make(pitch, yaw, {0.85f, 0.86f, 0.88f}, 0.6f, {0.46f, 0.48f, 0.52f}, {0.42f, 0.45f, 0.5f},
             {0.66f, 0.68f, 0.71f}, {0.3f, 0.32f, 0.3f}, {0.58f, 0.61f, 0.65f}, 0.0028f, 0.9f);
}

// An ordered_json keeps its keys in the order they are assigned, so moving these lines changes the
// text of the scene.
ordered_json Atmosphere::SettingsObject(const Look& l) {
    ordered_json o;
    o["name"] = "Atmosphere";
    ordered_json rs;
    rs["type"] = "RenderSettings";
    rs["ambientLight"] = Rgb(l.ambient);
    // A density of zero switches the fog off instead of writing a fog that does nothing.
    rs["fog"] = l.fogDensity > 0;
    rs["fogColor"] = Rgb(l.fog);
    // Densities are small, so they keep five decimals: 0.0008 would become 0.001 with the three
    // used for colours.
    rs["fogDensity"] = std::round(static_cast<double>(l.fogDensity) * 1e5) / 1e5;
    rs["skyTopColor"] = Rgb(l.skyTop);
    rs["skyHorizonColor"] = Rgb(l.horizon);
    rs["groundColor"] = Rgb(l.ground);
    rs["cloudCover"] = std::round(static_cast<double>(l.cloudCover) * 100) / 100;
    o["components"] = ordered_json::array({rs});
    return o;
}

ordered_json Atmosphere::SunLight(const Look& l) {
    ordered_json light;
    light["type"] = "Light";
    light["color"] = Rgb(l.sun);
    light["intensity"] = std::round(static_cast<double>(l.intensity) * 100) / 100;
    return light;
}

// Euler angles in degrees: pitch, yaw and no roll, since rolling a directional light about its own
// axis would not change where it shines.
ordered_json Atmosphere::SunRotation(const Look& l) {
    return ordered_json::array({l.sunPitch, l.sunYaw, 0});
}

}  // namespace paddock

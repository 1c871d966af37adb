/*
 * Moves the display settings between the struct and the player's stored preferences, checking each
 * value on the way in. Load reads every key through StoredInt or StoredName, which test the value
 * and fall back to the key's default with a warning. Store writes modes, sizes and qualities as
 * text made by the functions whose parsing counterparts Load uses, so the two sides must change
 * together.
 */
#include "platform/render/DisplaySettings.h"

#include <algorithm>
#include <charconv>

#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock {

namespace {
using K = ProfileKeys;

void Refused(const ProfileKey& key, const std::string& stored) {
    Debug::LogWarning(std::string("Display setting \"") + key.name + "\" holds '" + stored +
                      "', which cannot be used; the default is used instead");
}

// An absent key gives the default silently; only a value that is present and fails `usable` is
// logged.
int StoredInt(const ProfileKey& key, bool (*usable)(int)) {
    if (!PlayerPrefs::HasKey(key)) return key.intDefault;
    const int v = PlayerPrefs::GetInt(key, key.intDefault);
    if (usable(v)) return v;
    Refused(key, std::to_string(v));
    return key.intDefault;
}

template <class T>
T StoredName(const ProfileKey& key, std::optional<T> (*parse)(const std::string&)) {
    const std::string v = PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key, key.stringDefault)
                                                   : key.stringDefault;
    if (auto parsed = parse(v)) return *parsed;
    Refused(key, v);
    // The default is dereferenced unchecked, so each key's `stringDefault` must be text that its
    // own `parse` accepts.
    return *parse(key.stringDefault);
}

// Indexed by the enum's value, so the order must match WindowMode, and the loop in ModeFromName
// must match the count. Renaming an entry makes profiles that hold the old name fall back to the
// default.
constexpr const char* kModeNames[] = {"Windowed", "Fullscreen", "Borderless"};
constexpr const char* kQualityNames[] = {"Low", "Medium", "High"};
}  // namespace

// Load accepts only caps from this list, so removing one resets the players who stored it.
const std::vector<int>& DisplaySettings::FrameCaps() {
    static const std::vector<int> caps = {0, 30, 60, 120, 144};
    return caps;
}

std::optional<DisplaySettings::Size> DisplaySettings::ParseSize(const std::string& text) {
    const size_t x = text.find('x');
    // Both sides of the 'x' need text: "1280", "x720" and "1280x" all stop here.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    Size s;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [p1, e1] = std::from_chars(begin, begin + x, s.width);
    auto [p2, e2] = std::from_chars(begin + x + 1, end, s.height);
    // Each number must use up its whole side. "1280x720p" parses 720 but stops at the 'p', short
    // of `end`, and is refused; a number too large for int sets the error code.
    if (e1 != std::errc() || p1 != begin + x || e2 != std::errc() || p2 != end) return std::nullopt;
    if (s.width < kMinWidth || s.height < kMinHeight || s.width > kMaxSide || s.height > kMaxSide)
        return std::nullopt;
    return s;
}

std::string DisplaySettings::SizeText(Size size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

const char* DisplaySettings::ModeName(WindowMode mode) {
    return kModeNames[static_cast<int>(mode)];
}

std::optional<DisplaySettings::WindowMode> DisplaySettings::ModeFromName(const std::string& n) {
    for (int i = 0; i < 3; ++i) {
        if (n == kModeNames[i]) return static_cast<WindowMode>(i);
    }
    return std::nullopt;
}

const char* DisplaySettings::QualityName(Quality quality) {
    return kQualityNames[static_cast<int>(quality)];
}

std::optional<DisplaySettings::Quality> DisplaySettings::QualityFromName(const std::string& n) {
    for (int i = 0; i < 3; ++i) {
        if (n == kQualityNames[i]) return static_cast<Quality>(i);
    }
    return std::nullopt;
}

DisplaySettings DisplaySettings::Load() {
    DisplaySettings d;
    d.mode = StoredName<WindowMode>(K::DisplayMode, &ModeFromName);
    d.size = StoredName<Size>(K::WindowSize, &ParseSize);
    // Only 0 and 1 are usable; a stored 2 is logged and replaced by the default rather than read
    // as true.
    d.vsync = StoredInt(K::VSync, [](int v) { return v == 0 || v == 1; }) == 1;
    d.frameCap = StoredInt(K::FrameCap, [](int v) {
        const auto& caps = FrameCaps();
        return std::find(caps.begin(), caps.end(), v) != caps.end();
    });
    d.renderScale = StoredInt(K::RenderScale,
                              [](int v) { return v >= kMinRenderScale && v <= kMaxRenderScale; });
    d.quality = StoredName<Quality>(K::GraphicsQuality, &QualityFromName);
    return d;
}

void DisplaySettings::Store() const {
    PlayerPrefs::SetString(K::DisplayMode, ModeName(mode));
    PlayerPrefs::SetString(K::WindowSize, SizeText(size));
    PlayerPrefs::SetInt(K::VSync, vsync ? 1 : 0);
    PlayerPrefs::SetInt(K::FrameCap, frameCap);
    PlayerPrefs::SetInt(K::RenderScale, renderScale);
    PlayerPrefs::SetString(K::GraphicsQuality, QualityName(quality));
}

}  // namespace paddock

#pragma once
// What the player chose on the Display screen: how the window is shown and how large, the frame
// pacing, the share of the screen's pixels the 3D scene is drawn at, and the quality level.
// Stored in the profile; a stored value that cannot be used falls back to its default with a
// log line, so a damaged profile never keeps the game from showing.
#include <optional>
#include <string>
#include <vector>

namespace paddock {

struct DisplaySettings {
    enum class WindowMode { Windowed, Fullscreen, Borderless };
    /// Low: no shadows, no edge smoothing. Medium: the sun's shadows in two cascades and edges
    /// smoothed in a pass over the picture. High: three softer cascades and 4x multisampling.
    enum class Quality { Low, Medium, High };

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };

    WindowMode mode = WindowMode::Windowed;
    Size size{1280, 720};  ///< the window's size; in fullscreen, the display mode asked for
    bool vsync = true;
    int frameCap = 0;  ///< frames per second at most; 0: no cap of the player's (see FrameLimiter)
    int renderScale = 100;  ///< (%) of the window's pixels the 3D scene is drawn at
    Quality quality = Quality::Medium;

    bool operator==(const DisplaySettings&) const = default;

    /// The caps offered, "off" first.
    static const std::vector<int>& FrameCaps();
    static constexpr int kMinRenderScale = 50;
    static constexpr int kMaxRenderScale = 100;
    /// Sizes a window may have: at least 320x200, at most 16384 on a side.
    static constexpr int kMinWidth = 320, kMinHeight = 200, kMaxSide = 16384;

    /// The stored settings; defaults for keys that are absent or hold what cannot be used.
    static DisplaySettings Load();
    /// Writes every setting.
    void Store() const;

    /// "1280x720" -> {1280, 720}; nothing for anything else or a size out of range.
    static std::optional<Size> ParseSize(const std::string& text);
    static std::string SizeText(Size size);

    static const char* ModeName(WindowMode mode);
    static std::optional<WindowMode> ModeFromName(const std::string& name);
    static const char* QualityName(Quality quality);
    static std::optional<Quality> QualityFromName(const std::string& name);
};

}  // namespace paddock

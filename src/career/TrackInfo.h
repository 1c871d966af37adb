#pragma once
// What the track builder measured on a built track: its lap length and its corners, read from
// the track's resources ("Tracks/<scene>/Info", a JSON file {"length": metres, "corners": n}
// written beside its meshes). The track list shows these instead of figures typed by hand.
#include <optional>
#include <string>

namespace paddock {

struct TrackInfo {
    float length = 0;  ///< (m) one lap along the centre line
    int corners = 0;

    /// The info of the built track `scene`. Nothing when the track has none (not built, or a
    /// scene authored by hand), silently; a file that is there but broken is also nothing, with
    /// the reason in the log.
    static std::optional<TrackInfo> Read(const std::string& scene);
    /// "3.92 KM": the length as the track list writes it.
    std::string LengthText() const;
};

}  // namespace paddock

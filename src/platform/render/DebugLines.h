#pragma once
// Coloured line segments and markers drawn over the 3D scene for looking into what the game
// thinks (a driver's rays, its aim). One store per scene. What is added during a frame is drawn
// in that frame only: the first addition of a new frame drops the old contents, and a frame
// with no additions draws nothing. The lists keep their storage, so after the first frames
// filling them never allocates.
#include <cstdint>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"

namespace paddock {

class Scene;

class DebugLines : public Component {
  public:
    /// Markers are drawn facing the camera.
    enum class Shape { Cross, Diamond, Square };

    struct Segment {
        Vector3 from, to;
        Color color;
    };
    struct Marker {
        Vector3 at;
        float size = 0;  ///< (m) across
        Shape shape = Shape::Cross;
        Color color;
    };

    float thickness = 0.0025f;  ///< drawn width of a line per metre of distance from the camera

    static void Reflect(TypeBuilder<DebugLines>& t) {
        t.Field("thickness", &DebugLines::thickness);
    }

    /// The scene's store, made on first use as the object "DebugLines".
    static DebugLines* Of(Scene& scene);

    void Line(Vector3 from, Vector3 to, Color color);
    /// `from` to `to` as dashes of about `dash` metres with gaps as long, starting at `from`
    /// and ending at `to`.
    void DashedLine(Vector3 from, Vector3 to, float dash, Color color);
    void Mark(Vector3 at, float size, Shape shape, Color color);
    /// Drops everything now, keeping the storage.
    void Clear();

    /// What frame `frame` shows: empty unless it was filled during that frame.
    const std::vector<Segment>& segments(uint64_t frame) const;
    const std::vector<Marker>& markers(uint64_t frame) const;
    /// Room kept for segments and markers.
    size_t segmentCapacity() const { return segments_.capacity(); }
    size_t markerCapacity() const { return markers_.capacity(); }

  private:
    void Touch();

    std::vector<Segment> segments_;
    std::vector<Marker> markers_;
    uint64_t frame_ = 0;  // the frame the contents belong to
    bool filled_ = false;
};

}  // namespace paddock

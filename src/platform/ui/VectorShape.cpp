/*
 * Builds a flat list of coloured triangles, three vertices each. Bands and discs are broken down
 * into AddTriangle calls, which append, so later shapes follow earlier ones in the list until
 * Clear empties it.
 */
#include "platform/ui/VectorShape.h"

#include <cmath>

#include "platform/Mathf.h"

namespace paddock {

void VectorShape::AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color colour) {
    triangles_.push_back({a, colour});
    triangles_.push_back({b, colour});
    triangles_.push_back({c, colour});
}

void VectorShape::AddSegment(Vector2 a, Vector2 b, float width, Color colour) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Points that coincide have no direction, and dividing by the length would fail.
    if (len <= 0) return;
    // Half the width, at right angles to the band: from (0,0) to (1,0) with width 0.2 it is (0,
    // 0.1).
    const Vector2 n{-dy / len * width * 0.5f, dx / len * width * 0.5f};
    const Vector2 a0{a.x + n.x, a.y + n.y}, a1{a.x - n.x, a.y - n.y};
    const Vector2 b0{b.x + n.x, b.y + n.y}, b1{b.x - n.x, b.y - n.y};
    AddTriangle(a0, a1, b1, colour);
    AddTriangle(a0, b1, b0, colour);
}

void VectorShape::AddDisc(Vector2 centre, Vector2 radius, int sides, Color colour) {
    if (sides < 3) return;
    for (int i = 0; i < sides; ++i) {
        const float t0 = 2 * Mathf::PI * i / sides, t1 = 2 * Mathf::PI * (i + 1) / sides;
        AddTriangle(
            centre, {centre.x + radius.x * std::cos(t0), centre.y + radius.y * std::sin(t0)},
            {centre.x + radius.x * std::cos(t1), centre.y + radius.y * std::sin(t1)}, colour);
    }
}

PADDOCK_REGISTER_COMPONENT(VectorShape)

}  // namespace paddock

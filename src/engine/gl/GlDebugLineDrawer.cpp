/*
 * Turns debug segments and markers into camera-facing quads and hands them to the sprite batch in
 * one go. Draw empties the shared list, Band appends at most one quad for each line or marker
 * side, and only then is GL state changed for the batch.
 */
#include "engine/gl/GlDebugLineDrawer.h"

#include "platform/render/DebugLines.h"

namespace paddock {

void GlDebugLineDrawer::Band(Vector3 a, Vector3 b, float thickness, Vector3 cameraPos, Color c) {
    const Vector3 along = b - a;
    const Vector3 mid = (a + b) * 0.5f;
    // Perpendicular to both the segment and the line of sight to its middle, so the band lies face
    // on. It shrinks to zero when the camera is in line with the segment or when both ends
    // coincide.
    Vector3 side = Vector3::Cross(along, cameraPos - mid);
    if (side.sqrMagnitude() < 1e-12f) return;  // seen end on: nothing to show
    // Half the width at each end, so a long ray keeps its screen width from near to far.
    const Vector3 unit = side.normalized();
    // Thickness is width per unit of distance: at 0.002, an end 10 away is 0.02 wide and one 100
    // away is 0.2.
    const Vector3 sa = unit * (0.5f * thickness * Vector3::Distance(a, cameraPos));
    const Vector3 sb = unit * (0.5f * thickness * Vector3::Distance(b, cameraPos));
    GlSpriteBatch::AddQuad(triangles_, a - sa, b - sb, b + sb, a + sa, 0, 0, 1, 1, c);
}

int GlDebugLineDrawer::Draw(const std::vector<const DebugLines*>& stores, uint64_t frame,
                            const Matrix4x4& viewProj, Vector3 cameraPos, Vector3 right, Vector3 up,
                            GlSpriteBatch& sprites, GLuint texture) {
    triangles_.clear();
    int drawn = 0;
    for (const DebugLines* lines : stores) {
        const float t = lines->thickness;
        for (const DebugLines::Segment& s : lines->segments(frame)) {
            Band(s.from, s.to, t, cameraPos, s.color);
            ++drawn;
        }
        for (const DebugLines::Marker& m : lines->markers(frame)) {
            const float h = m.size * 0.5f;
            // Offsets from the centre to the edges: a marker of size 2 reaches 1 each way along
            // right and up.
            const Vector3 r = right * h, u = up * h, p = m.at;
            switch (m.shape) {
                case DebugLines::Shape::Cross:
                    Band(p - r - u, p + r + u, t * 2, cameraPos, m.color);
                    Band(p - r + u, p + r - u, t * 2, cameraPos, m.color);
                    drawn += 2;
                    break;
                case DebugLines::Shape::Diamond:
                    Band(p + u, p + r, t * 2, cameraPos, m.color);
                    Band(p + r, p - u, t * 2, cameraPos, m.color);
                    Band(p - u, p - r, t * 2, cameraPos, m.color);
                    Band(p - r, p + u, t * 2, cameraPos, m.color);
                    drawn += 4;
                    break;
                case DebugLines::Shape::Square:
                    Band(p - r + u, p + r + u, t * 2, cameraPos, m.color);
                    Band(p + r + u, p + r - u, t * 2, cameraPos, m.color);
                    Band(p + r - u, p - r - u, t * 2, cameraPos, m.color);
                    Band(p - r - u, p - r + u, t * 2, cameraPos, m.color);
                    drawn += 4;
                    break;
            }
        }
    }
    // Leaves before any GL state is touched.
    if (triangles_.empty()) return drawn;
    gl().Disable(GL_BLEND);
    gl().DepthMask(GL_FALSE);
    gl().Disable(GL_CULL_FACE);
    sprites.Draw(triangles_, texture, false, viewProj);
    // Both are set to on, not to what they were before, so the caller must expect depth writes and
    // culling enabled.
    gl().DepthMask(GL_TRUE);
    gl().Enable(GL_CULL_FACE);
    return drawn;
}

}  // namespace paddock

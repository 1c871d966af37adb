/*
 * Turns route waypoints into a closed curve and maps world positions onto the minimap's rectangle.
 * Fit measures an outline once and keeps its centre, scale, aspect and turning mode; ToMap and
 * MapHeading then work from those, so Fit has to run first. Until it finds a usable size the scale
 * is 0 and ToMap puts every finite position at the rectangle's middle.
 */
#include "hud/MinimapProjection.h"

#include <algorithm>
#include <cmath>

#include "platform/Mathf.h"

namespace paddock {

std::vector<Vector3> MinimapProjection::Outline(const std::vector<Vector3>& w, int perSegment) {
    std::vector<Vector3> out;
    const size_t n = w.size();
    if (n < 2) return w;
    perSegment = std::max(1, perSegment);
    for (size_t k = 0; k < n; ++k) {
        // Adding n before taking 1 keeps the unsigned index from wrapping below zero at k = 0;
        // with 5 waypoints p0 is then number 4, which closes the loop.
        const Vector3& p0 = w[(k + n - 1) % n];
        const Vector3& p1 = w[k];
        const Vector3& p2 = w[(k + 1) % n];
        const Vector3& p3 = w[(k + 2) % n];
        // s starts on the waypoint p1 and stops short of p2, which the next segment adds, so no
        // joint appears twice. The result has n × perSegment points.
        for (int s = 0; s < perSegment; ++s) {
            const float i = static_cast<float>(s) / static_cast<float>(perSegment);
            const float i2 = i * i, i3 = i2 * i;
            out.push_back((p1 * 2.0f + (p2 - p0) * i +
                           (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * i2 +
                           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * i3) *
                          0.5f);
        }
    }
    return out;
}

void MinimapProjection::Fit(const std::vector<Vector3>& outline, float aspect, bool rotates,
                            float margin) {
    scale_ = 0;
    aspect_ = aspect > 0 ? aspect : 1;
    rotates_ = rotates;
    if (outline.empty()) return;
    float x0 = outline[0].x, x1 = x0, z0 = outline[0].z, z1 = z0;
    for (const Vector3& p : outline) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
    }
    cx_ = (x0 + x1) * 0.5f;
    cz_ = (z0 + z1) * 0.5f;
    const float room = 1 - 2 * margin;  // of the height; the width is aspect × that
    if (rotates) {
        float r = 0;
        for (const Vector3& p : outline) r = std::max(r, std::hypot(p.x - cx_, p.z - cz_));
        // The circle round the centre must fit the shorter side. With aspect 2, margin 0.08 and r
        // = 420 m this gives 0.84 / 840 = 0.001 per metre.
        if (r > 0) scale_ = room * std::min(1.0f, aspect_) / (2 * r);
    } else {
        const float w = x1 - x0, h = z1 - z0;
        // An extent of zero sets no limit, so a straight line is scaled by its other side alone;
        // if both are zero the scale goes back to 0.
        const float sx = w > 0 ? room * aspect_ / w : 1e30f;
        const float sz = h > 0 ? room / h : 1e30f;
        scale_ = std::min(sx, sz);
        if (scale_ >= 1e30f) scale_ = 0;
    }
}

Vector2 MinimapProjection::ToMap(Vector3 world, float heading) const {
    float x = world.x - cx_, z = world.z - cz_;
    if (rotates_) {
        const float h = heading * Mathf::Deg2Rad;
        const float c = std::cos(h), s = std::sin(h);
        // A car heading 90 degrees faces +x, and (1, 0) becomes (0, 1) here, which is up.
        const float rx = x * c - z * s, rz = x * s + z * c;
        x = rx, z = rz;
    }
    // scale_ is in units of height, so x is divided by the aspect to become a fraction of the
    // width.
    return {0.5f + x * scale_ / aspect_, 0.5f + z * scale_};
}

float MinimapProjection::MapHeading(float heading) const {
    return rotates_ ? 0.0f : heading * Mathf::Deg2Rad;
}

}  // namespace paddock

/*
 * Computes where a picture goes and which part of it shows. GetDrawRect fits the sprite into the
 * world rectangle; FillShape returns a polygon in 0..1 coordinates of the result, a four-point bar
 * for linear fills or a Fan for radial ones. Angles are in degrees, 0 pointing right and growing
 * anticlockwise.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/Mathf.h"

namespace paddock {

namespace {

// Where a ray from `c` at `angle` degrees leaves the unit square.
Vector2 EdgePoint(Vector2 c, float angle) {
    float a = angle * Mathf::Deg2Rad;
    Vector2 d{std::cos(a), std::sin(a)};
    auto reach = [](float from, float dir) {
        // Directions near zero count as parallel to the sides. At 90 degrees from (0, 0) the
        // cosine can be a tiny negative number, and dividing by it would give a reach of 0 and
        // collapse the point onto the corner.
        if (dir > 1e-6f) return (1.0f - from) / dir;
        if (dir < -1e-6f) return -from / dir;
        return Mathf::Infinity;
    };
    float t = std::min(reach(c.x, d.x), reach(c.y, d.y));
    Vector2 p = c + d * t;
    return {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
}

// A pie around `c` starting at `start` degrees and turning `sweep` degrees (negative is
// clockwise), clipped to the unit square.
std::vector<Vector2> Fan(Vector2 c, float start, float sweep) {
    std::vector<Vector2> out{c, EdgePoint(c, start)};
    float dir = sweep < 0 ? -1.0f : 1.0f;
    float span = std::fabs(sweep);
    struct Corner {
        float offset;
        Vector2 p;
    };
    std::vector<Corner> corners;
    for (Vector2 p : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        Vector2 d = p - c;
        // A centre lying on this corner has no direction to it.
        if (d.sqrMagnitude() < 1e-10f) continue;
        float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Measured along the turn, so one sort serves both directions: starting at 90 and going
        // clockwise, a corner at 45 has offset 45.
        float offset = Mathf::Repeat((angle - start) * dir, 360.0f);
        // Corners level with either end are dropped, as EdgePoint already supplies those points.
        if (offset > 1e-4f && offset < span - 1e-4f) corners.push_back({offset, p});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.offset < b.offset; });
    for (const Corner& k : corners) out.push_back(k.p);
    out.push_back(EdgePoint(c, start + sweep));
    return out;
}

}  // namespace

float Image::fillAmount() const {
    // Clamped here as well, since reflection binds the raw field.
    return Mathf::Clamp01(fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

Rect Image::GetDrawRect() const {
    Rect r = GetWorldRect();
    if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0 ||
        r.width <= 0 || r.height <= 0) {
        return r;
    }
    float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    // A square sprite in a 200x100 rectangle becomes 100 wide, moved 50 to the right.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
    }
    float h = r.width / aspect;
    return Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
}

std::vector<Vector2> Image::FillShape() const {
    const std::vector<Vector2> whole{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (type != Type::Filled) return whole;
    float f = fillAmount();
    if (f <= 0) return {};
    int origin = fillOrigin;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (origin == 1) return {{1 - f, 0}, {1, 0}, {1, 1}, {1 - f, 1}};
            return {{0, 0}, {f, 0}, {f, 1}, {0, 1}};
        case FillMethod::Vertical:
            if (origin == 1) return {{0, 1 - f}, {1, 1 - f}, {1, 1}, {0, 1}};
            return {{0, 0}, {1, 0}, {1, f}, {0, f}};
        case FillMethod::Radial90: {
            // Corner, and the direction of the diagonal into the picture.
            static const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float inward[4] = {45, -45, -135, 135};
            int o = Mathf::Clamp(origin, 0, 3);
            // Starts on the side 45 degrees off the diagonal. Clockwise from the bottom left, that
            // is 90; at half fill the sweep ends at 45, leaving the triangle (0, 0), (0, 1), (1,
            // 1).
            float start = fillClockwise ? inward[o] + 45 : inward[o] - 45;
            return Fan(centres[o], start, (fillClockwise ? -90.0f : 90.0f) * f);
        }
        case FillMethod::Radial180: {
            static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float inward[4] = {90, 0, -90, 180};
            int o = Mathf::Clamp(origin, 0, 3);
            // Clockwise from the bottom starts at 180, so half fill shows the left half.
            float start = fillClockwise ? inward[o] + 90 : inward[o] - 90;
            return Fan(centres[o], start, (fillClockwise ? -180.0f : 180.0f) * f);
        }
        case FillMethod::Radial360: {
            // Each start points from the centre to the middle of the origin's edge.
            static const float starts[4] = {-90, 180, 90, 0};
            int o = Mathf::Clamp(origin, 0, 3);
            return Fan({0.5f, 0.5f}, starts[o], (fillClockwise ? -360.0f : 360.0f) * f);
        }
    }
    // Reached only when fillMethod holds a value outside the enum.
    return whole;
}

PADDOCK_REGISTER_COMPONENT(Image)

}  // namespace paddock

/*
 * Gathers the segments and markers added during one frame and shows them only to a reader asking
 * for that same frame. Additions pass through Touch, which stamps the lists with the frame number
 * and empties them first when they belong to another frame. Readers only compare frame numbers, so
 * stale contents stay hidden until the next addition or Clear drops them.
 */
#include "platform/render/DebugLines.h"

#include <cmath>

#include "platform/Scene.h"
#include "platform/Time.h"

namespace paddock {

namespace {
// Returned by reference when there is nothing to show, so they must outlive the calls.
const std::vector<DebugLines::Segment> kNoSegments;
const std::vector<DebugLines::Marker> kNoMarkers;
}  // namespace

DebugLines* DebugLines::Of(Scene& scene) {
    if (DebugLines* lines = scene.FindObjectOfType<DebugLines>()) return lines;
    return scene.CreateGameObject("DebugLines")->AddComponent<DebugLines>();
}

void DebugLines::Touch() {
    const uint64_t now = Time::frameCount();
    if (filled_ && frame_ == now) return;
    segments_.clear();
    markers_.clear();
    frame_ = now;
    filled_ = true;
}

void DebugLines::Clear() {
    segments_.clear();
    markers_.clear();
    filled_ = false;
}

void DebugLines::Line(Vector3 from, Vector3 to, Color color) {
    Touch();
    segments_.push_back({from, to, color});
}

void DebugLines::DashedLine(Vector3 from, Vector3 to, float dash, Color color) {
    Touch();
    const float length = Vector3::Distance(from, to);
    // The negated comparisons also turn away NaN, which would pass a plain `dash <= 0`.
    if (!(dash > 0) || !(length > 0) || !std::isfinite(length)) return;
    const Vector3 step = (to - from) / length;
    // Dashes and gaps of one length near `dash`, a dash at each end, so the far end shows.
    const float wanted = std::round((length / dash + 1) * 0.5f);
    // For 10 m and `dash` 1, `wanted` is round(5.5) = 6, giving 11 pieces of 0.909 m. Clamping
    // comes before the cast, which an oversized float would make undefined.
    const int dashes = wanted < 1 ? 1 : wanted > 10000 ? 10000 : static_cast<int>(wanted);
    const float d = length / static_cast<float>(2 * dashes - 1);
    for (int i = 0; i < dashes; ++i) {
        const float s = static_cast<float>(2 * i) * d;
        // The last dash takes `to` itself, so rounding in `s + d` cannot leave it short.
        segments_.push_back({from + step * s, i + 1 < dashes ? from + step * (s + d) : to, color});
    }
}

void DebugLines::Mark(Vector3 at, float size, Shape shape, Color color) {
    Touch();
    markers_.push_back({at, size, shape, color});
}

const std::vector<DebugLines::Segment>& DebugLines::segments(uint64_t frame) const {
    return filled_ && frame == frame_ ? segments_ : kNoSegments;
}

const std::vector<DebugLines::Marker>& DebugLines::markers(uint64_t frame) const {
    return filled_ && frame == frame_ ? markers_ : kNoMarkers;
}

PADDOCK_REGISTER_COMPONENT(DebugLines)

}  // namespace paddock

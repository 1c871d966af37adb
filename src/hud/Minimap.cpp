/*
 * Draws the track and the cars as vector shapes, in map units that are fractions of the shape's
 * width and height. Build turns the circuit's waypoints into an outline and fits the projection to
 * it; after it succeeds, Write clears the shape and redraws the picture on each call. The order of
 * drawing matters, since later shapes are meant to lie over earlier ones: track, start line, other
 * cars, player. Sizes are given in heights and divided by the aspect on x.
 */
#include "hud/Minimap.h"

#include <cmath>
#include <string>

#include "hud/RaceUI.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/VectorShape.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "race/WaypointCircuit.h"

namespace paddock {

namespace {

constexpr Color kTrackEdge{0.05f, 0.05f, 0.08f, 0.9f};
constexpr Color kTrack{0.8f, 0.8f, 0.85f, 0.85f};
constexpr Color kLine{1, 1, 1, 1};
constexpr Color kOutline{0, 0, 0, 0.9f};

// The yaw of a car seen from above, degrees clockwise from north (+z).
float HeadingOf(const Transform& t) {
    // x comes first so that the angle starts at +z and grows towards +x: a forward of (1, 0, 0)
    // gives 90. The factor turns radians into degrees.
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

// Segments a to g of a seven-segment figure, bit 0 the top, then clockwise, g the middle.
constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                         0x6D, 0x7D, 0x07, 0x7F, 0x6F};

}  // namespace

// Fails while the shape, its scene, the circuit or a second waypoint is missing; Write then tries
// again on its next call.
bool Minimap::Build() {
    VectorShape* shape = ui_.minimap.get();
    Scene* scene = shape ? shape->gameObject()->scene() : nullptr;
    WaypointCircuit* circuit = scene ? scene->FindObjectOfType<WaypointCircuit>() : nullptr;
    if (!circuit) return false;
    std::vector<Vector3> waypoints;
    for (const Ref<Transform>& w : circuit->Waypoints()) {
        if (w) waypoints.push_back(w->position());
    }
    if (waypoints.size() < 2) return false;
    outline_ = MinimapProjection::Outline(waypoints, 6);
    const Rect r = shape->GetWorldRect();
    // Width over height, with 1 for a shape of no height, so that nothing is divided by zero.
    aspect_ = r.height > 0 ? r.width / r.height : 1;
    // Read here and not in Write, so a change of the setting does not reach a map that is already
    // built.
    rotates_ = PlayerPrefs::GetInt(ProfileKeys::MinimapRotates, 0) != 0;
    projection_.Fit(outline_, aspect_, rotates_);
    return projection_.fitted();
}

void Minimap::AddMarker(VectorShape& shape, Vector2 at, float direction, bool player,
                        float aspect) {
    // Map units are fractions of the height across and of the width along x: offsets in height
    // units are divided by the aspect on x so that shapes keep their proportions.
    auto off = [&](float dx, float dy) {
        // Turns clockwise by `direction` in radians: the offset (0, 1) at a quarter turn becomes
        // (1, 0). The division by the aspect comes after the turn; done before it, the shape would
        // skew as it rotates.
        const float c = std::cos(direction), s = std::sin(direction);
        return Vector2{at.x + (dx * c + dy * s) / aspect, at.y + (-dx * s + dy * c)};
    };
    if (player) {
        const float L = 0.075f, W = 0.05f, o = 0.018f;
        // The outline is the same arrow grown by `o` and goes first. The two halves over it meet
        // at a point above the tail corners, which gives the arrow its notch.
        shape.AddTriangle(off(0, L + o), off(-W - o, -L * 0.7f - o), off(W + o, -L * 0.7f - o),
                          kOutline);
        shape.AddTriangle(off(0, L), off(-W, -L * 0.7f), off(0, -L * 0.35f), kPlayerColour);
        shape.AddTriangle(off(0, L), off(0, -L * 0.35f), off(W, -L * 0.7f), kPlayerColour);
    } else {
        const float R = 0.032f;
        // Two radii keep the disc round on screen: at an aspect of 2, the inner disc takes 0.016
        // on x and 0.032 on y.
        shape.AddDisc(at, {(R + 0.012f) / aspect, R + 0.012f}, 12, kOutline);
        shape.AddDisc(at, {R / aspect, R}, 12, kRacerColour);
    }
}

void Minimap::AddNumber(VectorShape& shape, int number, Vector2 at, float height, float aspect,
                        Color colour) {
    // A negative number is written as 0, because a minus sign would index outside kSegments below.
    const std::string digits = std::to_string(number < 0 ? 0 : number);
    const float h = height, w = height * 0.55f, t = height * 0.16f, gap = height * 0.25f;
    float x = at.x;
    for (char ch : digits) {
        const unsigned char bits = kSegments[ch - '0'];
        auto seg = [&](int bit, float x0, float y0, float x1, float y1) {
            if (!(bits & (1 << bit))) return;
            shape.AddSegment({x + x0 / aspect, at.y + y0}, {x + x1 / aspect, at.y + y1}, t, colour);
        };
        seg(0, 0, h, w, h);          // top
        seg(1, w, h, w, h / 2);      // upper right
        seg(2, w, h / 2, w, 0);      // lower right
        seg(3, 0, 0, w, 0);          // bottom
        seg(4, 0, 0, 0, h / 2);      // lower left
        seg(5, 0, h / 2, 0, h);      // upper left
        seg(6, 0, h / 2, w, h / 2);  // middle
        // One figure takes 0.8 of its height: at height 0.055 and aspect 2 the next one starts
        // 0.022 further along x.
        x += (w + gap) / aspect;
    }
}

void Minimap::Write(GameObject* player) {
    VectorShape* shape = ui_.minimap.get();
    if (!shape) return;
    if (!built_) {
        built_ = Build();
        if (!built_) return;
    }
    float heading = 0;
    // Without a player the heading stays 0, and the map is still drawn.
    if (player) heading = HeadingOf(*player->transform());
    shape->Clear();
    const size_t n = outline_.size();
    std::vector<Vector2> pts(n);
    for (size_t k = 0; k < n; ++k) pts[k] = projection_.ToMap(outline_[k], heading);
    // A dark edge under a light band; the segments' ends overlap so the bends stay closed.
    for (int pass = 0; pass < 2; ++pass) {
        const float width = pass == 0 ? 0.045f : 0.022f;
        for (size_t k = 0; k < n; ++k) {
            // The modulo joins the last point to the first and closes the circuit.
            const Vector2 a = pts[k], b = pts[(k + 1) % n];
            shape->AddSegment(a, b, width, pass == 0 ? kTrackEdge : kTrack);
            // A disc as wide as the band fills the wedge left open where two segments meet at an
            // angle.
            shape->AddDisc(a, {width * 0.5f / aspect_, width * 0.5f}, 6,
                           pass == 0 ? kTrackEdge : kTrack);
        }
    }
    // The line: across the route at its start.
    if (n > 1) {
        const Vector2 a = pts[0], b = pts[1];
        // Back to height units on both axes, as a right angle taken in map units would look
        // slanted unless the aspect is 1.
        const float dx = (b.x - a.x) * aspect_, dy = b.y - a.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        // Two points at the same place give no direction, and the division below would be by zero.
        if (len > 0) {
            // Reaches 0.04 of the height to either side, so the line is 0.08 long; x is divided by
            // the aspect to return to map units.
            const Vector2 nrm{-dy / len * 0.04f / aspect_, dx / len * 0.04f};
            shape->AddSegment({a.x - nrm.x, a.y - nrm.y}, {a.x + nrm.x, a.y + nrm.y}, 0.012f,
                              kLine);
        }
    }
    RankManager* ranks = RankManager::instance.get();
    // The track and the line are already drawn by now and stay visible without any ranks.
    if (!ranks) return;
    // The others first, the player on top.
    for (int pass = 0; pass < 2; ++pass) {
        for (const RankManager::Ranker& r : ranks->racerRanks) {
            GameObject* car = r.racer.get();
            // Pass 0 leaves out the player and pass 1 leaves out everyone else.
            if (!car || (car == player) != (pass == 1)) continue;
            const Statistics* stats = car->GetComponent<Statistics>();
            if (stats && stats->knockedOut) continue;
            const Vector2 at = projection_.ToMap(car->transform()->position(), heading);
            // A turning map shows every car's heading relative to the player's.
            const float carHeading = HeadingOf(*car->transform());
            // On a turning map a car heading 100 degrees behind a player heading 90 is drawn at 10
            // degrees, or 0.1745 radians, and the player's own arrow stays at 0. On a fixed map
            // the projection converts the heading instead.
            const float shown = projection_.rotates() ? (carHeading - heading) * 0.01745329f
                                                      : projection_.MapHeading(carHeading);
            AddMarker(*shape, at, shown, car == player, aspect_);
            // A rank of 0 or less gets a marker without a number; knocked-out cars were skipped
            // above and get neither.
            if (stats && stats->rank > 0) {
                const Color c = car == player ? kPlayerColour : kRacerColour;
                AddNumber(*shape, stats->rank, {at.x + 0.04f / aspect_, at.y + 0.02f}, 0.055f,
                          aspect_, c);
            }
        }
    }
}

}  // namespace paddock

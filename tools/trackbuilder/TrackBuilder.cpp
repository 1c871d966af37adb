/*
 * Turns a track source file into meshes, terrain, a map picture and a scene file. Positions are
 * given as metres along the lap and metres sideways from the centre line, positive to the right,
 * and one pose function turns them into world points. Layout runs first: it samples the run-off,
 * kerbs and gravel round the lap, then places the racing line, markers, barriers and terrain
 * bounds, each step reading what earlier ones stored. Writing changes none of that state. Problems
 * are gathered as messages in a shared list, and a failed layout stops the build before any output
 * is written.
 */
#include "TrackBuilder.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "Atmosphere.h"
#include "RacePace.h"
#include "RaceServices.h"
#include "SurfaceLibrary.h"
#include "VenueScenery.h"
#include "platform/Quaternion.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Mesh.h"
#include "platform/render/TerrainData.h"

namespace paddock::trackbuilder {

using ordered_json = nlohmann::ordered_json;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRoadY = 0.05f;   // road surface above the flat terrain (m)
constexpr float kMarkerY = 0.5f;  // route nodes, grid slots and the start point above the road (m)
// The road, run-off and edge-line meshes all derive their rows from this step, so their
// cross-sections fall at the same places and shared edges meet. Giving one of them another step
// would open slits in bends.
constexpr float kRowStep = 2;     // metres between the road mesh's cross-sections
// The barriers' faces are flat and their run-off eases over 50 m: 5 m chords stray under 4 cm
// from an 80 m bend, at less than half the memory and triangles of the road's spacing.
constexpr float kBarrierRowStep = 5;
// An upper limit on long laps: the lap is divided into a whole number of boxes, rounded up, so
// each covers 10 m of lap or a little less.
constexpr float kBarrierBox = 10;   // length of one barrier collider (m)
constexpr float kTriggerDepth = 3;  // along the track: a fast car overlaps it for several steps (m)
// Barrier colliders reach this far back from their face (m): a car spinning into a thin wall
// at racing speed moves further than the wall is thick in one step and comes out behind it.
constexpr float kBarrierDepth = 3;
// On a climbing, banked lap the terrain stays this far under the run-off meshes (m), so its
// coarser grid never pokes through them.
constexpr float kTerrainBelow = 0.6f;

// Three decimals keep the scene readable; the same input always gives the same text.
double R3(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    // Negative zero compares equal to zero, so this also drops its sign: -0.0004 rounds to -0.0
    // and is written as 0.0.
    return r == 0 ? 0.0 : r;
}
ordered_json Vec(Vector3 v) {
    return ordered_json::array({R3(v.x), R3(v.y), R3(v.z)});
}
// A smooth bump: 1 at x = 0, 0.5 at ±0.5, and 0 from ±1 outwards. Its slope is zero at both ends,
// so the racing line gets no kink where a bump starts.
float Bell(float x) {
    return std::fabs(x) >= 1 ? 0 : std::pow(std::cos(x * kPi / 2), 2.0f);
}
// Eases from 0 to 1 with no slope at either end; 0.25 gives 0.156. Input outside the range is
// clamped, so callers may pass any distance ratio.
float Smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Smooth value noise for the hills, from an integer hash: no global random state involved.
float Lattice(int x, int y) {
    // Negative coordinates convert to unsigned by wrapping, so ground west or south of the world
    // origin gets noise just the same.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Sixteen bits over 65535, so both 0 and 1 can occur.
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}
// Blends the four lattice values round the point. Rounding down with floor, not by a plain cast,
// keeps cells equal in size across zero: -0.3 lies in cell -1 at 0.7 of its width. The eased
// weights avoid creases in the hills at cell borders.
float ValueNoise(float x, float y) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float tx = Smooth01(x - x0), ty = Smooth01(y - y0);
    float a = Lattice(x0, y0), b = Lattice(x0 + 1, y0), c = Lattice(x0, y0 + 1),
          d = Lattice(x0 + 1, y0 + 1);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// A quad a-b-c-d (a, b along one edge; c, d along the other) wound to face `up`.
void AddQuad(Mesh& m, std::vector<int>& idx, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 ua,
             Vector2 ub, Vector2 uc, Vector2 ud, Vector3 up) {
    // Each quad gets four vertices of its own, so neighbours with different normals or texture
    // scales do not disturb each other.
    int base = static_cast<int>(m.vertices.size());
    Vector3 n = up.normalized();
    for (auto [p, t] : {std::pair{a, ua}, {b, ub}, {c, uc}, {d, ud}}) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
    }
    // The winding follows from the corners' actual positions. Callers can therefore mirror a strip
    // to the left of the road by negating its lateral values, without reordering corners. `up`
    // must not be zero, but it needs to be on the right side of the quad only for this test; it
    // also becomes the normal.
    Vector3 f = Vector3::Cross(b - a, c - a);
    if (Vector3::Dot(f, up) >= 0) {
        idx.insert(idx.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    } else {
        idx.insert(idx.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
    }
}

// Pads with zeros and does not cut longer numbers: 7 with three digits is "007", 1234 stays
// "1234". Route nodes are named and referred to by this text, so both uses must ask for the same
// width.
std::string Number(int n, int digits) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*d", digits, n);
    return buf;
}

// Lets the scene leave out a component whose type is not in the registry, instead of naming one
// that cannot be found there.
bool Registered(const char* type) {
    return TypeRegistry::Get().Find(type) != nullptr;
}

// What the tyres feel off the road: grass grips less and drags a little, gravel grips least and
// drags hard. Every car feels them, the computer's as well as the player's. The off-road zones
// beside the straights add their own pull to the player's car on top; grass keeps its drag
// small (about a twentieth of that pull at a car's weight), so a player on the grass there is
// held back by the zone and loses grip to the grass, not slowed by both in full.
ordered_json GroundMaterial(const std::string& surface) {
    struct Ground {
        const char* name;
        double tyreGrip, rollingResistance;
    };
    // A surface missing from this table gets a material with just its name and no grip or
    // resistance values.
    static const Ground kGrounds[] = {{"Grass", 0.7, 0.04}, {"Gravel", 0.55, 0.12}};
    for (const Ground& g : kGrounds) {
        if (surface == g.name) {
            return {{"name", g.name},
                    {"tyreGrip", g.tyreGrip},
                    {"rollingResistance", g.rollingResistance}};
        }
    }
    return {{"name", surface}};
}

// Whether any object in `objects` (children included) is named `name` or has a `type` component.
bool Provides(const ordered_json& objects, const std::string& type, const std::string& name) {
    // Searches depth first. Either match is enough by itself: an object of the right name counts
    // even without the component, and the component counts under any name. Entries of an
    // unexpected shape are skipped, not reported.
    for (const ordered_json& o : objects) {
        if (!o.is_object()) continue;
        if (o.contains("name") && o["name"] == name) return true;
        if (o.contains("components") && o["components"].is_array()) {
            for (const ordered_json& c : o["components"]) {
                if (c.is_object() && c.contains("type") && c["type"] == type) return true;
            }
        }
        if (o.contains("children") && Provides(o["children"], type, name)) return true;
    }
    return false;
}

}  // namespace

// How far the colliders reach back from the barrier's face. The visible wall keeps the source's
// thickness, so a wall 0.5 m thick has a collider 3 m deep. Placement checks for scenery and other
// parts of the road must use this depth, not the visible one.
float TrackBuilder::BarrierDepth() const {
    return std::max(src_.barrierThickness, kBarrierDepth);
}

// Nothing is laid out here. Layout has to succeed before Write, as the lookups below divide by the
// sample step and index tables that it fills.
TrackBuilder::TrackBuilder(const TrackSource& source, const CentreLine& line)
    : src_(source), line_(line) {}

// Index of the sample nearest to `s`. With 1000 samples 1 m apart, 999.6 rounds to 1000, and the
// modulo brings it back to sample 0, since the lap is closed.
int TrackBuilder::IndexAt(float s) const {
    int n = Samples();
    int i = static_cast<int>(std::floor(line_.Wrap(s) / step_ + 0.5f));
    return ((i % n) + n) % n;
}
// Distance from the road's edge to the barrier's face, after smoothing. Side 0 is left and 1 is
// right here and in every table kept by side.
float TrackBuilder::Runoff(float s, int side) const {
    return runoff_[side][IndexAt(s)];
}
bool TrackBuilder::Kerb(float s, int side) const {
    return kerb_[side][IndexAt(s)] != 0;
}
bool TrackBuilder::Gravel(float s, int side) const {
    return gravel_[side][IndexAt(s)] != 0;
}

// The one conversion from lap coordinates to the world. `height` is added straight up, not along
// the banked normal, and the result carries a heading but no pitch or roll.
TrackBuilder::Placed TrackBuilder::PoseAt(float s, float lateral, float height) const {
    CentrePose p = line_.At(s);
    Placed out;
    // Across the banked surface: nearer in on the ground, and up or down with the bank.
    out.position = p.position + p.right() * (lateral * std::cos(p.bank));
    // A positive bank lowers the right side: 5 m to the right at a bank of 0.1 rad lies 4.98 m out
    // on the ground and 0.50 m lower.
    out.position.y = p.position.y - lateral * std::sin(p.bank) + height;
    out.yaw = p.heading * 180 / kPi;
    // Brings the heading into one turn: -90 becomes 270.
    out.yaw -= 360 * std::floor(out.yaw / 360);
    return out;
}

// PoseAt plus the road's pitch and roll, for things that must sit square on a slope. On a flat lap
// it returns early, so such poses keep the plain pitch and roll PoseAt gave them.
TrackBuilder::Placed TrackBuilder::TiltedAt(float s, float lateral, float height) const {
    Placed out = PoseAt(s, lateral, height);
    if (line_.flat()) return out;
    CentrePose p = line_.At(s);
    // Turned in order z, x, y: the yaw is the heading's, the pitch and roll come from the
    // road's frame.
    Vector3 e = Quaternion::LookRotation(p.forward3(), p.up3()).eulerAngles();
    // Angles past half a turn are written as small negative ones, 358 as -2.
    auto signedDeg = [](float a) { return a > 180 ? a - 360 : a; };
    out.pitch = signedDeg(e.x);
    out.roll = signedDeg(e.z);
    return out;
}

// Checks the sections first and reports all their problems together, since the layout steps rely
// on these sizes. After that the order is fixed: the sides give the sample step and run-off, the
// racing line gives the start point its offset, and the markers create the barriers and scenery
// that the terrain must enclose.
bool TrackBuilder::Layout(std::vector<std::string>& errors) {
    for (size_t i = 0; i < src_.sections.size(); ++i) {
        const Section& s = src_.sections[i];
        // A spline's sections are the builder's own finding: name the place along the lap.
        const std::string place =
            src_.spline() ? "/points: the " + std::string(s.arc ? "corner" : "straight") + " at " +
                                std::to_string(static_cast<int>(line_.sectionStart(i))) + " m"
                          : "/sections/" + std::to_string(i);
        // A negative width in a section means it sets none, and the track's own value applies.
        float left = s.runoffLeft >= 0 ? s.runoffLeft : src_.runoff;
        float right = s.runoffRight >= 0 ? s.runoffRight : src_.runoff;
        if (std::min(left, right) < src_.kerbWidth + src_.vergeWidth + 1) {
            errors.push_back(place +
                             ": the run-off must leave room for the kerb and the verge (at least " +
                             std::to_string(src_.kerbWidth + src_.vergeWidth + 1) + " m)");
        }
        if (!s.arc) continue;
        // Radius left at the back of the inside barrier; a positive angle bends right, so the
        // right run-off counts then. With radius 20, width 12, run-off 8 and thickness 0.5 it is
        // 20 - 6 - 8 - 0.5 = 5.5 m and passes, while radius 19 leaves 4.5 m and fails. Near zero
        // the inner edge would fold over itself.
        float inner =
            s.radius - src_.width / 2 - (s.angle > 0 ? right : left) - src_.barrierThickness;
        if (inner < 5) {
            errors.push_back(place + ": radius " + std::to_string(s.radius) +
                             " m is too tight for the road and its inside run-off");
        }
        // Corners under 50 m are taken slowly: only after a braking zone.
        if (s.radius < 50) {
            // Wraps round, so the first section is judged against the last one of the lap.
            const Section& before =
                src_.sections[(i + src_.sections.size() - 1) % src_.sections.size()];
            // Another corner directly before is refused whatever its length. A straight marked
            // `fit` is exempt from the length test.
            if (before.arc || (!before.fit && before.length < 150)) {
                errors.push_back(place + ": a corner under 50 m radius needs a " +
                                 "straight of at least 150 m before it to brake on");
            }
        }
    }
    if (!errors.empty()) return false;
    LayOutSides();
    LayOutRacingLine();
    if (!LayOutMarkers(errors)) return false;
    LayOutTerrain();
    return CheckClearances(errors);
}

// Samples the sections into tables about a metre apart, so later steps can ask for the sides at
// any distance without knowing the sections.
void TrackBuilder::LayOutSides() {
    const float L = line_.length();
    int n = std::max(8, static_cast<int>(std::ceil(L / 1.0f)));
    // The step is the lap divided by a whole number, so the last sample joins the first without a
    // short remainder: 1234.5 m gives 1235 samples of 0.9996 m.
    step_ = L / n;
    std::vector<float> raw[2];
    for (int k = 0; k < 2; ++k) {
        raw[k].assign(n, src_.runoff);
        kerb_[k].assign(n, 0);
        gravel_[k].assign(n, 0);
    }
    for (int i = 0; i < n; ++i) {
        const Section& s = src_.sections[line_.At(i * step_).section];
        raw[0][i] = s.runoffLeft >= 0 ? s.runoffLeft : src_.runoff;
        raw[1][i] = s.runoffRight >= 0 ? s.runoffRight : src_.runoff;
        // The gravel setting is a bit mask: bit 1 is the left side, bit 2 the right.
        gravel_[0][i] = (static_cast<int>(s.gravel) & 1) != 0;
        gravel_[1][i] = (static_cast<int>(s.gravel) & 2) != 0;
    }
    // Moves half a sample at a time, so rounding to the nearest index cannot skip one. The range
    // may begin before 0 or end past the lap; IndexAt wraps it, so a kerb can cross the lap's
    // start.
    auto mark = [this](int side, float from, float to) {
        for (float s = from; s <= to; s += step_ * 0.5f) kerb_[side][IndexAt(s)] = 1;
    };
    for (int k = 0; k < line_.sectionCount(); ++k) {
        const Section& s = src_.sections[k];
        if (!s.arc) continue;
        float a = line_.sectionStart(k), len = line_.sectionLength(k);
        int inside = s.angle > 0 ? 1 : 0, outside = 1 - inside;
        // For an 80 m corner starting at 200 m, the outside is kerbed from 170 to 220 m on entry,
        // the inside from 216 to 264 m at the apex, and the outside from 260 to 310 m on exit.
        if (s.kerbEntry) mark(outside, a - 30, a + 0.25f * len);
        if (s.kerbApex) mark(inside, a + 0.2f * len, a + 0.8f * len);
        if (s.kerbExit) mark(outside, a + 0.75f * len, a + len + 30);
    }
    // Barriers ease between run-off widths over 50 m instead of stepping out and leaving gaps.
    int half = std::max(1, static_cast<int>(std::round(25 / step_)));
    for (int k = 0; k < 2; ++k) {
        runoff_[k].assign(n, 0);
        // A moving average with a running sum, so the cost per sample does not grow with the
        // window. The sum is double because a whole lap of additions and subtractions in float
        // could drift.
        double sum = 0;
        for (int j = -half; j <= half; ++j) sum += raw[k][((j % n) + n) % n];
        for (int i = 0; i < n; ++i) {
            runoff_[k][i] = static_cast<float>(sum / (2 * half + 1));
            // Slides the window one sample on: the value entering ahead is added and the one
            // falling behind is dropped, both wrapped round the lap. Where the width changes from
            // 8 to 20 m, the result climbs evenly and reads about 14 m at the change.
            sum += raw[k][(i + half + 1) % n] - raw[k][((i - half) % n + n) % n];
        }
    }
}

void TrackBuilder::LayOutRacingLine() {
    const float L = line_.length();
    const int n = Samples();
    // Keeps the line at least 3 m inside the road's edge: a 12 m road allows 3 m of offset even if
    // the source asks for 4. On a road under 6 m the limit would turn negative, so it becomes 0
    // and the line stays in the middle.
    const float amp = std::max(0.0f, std::min(src_.racingLineOffset, src_.width / 2 - 3));
    racingOffset_.assign(n, 0);
    // Signed distance the shorter way round the lap: on 1000 m, 990 becomes -10. Without it a
    // corner near the lap's start would not shape the line just before the finish of the lap.
    auto circular = [L](float d) { return d - L * std::round(d / L); };
    for (int k = 0; k < line_.sectionCount(); ++k) {
        const Section& s = src_.sections[k];
        if (!s.arc) continue;
        float a = line_.sectionStart(k), len = line_.sectionLength(k);
        float sgn = s.angle > 0 ? 1.0f : -1.0f;
        // Outside on the way in, the inside at the apex, outside again on the way out.
        float mid = a + len / 2, half = len / 2 + 15;
        // Adds three bumps per corner. For one from 200 to 280 m, the inward bump is centred at
        // 240 m and reaches 55 m each way; the outward ones are centred at 150 and 330 m and reach
        // 50 m each way.
        for (int i = 0; i < n; ++i) {
            float si = i * step_;
            racingOffset_[i] += sgn * amp * Bell(circular(si - mid) / half);
            racingOffset_[i] -= sgn * amp * Bell(circular(si - (a - 50)) / 50);
            racingOffset_[i] -= sgn * amp * Bell(circular(si - (a + len + 50)) / 50);
        }
    }
    // Bumps of neighbouring corners add up, so the sum can exceed the allowed offset and is cut
    // back here.
    for (float& o : racingOffset_) o = std::clamp(o, -amp, amp);

    std::vector<Vector3> line(n);
    // Distance along the racing line at each sample, with one extra entry for the closing piece
    // back to sample 0; that last entry is the line's full length.
    std::vector<float> along(n + 1, 0);
    for (int i = 0; i < n; ++i)
        line[i] = PoseAt(i * step_, racingOffset_[i], kRoadY + kMarkerY).position;
    for (int i = 0; i < n; ++i)
        along[i + 1] = along[i] + Vector3::Distance(line[i], line[(i + 1) % n]);
    racingLength_ = along[n];
    // Point at a distance along the racing line, wrapped round the lap. The search finds the last
    // sample at or before it: with entries 0, 10 and 20, a distance of 10 starts segment 1, not
    // the end of segment 0.
    auto pointAt = [&](float d) {
        d = d - racingLength_ * std::floor(d / racingLength_);
        int i =
            static_cast<int>(std::upper_bound(along.begin(), along.end(), d) - along.begin()) - 1;
        // Rounding can leave the distance equal to the full length, and the search would then give
        // an index one past the last segment.
        i = std::clamp(i, 0, n - 1);
        float seg = along[i + 1] - along[i];
        float t = seg > 0 ? (d - along[i]) / seg : 0;
        return Vector3::LerpUnclamped(line[i], line[(i + 1) % n], t);
    };
    // A whole number of nodes with the spacing adjusted to fit, so no short gap remains at the
    // end: 1007 m at 20 m gives 50 nodes, 20.14 m apart. Distances here are along the racing line,
    // whose length differs from the centre line's.
    int count = std::max(4, static_cast<int>(std::round(racingLength_ / src_.nodeSpacing)));
    float spacing = racingLength_ / count;
    // Node 0 lies half a spacing past the finish line, the last node half a spacing before it.
    float first = along[IndexAt(src_.finishLine)] + spacing / 2;
    nodes_.clear();
    for (int k = 0; k < count; ++k) nodes_.push_back(pointAt(first + k * spacing));
}

// Places everything that is not a mesh. It needs the smoothed run-off and the racing line. Some
// problems end it at once, others are gathered so the source's author sees several in one run; in
// both cases the caller stops.
bool TrackBuilder::LayOutMarkers(std::vector<std::string>& errors) {
    const float w2 = src_.width / 2;
    // Triggers span the road with the kerb and verge on both sides, so a car running wide still
    // sets them off: 12 m of road with 1 m of each gives 16 m.
    markerWidth_ = src_.width + 2 * (src_.kerbWidth + src_.vergeWidth);
    // Half the height of the 4 m trigger, so the box stands on the road surface. The checkpoints
    // use 2.5 m for their 5 m boxes in the same way.
    finish_ = TiltedAt(src_.finishLine, 0, kRoadY + 2);

    // Pole position on the inside of the first corner after the line.
    int poleSide = 1;
    int sec = line_.At(src_.finishLine).section;
    // Starts with the section that holds the line itself, so a line inside a corner uses that
    // corner. With no corner at all the right side stands.
    for (int k = 0; k < line_.sectionCount(); ++k) {
        const Section& s = src_.sections[(sec + k) % line_.sectionCount()];
        if (s.arc) {
            poleSide = s.angle > 0 ? 1 : -1;
            break;
        }
    }
    slots_.clear();
    for (int k = 0; k < src_.gridSlots; ++k) {
        // Two slots to a row, the second set back by the stagger. With a first row at 10 m, rows
        // 16 m apart and a stagger of 8 m, slot index 3 is in row 1, column 1, and stands 10 + 16
        // + 8 = 34 m before the line.
        int row = k / 2, col = k % 2;
        float s = src_.finishLine - src_.gridFirstRow - row * src_.gridRowSpacing -
                  col * src_.gridStagger;
        float lateral = (col == 0 ? poleSide : -poleSide) * src_.gridColumnOffset;
        // Leaves 1.5 m between a slot's centre and the road's edge.
        if (src_.gridColumnOffset > w2 - 1.5f) {
            errors.push_back("/grid/columnOffset: the grid columns must stay on the road");
            return false;
        }
        slots_.push_back(TiltedAt(s, lateral, kRoadY + kMarkerY));
    }
    // Counts one row more than the last slot needs when the number is even. With the distances
    // above, 8 slots give 10 + 64 + 8 = 82 m, while the last slot stands at 66 m.
    float gridLength =
        src_.gridFirstRow + (src_.gridSlots / 2) * src_.gridRowSpacing + src_.gridStagger;
    if (src_.startPointBehind <= gridLength) {
        // The time-trial run-up starts behind the grid, so the car is rolling at the line.
        errors.push_back("/startPoint/behindLine: start behind the grid (more than " +
                         std::to_string(gridLength) + " m before the line)");
        return false;
    }
    // This can be negative when the line is near the lap's start; the offset lookup wraps it. The
    // start point sits on the racing line, not in the middle of the road.
    float sStart = src_.finishLine - src_.startPointBehind;
    startPoint_ = TiltedAt(sStart, racingOffset_[IndexAt(sStart)], kRoadY + kMarkerY);

    checkpoints_.clear();
    speedTraps_.clear();
    for (const Marker& m : src_.checkpoints)
        checkpoints_.push_back({TiltedAt(m.at, 0, kRoadY + 2.5f), m.timeToAdd});
    for (const Marker& m : src_.speedTraps) speedTraps_.push_back(TiltedAt(m.at, 0, kRoadY + 2.5f));

    offRoad_.clear();
    for (size_t z = 0; z < src_.offRoad.size(); ++z) {
        const Zone& zone = src_.offRoad[z];
        std::string place = "/offRoad/" + std::to_string(z);
        // The end is pulled in by a centimetre, because a zone ending exactly where its straight
        // ends would otherwise be found in the next section.
        int a = line_.At(zone.from).section, b = line_.At(zone.to - 0.01f).section;
        // The length test catches a zone that begins and ends in the same straight but goes right
        // round the lap between.
        if (a != b || src_.sections[a].arc || zone.to - zone.from > line_.sectionLength(a)) {
            // A box cannot follow a bend, and neighbouring boxes would clear each other's flag.
            errors.push_back(place + ": an off-road zone lies along one straight");
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            // The side is a bit mask: index 0 tests bit 1 for left, index 1 tests bit 2 for right.
            if ((static_cast<int>(zone.side) & (side + 1)) == 0) continue;
            float ro = 1e9f;
            // The box is straight, so the narrowest run-off along the zone sets its outer edge;
            // using the width at the middle could push it through the barrier elsewhere.
            for (float s = zone.from; s <= zone.to; s += step_) ro = std::min(ro, Runoff(s, side));
            // From half a metre outside the verge to a metre short of the barrier, so a car with
            // its wheels on the verge has a little room before the box begins.
            float inner = w2 + src_.kerbWidth + src_.vergeWidth + 0.5f, outer = w2 + ro - 1;
            if (outer - inner < 2) {
                errors.push_back(
                    place +
                    ": the run-off beside this straight is too narrow for an off-road zone");
                continue;
            }
            float sgn = side == 0 ? -1.0f : 1.0f;
            Box box;
            box.at = PoseAt((zone.from + zone.to) / 2, sgn * (inner + outer) / 2, kRoadY + 1.5f);
            // In the box's own frame x goes across the track, y up and z along it.
            box.size = {outer - inner, 3, zone.to - zone.from};
            offRoad_.push_back(box);
        }
        // Compares with earlier zones only, so a pair is reported once. The tests are strict: a
        // zone may start exactly where another ends.
        for (size_t y = 0; y < z; ++y) {
            const Zone& o = src_.offRoad[y];
            if ((static_cast<int>(o.side) & static_cast<int>(zone.side)) && o.from < zone.to &&
                zone.from < o.to) {
                errors.push_back(place + ": overlaps off-road zone " + std::to_string(y) +
                                 " on the same side");
            }
        }
    }

    // The pit lane comes first, because the generated off-road zones must keep off its asphalt.
    if (src_.spline()) LayOutPitLane();
    if (src_.spline() && src_.offRoad.empty()) LayOutSplineOffRoad();

    for (int side = 0; side < 2; ++side) {
        barriers_[side].clear();
        float sgn = side == 0 ? -1.0f : 1.0f;
        // At least four boxes, and otherwise enough that none covers more than the target length
        // of lap.
        int count = std::max(4, static_cast<int>(std::ceil(line_.length() / kBarrierBox)));
        float step = line_.length() / count;
        const float depth = BarrierDepth();
        // Centre of the collider's depth: the front stays level with the visible face and all
        // extra depth goes away from the road.
        auto wallAt = [&](float s) {
            return PoseAt(s, sgn * (w2 + Runoff(s, side) + depth / 2), 0).position;
        };
        // Both ends of a box are taken from the smoothed barrier line and neighbours use the same
        // end point, so the chain follows bends and width changes. The last box ends where the
        // first begins.
        for (int k = 0; k < count; ++k) {
            Vector3 p = wallAt(k * step), q = wallAt((k + 1) * step);
            Vector3 d = q - p;
            Box box;
            box.at.position = (p + q) * 0.5f;
            box.at.position.y = (p.y + q.y) / 2 + src_.barrierHeight / 2;
            // Zero points along +z and the angle grows towards +x, so a piece running along +x
            // gets 90.
            box.at.yaw = std::atan2(d.x, d.z) * 180 / kPi;
            box.at.yaw -= 360 * std::floor(box.at.yaw / 360);
            // Nose down by the climb (turned about x, positive pitches +z downwards).
            if (!line_.flat()) box.at.pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * 180 / kPi;
            // Longer than the chord by the depth, so neighbours overlap on the outside of bends.
            box.size = {depth, src_.barrierHeight, d.magnitude() + depth};
            barriers_[side].push_back(box);
        }
    }

    scenery_.clear();
    const std::vector<std::string>& known = SurfaceLibrary::Names();
    for (size_t i = 0; i < src_.scenery.size(); ++i) {
        const SceneryBox& b = src_.scenery[i];
        std::string place = "/scenery/" + std::to_string(i);
        int side = b.side == Side::Left ? 0 : 1;
        // Measured to the face of the scenery box that looks at the track. It leaves a metre
        // behind the collider, not just behind the visible wall.
        float need = w2 + Runoff(b.at, side) + BarrierDepth() + 1;
        if (b.offset < need) {
            errors.push_back(place + "/offset: scenery stands behind the barrier, at least " +
                             std::to_string(need) + " m from the centre line here");
        }
        if (std::find(known.begin(), known.end(), b.material) == known.end()) {
            errors.push_back(place + "/material: no surface '" + b.material + "'");
        }
        float sgn = side == 0 ? -1.0f : 1.0f;
        Box box;
        // The source gives the offset to the near face, so half the depth is added to reach the
        // centre, and half the height lifts the base to the ground.
        box.at = PoseAt(b.at, sgn * (b.offset + b.size.z / 2), b.size.y / 2);
        // The source's x is the length along the track and its z the depth away from it, so they
        // swap: 20 by 6 by 8 becomes 8 across, 6 high and 20 along.
        box.size = {b.size.z, b.size.y, b.size.x};
        // Added even when a message was just recorded, so the rest of the list is checked too; the
        // result below still tells the caller to stop.
        scenery_.push_back({box, b.material});
    }
    return errors.empty();
}

// Finds the space for a pit lane and stores its ends and edges. A side of 0 means there is none,
// and the side is set last, after every test has passed, so a lane without enough room is left out
// with no error.
void TrackBuilder::LayOutPitLane() {
    // Along the start and finish straight, in the run-off on the pit building's side (the
    // "PitLane" scenery, else the right), centred on the line and clear of the bends.
    pitSide_ = 0;
    int sec = line_.At(src_.finishLine).section;
    if (src_.sections[sec].arc) return;
    int side = 1;
    // With several "PitLane" boxes, the last one in the list decides the side.
    for (const SceneryBox& b : src_.scenery) {
        if (b.material == "PitLane") side = b.side == Side::Left ? -1 : 1;
    }
    // Keeps 30 m clear of the corners at both ends of the straight; the next lines also limit the
    // lane to 150 m either side of the finish line.
    float a = line_.sectionStart(sec) + 30, b = a - 30 + line_.sectionLength(sec) - 30;
    pitFrom_ = std::max(a, src_.finishLine - 150);
    pitTo_ = std::min(b, src_.finishLine + 150);
    // The near edge is 2 m outside the verge. The far edge lies a metre before the barrier at its
    // narrowest point, so the lane keeps one width and does not run into the wall.
    pitInner_ = src_.width / 2 + src_.kerbWidth + src_.vergeWidth + 2;
    float ro = 1e9f;
    for (float s = pitFrom_; s <= pitTo_; s += step_)
        ro = std::min(ro, Runoff(s, side < 0 ? 0 : 1));
    pitOuter_ = src_.width / 2 + ro - 1;
    // Shorter than 100 m or narrower than 4 m is given up.
    if (pitTo_ - pitFrom_ < 100 || pitOuter_ - pitInner_ < 4) return;  // no room: no pit lane
    pitSide_ = side;
}

// Makes off-road zones for a spline that lists none. Sections that count as straights there can
// still curve a little, which is why each is tested against its chord first.
void TrackBuilder::LayOutSplineOffRoad() {
    // A zone is a straight box: along each straight, on the stretch that stays within a metre
    // and a half of its chord, clear of the corners at both ends.
    const float w2 = src_.width / 2;
    for (int k = 0; k < line_.sectionCount(); ++k) {
        if (src_.sections[k].arc) continue;
        float a = line_.sectionStart(k) + 25,
              b = line_.sectionStart(k) + line_.sectionLength(k) - 25;
        // Tries the whole stretch and, if it bends too much, cuts a tenth from each end and tries
        // again: 200, 160, 128, 102, then 82 m. Below 80 m the straight gets no zone.
        while (b - a >= 80) {
            Vector3 p = line_.At(a).position, q = line_.At(b).position;
            Vector3 chord = q - p;
            chord.y = 0;
            float len = chord.magnitude();
            Vector3 dir = chord * (1 / len);
            float worst = 0;
            for (float s = a; s <= b; s += 5) {
                Vector3 d = line_.At(s).position - p;
                d.y = 0;
                // The direction has length 1, so this cross product is the sample's sideways
                // distance from the chord in metres. Heights were removed before, so climbs do not
                // count as bends.
                worst = std::max(worst, std::fabs(Vector3::Cross(dir, d).y));
            }
            if (worst > 1.5f) {
                // Too curved: try the middle part.
                float trim = (b - a) * 0.1f;
                a += trim, b -= trim;
                continue;
            }
            float mid = (a + b) / 2;
            for (int side = 0; side < 2; ++side) {
                // The pit lane's asphalt is no off-road.
                bool pits = pitSide_ == (side == 0 ? -1 : 1) && a < pitTo_ && pitFrom_ < b;
                // The bool combines the same side with overlapping ranges; the other side of the
                // track still gets its zone.
                if (pits) continue;
                float ro = 1e9f;
                for (float s = a; s <= b; s += step_) ro = std::min(ro, Runoff(s, side));
                float inner = w2 + src_.kerbWidth + src_.vergeWidth + 0.5f, outer = w2 + ro - 1;
                // Too narrow is passed over silently here, unlike a zone from the source, because
                // nobody asked for this one.
                if (outer - inner < 2) continue;
                float sgn = side == 0 ? -1.0f : 1.0f;
                Box box;
                // Along the chord, at the road's height in the middle.
                box.at = TiltedAt(mid, sgn * (inner + outer) / 2, kRoadY + 1.5f);
                // Points to the right of the chord: a direction of +z gives +x.
                Vector3 across{dir.z, 0, -dir.x};
                Vector3 centre = (p + q) * 0.5f + across * (sgn * (inner + outer) / 2);
                // The chord's position replaces that of the curved road, since the box is
                // straight. Height and roll stay as TiltedAt gave them for the middle.
                box.at.position.x = centre.x, box.at.position.z = centre.z;
                box.at.yaw = std::atan2(dir.x, dir.z) * 180 / kPi;
                box.at.yaw -= 360 * std::floor(box.at.yaw / 360);
                Vector3 rise = line_.At(b).position - line_.At(a).position;
                // Pitch is taken from the rise between the two ends, negative when climbing, so
                // the box follows the slope as a whole and not just at its middle.
                box.at.pitch = -std::atan2(rise.y, len) * 180 / kPi;
                box.size = {outer - inner, 3, len};
                offRoad_.push_back(box);
            }
            // The first stretch that is straight enough ends the search, so a straight gets at
            // most one zone on each side.
            break;
        }
    }
}

// Sets the terrain's corner and extent. The barriers run outside the road on both sides, so
// enclosing them encloses the road too.
void TrackBuilder::LayOutTerrain() {
    // The terrain reaches past the barriers and scenery by the margin on every side.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    auto grow = [&](Vector3 p, float r) {
        minX = std::min(minX, p.x - r), maxX = std::max(maxX, p.x + r);
        minZ = std::min(minZ, p.z - r), maxZ = std::max(maxZ, p.z + r);
    };
    for (int side = 0; side < 2; ++side) {
        for (const Box& b : barriers_[side]) grow(b.at.position, src_.terrainMargin);
    }
    // The size's full diagonal is used as a radius, which covers the box however it is turned.
    for (const auto& [b, m] : scenery_)
        grow(b.at.position, src_.terrainMargin + b.size.magnitude());
    terrainMin_ = {std::floor(minX), src_.origin.y, std::floor(minZ)};
    // The height stays 0 on a flat lap; MakeTerrain chooses it there.
    terrainSize_ = {std::ceil(maxX - minX), 0, std::ceil(maxZ - minZ)};
    if (src_.spline()) {
        // Under the run-off meshes, from under the lowest to over the highest hill.
        float lo = 1e9f, hi = -1e9f;
        // Looks 5 m beyond the run-off on both sides, because banking can put the lowest or
        // highest ground there and not at the road.
        for (float s = 0; s < line_.length(); s += 2) {
            for (float l : {-1.0f, 1.0f}) {
                float y =
                    PoseAt(s, l * (src_.width / 2 + Runoff(s, l < 0 ? 0 : 1) + 5), 0).position.y;
                lo = std::min(lo, y), hi = std::max(hi, y);
            }
        }
        terrainMin_.y = std::floor(lo - kTerrainBelow - 5);
        // Heights are stored as fractions of this range and clamped, so it must hold the highest
        // ground with a full hill on top. For ground from -2 to 18 m and hills of 20 m, the base
        // is floor(-7.6) = -8 and the range 18 + 8 + 20 + 5 = 51 m.
        terrainSize_.y = std::ceil(hi - terrainMin_.y + src_.hillHeight + 5);
    }
}

// Compares parts of the lap with one another, which the checks on single sections cannot do. It
// stops at the first clash, as one fault usually repeats over many neighbouring samples.
bool TrackBuilder::CheckClearances(std::vector<std::string>& errors) const {
    const float L = line_.length();
    const float w2 = src_.width / 2;
    std::vector<CentrePose> centre;
    for (float s = 0; s < L; s += 2) centre.push_back(line_.At(s));
    // No barrier may stand on another part of the road or its verges.
    const float clear = w2 + src_.kerbWidth + src_.vergeWidth;
    for (int side = 0; side < 2; ++side) {
        float sgn = side == 0 ? -1.0f : 1.0f;
        for (float s = 0; s < L; s += 2) {
            // Both the barrier's face and the back of its collider.
            Vector3 face = PoseAt(s, sgn * (w2 + Runoff(s, side)), 0).position;
            Vector3 back = PoseAt(s, sgn * (w2 + Runoff(s, side) + BarrierDepth()), 0).position;
            for (const CentrePose& c : centre) {
                // Measured on the ground plan, without heights. The factor applies to the squared
                // distance and gives about 1% of slack: for a clearance of 8 m the limit is 7.92
                // m.
                auto near = [&c, clear](Vector3 p) {
                    float dx = c.position.x - p.x, dz = c.position.z - p.z;
                    return dx * dx + dz * dz < clear * clear * 0.98f;
                };
                if (near(face) || near(back)) {
                    errors.push_back("the " + std::string(side == 0 ? "left" : "right") +
                                     " barrier at " + std::to_string(static_cast<int>(s)) +
                                     " m stands on the road; widen the gap " +
                                     "between the parts of the track or reduce the run-off");
                    return false;
                }
            }
        }
    }
    for (size_t i = 0; i < centre.size(); ++i) {
        for (size_t j = i + 1; j < centre.size(); ++j) {
            // Samples are 2 m apart, and the shorter way round the lap counts, so points on either
            // side of the lap's start are neighbours.
            float ds = std::fabs(float(j - i) * 2);
            ds = std::min(ds, L - ds);
            // Points close together along the lap are close in space as well and would give false
            // alarms. With a clearance of 8 m, pairs under 32 m apart along the lap are passed
            // over, and the rest must be 18 m apart.
            if (ds < 4 * clear) continue;
            if (Vector3::Distance(centre[i].position, centre[j].position) < 2 * clear + 2) {
                errors.push_back("the road runs into itself at " + std::to_string(i * 2) +
                                 " m and " + std::to_string(j * 2) + " m");
                return false;
            }
        }
    }
    return true;
}

// Builds asphalt, kerbs and verges as one mesh with three triangle lists. Their order 0, 1, 2 must
// match the material list of the Road object in SceneJson, or the surfaces swap pictures.
bool TrackBuilder::WriteRoadMesh(const std::string& file) const {
    const float L = line_.length();
    const float w2 = src_.width / 2, kw = src_.kerbWidth, vw = src_.vergeWidth;
    int rows = std::max(8, static_cast<int>(std::ceil(L / kRowStep)));
    float step = L / rows;
    Mesh m;
    m.name = src_.name + " road";
    std::vector<int> asphalt, kerb, verge;
    // Takes a row number, so two neighbouring quads compute their common edge from the same
    // distance and leave no crack.
    auto at = [&](int r, float lateral, float y) { return PoseAt(r * step, lateral, y).position; };
    for (int r = 0; r < rows; ++r) {
        float v0 = r * step, v1 = (r + 1) * step;  // along the road, unwrapped so textures run on
        // The middle of the row decides both its normal and whether it is kerb, so a kerb starts
        // and ends at a row's edge.
        float mid = (r + 0.5f) * step;
        // Climbs and banking tilt the surface: its normal is the road frame's up.
        const Vector3 up = line_.flat() ? Vector3::up() : line_.At(mid).up3();
        AddQuad(m, asphalt, at(r, -w2, kRoadY), at(r + 1, -w2, kRoadY), at(r, w2, kRoadY),
                at(r + 1, w2, kRoadY), {-w2 / 8, v0 / 8}, {-w2 / 8, v1 / 8}, {w2 / 8, v0 / 8},
                {w2 / 8, v1 / 8}, up);
        for (int side = 0; side < 2; ++side) {
            float sgn = side == 0 ? -1.0f : 1.0f;
            // The strip beside the edge is kerb where the source asks for one, verge elsewhere.
            float a = sgn * w2, b = sgn * (w2 + kw), c = sgn * (w2 + kw + vw);
            // Shape and position are the same either way; just the triangle list and texture
            // coordinates differ, so a kerb adds no step.
            bool isKerb = Kerb(mid, side);
            // A kerb maps its width to 0..1 and repeats every 2 m along the road. Verge uses
            // lateral metres over 4, so the picture runs on unbroken into the sloping strip beside
            // it.
            Vector2 ka0 = isKerb ? Vector2{0, v0 / 2} : Vector2{a / 4, v0 / 4};
            Vector2 ka1 = isKerb ? Vector2{0, v1 / 2} : Vector2{a / 4, v1 / 4};
            Vector2 kb0 = isKerb ? Vector2{1, v0 / 2} : Vector2{b / 4, v0 / 4};
            Vector2 kb1 = isKerb ? Vector2{1, v1 / 2} : Vector2{b / 4, v1 / 4};
            AddQuad(m, isKerb ? kerb : verge, at(r, a, kRoadY), at(r + 1, a, kRoadY),
                    at(r, b, kRoadY), at(r + 1, b, kRoadY), ka0, ka1, kb0, kb1, up);
            // The verge slopes down to the terrain, so a car leaves the road without a step.
            AddQuad(m, verge, at(r, b, kRoadY), at(r + 1, b, kRoadY), at(r, c, 0), at(r + 1, c, 0),
                    {b / 4, v0 / 4}, {b / 4, v1 / 4}, {c / 4, v0 / 4}, {c / 4, v1 / 4}, up);
        }
    }
    m.SetTriangles(asphalt, 0);
    m.SetTriangles(kerb, 1);
    m.SetTriangles(verge, 2);
    m.RecalculateBounds();
    return m.SaveBinary(file);
}

// Called once for grass and once for gravel. The test on the row's middle sends each piece to
// exactly one of the two meshes, so they fill the run-off together without overlap. A lap without
// gravel still gets its gravel file, without triangles, because the scene refers to both.
bool TrackBuilder::WriteRunoffMesh(const std::string& file, bool gravel) const {
    const float L = line_.length();
    const float w2 = src_.width / 2, from = w2 + src_.kerbWidth + src_.vergeWidth;
    int rows = std::max(8, static_cast<int>(std::ceil(L / kRowStep)));
    float step = L / rows;
    Mesh m;
    m.name = src_.name + (gravel ? " gravel" : " grass");
    std::vector<int> idx;
    for (int r = 0; r < rows; ++r) {
        float s0 = r * step, s1 = (r + 1) * step, mid = (r + 0.5f) * step;
        const Vector3 up = line_.flat() ? Vector3::up() : line_.At(mid).up3();
        for (int side = 0; side < 2; ++side) {
            if ((Gravel(mid, side) != 0) != gravel) continue;
            float sgn = side == 0 ? -1.0f : 1.0f;
            // From the verge's foot to under the barrier, in the road's banked plane.
            float to0 = w2 + Runoff(s0, side) + src_.barrierThickness + 1;
            float to1 = w2 + Runoff(s1, side) + src_.barrierThickness + 1;
            AddQuad(m, idx, PoseAt(s0, sgn * from, 0).position, PoseAt(s1, sgn * from, 0).position,
                    PoseAt(s0, sgn * to0, 0).position, PoseAt(s1, sgn * to1, 0).position,
                    {sgn * from / 4, s0 / 4}, {sgn * from / 4, s1 / 4}, {sgn * to0 / 4, s0 / 4},
                    {sgn * to1 / 4, s1 / 4}, up);
        }
    }
    m.SetTriangles(idx, 0);
    m.RecalculateBounds();
    return m.SaveBinary(file);
}

// Call this only when a pit side is set: a side of 0 would fold both edges onto the centre line.
bool TrackBuilder::WritePitLaneMesh(const std::string& file) const {
    Mesh m;
    m.name = src_.name + " pit lane";
    std::vector<int> idx;
    auto at = [&](float s, float lateral) {
        return PoseAt(s, pitSide_ * lateral, kRoadY).position;
    };
    for (float s0 = pitFrom_; s0 < pitTo_; s0 += kRowStep) {
        // The last piece is cut to end exactly at the lane's end.
        float s1 = std::min(s0 + kRowStep, pitTo_);
        // Its ends slope down to the run-off, so a car rolls on and off it.
        auto y = [&](float s) { return std::min(1.0f, std::min(s - pitFrom_, pitTo_ - s) / 4); };
        Vector3 a = at(s0, pitInner_), b = at(s1, pitInner_), c = at(s0, pitOuter_),
                d = at(s1, pitOuter_);
        // Full height from 4 m inside either end, falling evenly to nothing at the end itself: 2 m
        // in, the surface is lowered by half of 0.05 m.
        a.y -= kRoadY * (1 - y(s0)), c.y -= kRoadY * (1 - y(s0));
        b.y -= kRoadY * (1 - y(s1)), d.y -= kRoadY * (1 - y(s1));
        AddQuad(m, idx, a, b, c, d, {pitInner_ / 8, s0 / 8}, {pitInner_ / 8, s1 / 8},
                {pitOuter_ / 8, s0 / 8}, {pitOuter_ / 8, s1 / 8}, line_.At((s0 + s1) / 2).up3());
    }
    m.SetTriangles(idx, 0);
    m.RecalculateBounds();
    return m.SaveBinary(file);
}

bool TrackBuilder::WriteMarkingsMesh(const std::string& file) const {
    Mesh m;
    m.name = src_.name + " markings";
    std::vector<int> paint;
    // A centimetre above the asphalt, or paint and road would flicker through each other.
    const float y = kRoadY + 0.01f, w2 = src_.width / 2;
    auto flat = [&](float s, float lateral) { return PoseAt(s, lateral, y).position; };
    // A chequered finish line: white squares on the asphalt, two rows of them.
    int squares = std::max(2, static_cast<int>(std::round(src_.width)));
    // Squares are stretched to fill the road exactly: 12.4 m holds 12 of 1.03 m, so no sliver is
    // left at the edge.
    float sq = src_.width / squares;
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < squares; ++k) {
            // Only the white squares are made; the bare asphalt between them is the dark half.
            // Adding the row shifts the second row by one square.
            if ((k + row) % 2) continue;
            // One row ends at the finish line and the other starts there.
            float s0 = src_.finishLine - sq + row * sq, s1 = s0 + sq;
            float l0 = -w2 + k * sq, l1 = l0 + sq;
            AddQuad(m, paint, flat(s0, l0), flat(s1, l0), flat(s0, l1), flat(s1, l1), {0, 0},
                    {0, 1}, {1, 0}, {1, 1}, Vector3::up());
        }
    }
    // A bar in front of each grid slot.
    for (const Placed& slot : slots_) {
        float s, lateral;
        // A slot keeps just its world pose, so its place along the lap is found again from the
        // position.
        line_.Nearest(slot.position, s, lateral);
        // The bar starts 2.6 m ahead of the slot's centre, is 0.3 m deep and reaches 1.4 m to each
        // side.
        float s0 = s + 2.6f, s1 = s0 + 0.3f;
        AddQuad(m, paint, flat(s0, lateral - 1.4f), flat(s1, lateral - 1.4f),
                flat(s0, lateral + 1.4f), flat(s1, lateral + 1.4f), {0, 0}, {0, 1}, {1, 0}, {1, 1},
                Vector3::up());
    }
    if (src_.spline()) {
        // White lines along both edges of the road, and along the pit lane's edge by the track.
        const float L = line_.length();
        // The same rows as the road mesh, so the long lines lie parallel to its quads and do not
        // dip into the asphalt on a climb.
        int rows = std::max(8, static_cast<int>(std::ceil(L / kRowStep)));
        float step = L / rows;
        auto strip = [&](float s0, float s1, float lateral, float width) {
            const Vector3 up = line_.At((s0 + s1) / 2).up3();
            AddQuad(m, paint, flat(s0, lateral - width / 2), flat(s1, lateral - width / 2),
                    flat(s0, lateral + width / 2), flat(s1, lateral + width / 2), {0, 0}, {0, 1},
                    {1, 0}, {1, 1}, up);
        };
        for (int r = 0; r < rows; ++r) {
            for (float sgn : {-1.0f, 1.0f})
                strip(r * step, (r + 1) * step, sgn * (w2 - 0.5f), 0.25f);
        }
        if (pitSide_ != 0) {
            for (float s = pitFrom_; s < pitTo_; s += kRowStep)
                strip(s, std::min(s + kRowStep, pitTo_), pitSide_ * pitInner_, 0.3f);
        }
    }
    m.SetTriangles(paint, 0);
    m.RecalculateBounds();
    return m.SaveBinary(file);
}

// Front, top and back of the visible wall on both sides; the underside is left out. Collision does
// not come from this mesh but from the boxes laid out with the markers.
bool TrackBuilder::WriteBarrierMesh(const std::string& file) const {
    const float L = line_.length();
    const float w2 = src_.width / 2, t = src_.barrierThickness, h = src_.barrierHeight;
    int rows = std::max(8, static_cast<int>(std::ceil(L / kBarrierRowStep)));
    float step = L / rows;
    Mesh m;
    m.name = src_.name + " barriers";
    std::vector<int> idx;
    for (int side = 0; side < 2; ++side) {
        float sgn = side == 0 ? -1.0f : 1.0f;
        // `extra` is measured back from the face. Height is added straight up, so the walls stand
        // upright even where the road is banked.
        auto at = [&](int r, float extra, float y) {
            float s = r * step;
            return PoseAt(s, sgn * (w2 + Runoff(s, side) + extra), y).position;
        };
        for (int r = 0; r < rows; ++r) {
            // The picture repeats every 4 m along the wall, while over its height it shows once,
            // so its bands run level along the barrier.
            float v0 = r * step / 4, v1 = (r + 1) * step / 4;
            CentrePose c = line_.At((r + 0.5f) * step);
            // Points from this wall back to the road. It faces the front quad inwards and,
            // negated, the back quad outwards.
            Vector3 toRoad = c.right() * -sgn;
            AddQuad(m, idx, at(r, 0, 0), at(r + 1, 0, 0), at(r, 0, h), at(r + 1, 0, h), {v0, 0},
                    {v1, 0}, {v0, 1}, {v1, 1}, toRoad);
            AddQuad(m, idx, at(r, 0, h), at(r + 1, 0, h), at(r, t, h), at(r + 1, t, h), {v0, 0},
                    {v1, 0}, {v0, 0.2f}, {v1, 0.2f}, Vector3::up());
            AddQuad(m, idx, at(r, t, 0), at(r + 1, t, 0), at(r, t, h), at(r + 1, t, h), {v0, 0},
                    {v1, 0}, {v0, 1}, {v1, 1}, -toRoad);
        }
    }
    m.SetTriangles(idx, 0);
    m.RecalculateBounds();
    return m.SaveBinary(file);
}

// Fills `heights` for a lap with climbs and banking: each terrain sample takes the road plane
// nearest to it, lowered a little, with hills added further out. The terrain's size and resolution
// must already be set, as both are read here.
void TrackBuilder::FollowRoad(const TerrainData& td, float flat, float ramp,
                              std::vector<float>& heights) const {
    const int res = td.heightmapResolution();
    const float cellX = td.size.x / (res - 1), cellZ = td.size.z / (res - 1);
    // The road's plane every few metres; each terrain sample takes the height of the nearest.
    std::vector<CentrePose> centre;
    std::vector<float> along;
    for (float s = 0; s < line_.length(); s += 3) centre.push_back(line_.At(s)), along.push_back(s);
    // The samples in square buckets, searched ring by ring outwards from a terrain sample's own
    // until no nearer one can lie further out.
    constexpr float kBucket = 40;
    const int bx = static_cast<int>(std::ceil(td.size.x / kBucket)) + 1;
    const int bz = static_cast<int>(std::ceil(td.size.z / kBucket)) + 1;
    std::vector<std::vector<size_t>> buckets(static_cast<size_t>(bx) * bz);
    // Clamped, so a position outside the terrain still lands in a border bucket and is found.
    auto bucketOf = [&](float x, float z, int& i, int& j) {
        i = std::clamp(static_cast<int>((x - terrainMin_.x) / kBucket), 0, bx - 1);
        j = std::clamp(static_cast<int>((z - terrainMin_.z) / kBucket), 0, bz - 1);
    };
    for (size_t k = 0; k < centre.size(); ++k) {
        int i, j;
        bucketOf(centre[k].position.x, centre[k].position.z, i, j);
        buckets[static_cast<size_t>(j) * bx + i].push_back(k);
    }
    for (int j = 0; j < res; ++j) {
        for (int i = 0; i < res; ++i) {
            float x = terrainMin_.x + i * cellX, z = terrainMin_.z + j * cellZ;
            float best = 1e30f;
            size_t bi = 0;
            int ci, cj;
            bucketOf(x, z, ci, cj);
            for (int ring = 0; ring < std::max(bx, bz); ++ring) {
                // Every sample in this ring lies at least (ring - 1) buckets away.
                float nearest = std::max(0, ring - 1) * kBucket;
                // `best` is a squared distance. With the nearest sample so far at 70 m, ring 3
                // cannot hold anything closer than 80 m, so the search ends there. Stopping at the
                // first hit would be wrong: a diagonal neighbour bucket can hold a nearer one.
                if (nearest * nearest > best) break;
                for (int q = cj - ring; q <= cj + ring; ++q) {
                    for (int p = ci - ring; p <= ci + ring; ++p) {
                        // Visits the outline of the ring alone, since the inside was searched in
                        // earlier rounds.
                        if (std::max(std::abs(p - ci), std::abs(q - cj)) != ring) continue;
                        if (p < 0 || q < 0 || p >= bx || q >= bz) continue;
                        for (size_t k : buckets[static_cast<size_t>(q) * bx + p]) {
                            float dx = centre[k].position.x - x, dz = centre[k].position.z - z;
                            float d = dx * dx + dz * dz;
                            // Equal distances go to the lower sample, so the result does not
                            // depend on the order in which buckets are visited.
                            if (d < best || (d == best && k < bi)) best = d, bi = k;
                        }
                    }
                }
            }
            const CentrePose& c = centre[bi];
            Vector3 off{x - c.position.x, 0, z - c.position.z};
            float lateral = Vector3::Dot(off, c.right());
            int side = lateral < 0 ? 0 : 1;
            // Out to the barriers the ground lies in the banked plane; beyond, it stays level.
            float edge = src_.width / 2 + Runoff(along[bi], side) + src_.barrierThickness + 2;
            float l = std::clamp(lateral, -edge, edge);
            // The lateral distance here is measured on the ground, so the drop is its tangent,
            // while PoseAt measures along the slope and uses the sine. Both describe the same
            // plane.
            float y = c.position.y - l * std::tan(c.bank) - kTerrainBelow;
            float rise = src_.hillHeight > 0 ? Smooth01((std::sqrt(best) - flat) / ramp) : 0;
            // Noise varies over 180 m, and full hills stand between 35% and 100% of the set
            // height, so no gap opens in the ridge round the track.
            y += rise * src_.hillHeight * (0.35f + 0.65f * ValueNoise(x / 180, z / 180));
            heights[static_cast<size_t>(j) * res + i] =
                std::clamp((y - terrainMin_.y) / td.size.y, 0.0f, 1.0f);
        }
    }
}

// Builds the ground under everything: heights first, then the grass and gravel layers. It reads
// the bounds set by LayOutTerrain.
TerrainData TrackBuilder::MakeTerrain() const {
    const float w2 = src_.width / 2;
    const int res = src_.heightmapResolution, amap = src_.alphamapResolution;
    float maxRunoff = 0;
    for (const auto& r : runoff_)
        maxRunoff = std::max(maxRunoff, *std::max_element(r.begin(), r.end()));
    // Flat out to well past the barriers and the scenery; hills rise beyond.
    float flat = w2 + maxRunoff + src_.barrierThickness + 30;
    // Scenery far from the track widens the level area, with 10 m to spare behind it, so no box
    // ends up inside a hill.
    for (const SceneryBox& b : src_.scenery) flat = std::max(flat, b.offset + b.size.z + 10);
    const float ramp = 150;

    TerrainData td;
    // Heights are fractions of this size, so it has to be positive even when the track has no
    // hills.
    td.size = {terrainSize_.x, src_.hillHeight > 0 ? src_.hillHeight : 1.0f, terrainSize_.z};
    if (src_.spline()) td.size.y = terrainSize_.y;
    td.SetHeightmapResolution(res);
    // Samples that the loop below does not reach keep this huge distance, which later counts as
    // fully in the hills.
    std::vector<float> dist(static_cast<size_t>(res) * res, 1e9f);
    const float cellX = td.size.x / (res - 1), cellZ = td.size.z / (res - 1);
    const float reach = flat + ramp;
    for (float s = 0; s < line_.length(); s += 2) {
        Vector3 c = line_.At(s).position;
        // Only samples within the flat area and the ramp are updated. Further out the rise is 1
        // whatever the exact distance, so they can be left alone.
        int i0 = std::max(0, static_cast<int>((c.x - reach - terrainMin_.x) / cellX));
        int i1 = std::min(res - 1, static_cast<int>((c.x + reach - terrainMin_.x) / cellX) + 1);
        int j0 = std::max(0, static_cast<int>((c.z - reach - terrainMin_.z) / cellZ));
        int j1 = std::min(res - 1, static_cast<int>((c.z + reach - terrainMin_.z) / cellZ) + 1);
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                float dx = terrainMin_.x + i * cellX - c.x, dz = terrainMin_.z + j * cellZ - c.z;
                float& d = dist[static_cast<size_t>(j) * res + i];
                d = std::min(d, std::sqrt(dx * dx + dz * dz));
            }
        }
    }
    std::vector<float> heights(dist.size(), 0);
    if (src_.spline()) {
        FollowRoad(td, flat, ramp, heights);
    } else if (src_.hillHeight > 0) {
        for (int j = 0; j < res; ++j) {
            for (int i = 0; i < res; ++i) {
                size_t k = static_cast<size_t>(j) * res + i;
                float x = terrainMin_.x + i * cellX, z = terrainMin_.z + j * cellZ;
                float rise = Smooth01((dist[k] - flat) / ramp);
                // The fraction is of the hill height itself, because that is the terrain's
                // vertical size on a flat lap.
                heights[k] = rise * (0.35f + 0.65f * ValueNoise(x / 180, z / 180));
            }
        }
    }
    td.SetHeights(0, 0, res, res, heights);

    // Layer 0 grass, layer 1 gravel in the run-off beds the source asks for.
    td.SetAlphamapResolution(amap, amap, 2);
    for (int l = 0; l < 2; ++l) {
        TerrainLayer layer;
        auto tex = std::make_shared<Texture2D>();
        tex->path = SurfaceLibrary::Path(l == 0 ? "Grass" : "Gravel");
        layer.diffuseTexture = tex;
        layer.tileSize = {8, 8};
        td.terrainLayers.push_back(layer);
    }
    // One weight per layer in the order they were added: no grass, all gravel.
    const std::vector<float> gravel = {0, 1};
    for (int i = 0; i < Samples(); ++i) {
        float s = i * step_;
        for (int side = 0; side < 2; ++side) {
            if (!gravel_[side][i]) continue;
            float sgn = side == 0 ? -1.0f : 1.0f;
            float from = w2 + src_.kerbWidth + src_.vergeWidth - 0.5f;
            float to = w2 + Runoff(s, side) + src_.barrierThickness + 0.5f;
            // Paints by walking across the bed in half-metre steps at each lap sample. It starts
            // half a metre under the verge and ends half a metre past the wall, so no grass rim
            // shows.
            for (float l = from; l <= to; l += 0.5f) {
                Vector3 p = PoseAt(s, sgn * l, 0).position;
                // Turns a world position into an alphamap cell by its share of the terrain's
                // width.
                int x = static_cast<int>((p.x - terrainMin_.x) / td.size.x * amap);
                int y = static_cast<int>((p.z - terrainMin_.z) / td.size.z * amap);
                td.SetAlphamaps(x, y, 1, 1, gravel);
            }
        }
    }
    return td;
}

// Stores the lap length to a tenth of a metre, 4321.26 as 4321.3, together with the number of
// corners.
bool TrackBuilder::WriteInfo(const std::string& file) const {
    ordered_json info;
    info["length"] = std::round(static_cast<double>(line_.length()) * 10) / 10;  // to 0.1 m
    info["corners"] = line_.cornerCount();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << info.dump(1) << "\n";
    return static_cast<bool>(out);
}

// Draws the lap as a small picture by stamping overlapping discs along the centre line. Pixels not
// touched stay fully transparent.
bool TrackBuilder::WriteMap(const std::string& file) const {
    constexpr int kSize = 256, kMargin = 12;
    std::vector<uint8_t> px(kSize * kSize * 4, 0);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (float s = 0; s < line_.length(); s += 2) {
        Vector3 p = line_.At(s).position;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z),
        maxZ = std::max(maxZ, p.z);
    }
    // One scale for both axes keeps the track's shape. A lap of 1000 by 600 m gets 232 / 1000 =
    // 0.232 pixels per metre, and the shorter axis is centred with 58 pixels on each side.
    float scale = (kSize - 2 * kMargin) / std::max(maxX - minX, maxZ - minZ);
    float ox = (kSize - (maxX - minX) * scale) / 2, oz = (kSize - (maxZ - minZ) * scale) / 2;
    auto disc = [&](Vector3 p, float radius, uint8_t r, uint8_t g, uint8_t b) {
        float cx = ox + (p.x - minX) * scale,
              cy = kSize - 1 - (oz + (p.z - minZ) * scale);  // north up
        for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1);
             ++y) {
            for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1);
                 ++x) {
                // Discs near the border are clipped here, so the write below stays within the
                // buffer.
                if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
                uint8_t* q = &px[(y * kSize + x) * 4];
                q[0] = r, q[1] = g, q[2] = b, q[3] = 255;
            }
        }
    };
    // The dark outline is finished for the whole lap before the light line starts. Drawing both in
    // one pass would let later outlines cover the line where parts of the track run close
    // together.
    for (float s = 0; s < line_.length(); s += 1) disc(line_.At(s).position, 4.5f, 30, 30, 30);
    for (float s = 0; s < line_.length(); s += 1) disc(line_.At(s).position, 2.5f, 240, 240, 240);
    disc(finish_.position, 4, 220, 30, 30);
    return stbi_write_png(file.c_str(), kSize, kSize, 4, px.data(), kSize * 4) != 0;
}

// Assembles the scene from the laid-out poses and the meshes' resource paths. It reads no files,
// so the names used here must match those that Write gives the meshes.
ordered_json TrackBuilder::SceneJson(const ordered_json& services,
                                     const ordered_json& venue) const {
    const std::string res = ResourceFolder();
    auto object = [](const std::string& name) {
        ordered_json o;
        o["name"] = name;
        return o;
    };
    auto place = [](ordered_json& o, const Placed& p) {
        o["position"] = Vec(p.position);
        // A level pose is written with plain zeros beside its yaw.
        if (p.pitch == 0 && p.roll == 0) {
            o["rotation"] = ordered_json::array({0, R3(p.yaw), 0});
        } else {
            o["rotation"] = ordered_json::array({R3(p.pitch), R3(p.yaw), R3(p.roll)});
        }
    };
    auto trigger = [](Vector3 size) {
        return ordered_json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(size)}};
    };
    // The list's order is that of the mesh's triangle lists.
    auto materials = [](std::initializer_list<const char*> names) {
        ordered_json list = ordered_json::array();
        for (const char* n : names) list.push_back(SurfaceLibrary::Path(n));
        return list;
    };

    ordered_json track = object("Track");
    track["layer"] = "Track";
    // A reference into `track`, whose keys are stored in a growing array: adding another key to
    // `track` while this is in use could leave it dangling. Each child is copied when pushed, so
    // it must be complete by then.
    ordered_json& kids = track["children"] = ordered_json::array();
    {
        ordered_json road = object("Road");
        road["layer"] = "Track";
        road["components"] = {
            {{"type", "MeshFilter"}, {"sharedMesh", res + "/Road"}},
            {{"type", "MeshRenderer"},
             {"materials",
              materials({src_.venue.wet ? "AsphaltWet" : "Asphalt", "Kerb", "Verge"})}},
            {{"type", "MeshCollider"}, {"sharedMesh", res + "/Road"}},
        };
        kids.push_back(road);
        ordered_json marks = object("Markings");
        marks["layer"] = "Track";
        marks["components"] = {
            {{"type", "MeshFilter"}, {"sharedMesh", res + "/Markings"}},
            {{"type", "MeshRenderer"}, {"materials", materials({"Paint"})}},
        };
        kids.push_back(marks);
        if (src_.spline()) {
            // The run-off follows the road's climbs and banking, which the terrain's grid is
            // too coarse for: grass and gravel are meshes of their own, each its own surface.
            ordered_json runoff = object("Runoff");
            runoff["layer"] = "Track";
            // The surface name serves as object name, mesh file name, material and ground at once.
            for (const char* surface : {"Grass", "Gravel"}) {
                ordered_json part = object(surface);
                part["layer"] = "Track";
                part["components"] = {
                    {{"type", "MeshFilter"}, {"sharedMesh", res + "/" + surface}},
                    {{"type", "MeshRenderer"}, {"materials", materials({surface})}},
                    {{"type", "MeshCollider"},
                     {"sharedMesh", res + "/" + surface},
                     {"material", GroundMaterial(surface)}},
                };
                runoff["children"].push_back(part);
            }
            kids.push_back(runoff);
        }
        if (pitSide_ != 0) {
            ordered_json pit = object("PitLane");
            pit["layer"] = "Track";
            pit["components"] = {
                {{"type", "MeshFilter"}, {"sharedMesh", res + "/PitLane"}},
                {{"type", "MeshRenderer"},
                 {"materials", materials({src_.venue.wet ? "AsphaltWet" : "Asphalt"})}},
                {{"type", "MeshCollider"}, {"sharedMesh", res + "/PitLane"}},
            };
            kids.push_back(pit);
        }
        ordered_json terrain = object("Terrain");
        terrain["layer"] = "Track";
        terrain["position"] = Vec(terrainMin_);
        terrain["components"] = {
            {{"type", "Terrain"}, {"terrainData", res + "/Terrain"}},
            // Its ground beyond the run-off is grass.
            {{"type", "TerrainCollider"},
             {"terrainData", res + "/Terrain"},
             {"material", GroundMaterial("Grass")}},
        };
        kids.push_back(terrain);

        ordered_json barriers = object("Barriers");
        barriers["layer"] = "Track";
        barriers["components"] = {
            {{"type", "MeshFilter"}, {"sharedMesh", res + "/Barriers"}},
            {{"type", "MeshRenderer"}, {"materials", materials({"Barrier"})}},
        };
        for (int side = 0; side < 2; ++side) {
            ordered_json group = object(side == 0 ? "Left" : "Right");
            group["layer"] = "Track";
            // Also a reference into its parent: the layer is set before it, and no key is added to
            // the group afterwards.
            ordered_json& boxes = group["children"] = ordered_json::array();
            for (size_t k = 0; k < barriers_[side].size(); ++k) {
                ordered_json b = object(Number(static_cast<int>(k), 3));
                b["layer"] = "Track";
                place(b, barriers_[side][k].at);
                b["components"] = {
                    {{"type", "BoxCollider"}, {"size", Vec(barriers_[side][k].size)}}};
                boxes.push_back(b);
            }
            barriers["children"].push_back(group);
        }
        kids.push_back(barriers);

        ordered_json finish = object("FinishLine");
        finish["tag"] = "FinishLine";
        finish["layer"] = "Track";
        place(finish, finish_);
        finish["components"] = ordered_json::array({trigger({markerWidth_, 4, kTriggerDepth})});
        kids.push_back(finish);

        ordered_json zones = object("OffRoad");
        zones["layer"] = "Track";
        zones["children"] = ordered_json::array();
        for (size_t k = 0; k < offRoad_.size(); ++k) {
            ordered_json z = object("Zone " + Number(static_cast<int>(k), 2));
            z["layer"] = "Track";
            place(z, offRoad_[k].at);
            z["components"] = ordered_json::array({trigger(offRoad_[k].size)});
            // The flag the car controller reads comes with the game's OffRoad behaviour.
            if (Registered("OffRoad")) z["components"].push_back({{"type", "OffRoad"}});
            zones["children"].push_back(z);
        }
        kids.push_back(zones);

        ordered_json scenery = object("Scenery");
        scenery["layer"] = "Track";
        scenery["children"] = ordered_json::array();
        for (size_t k = 0; k < scenery_.size(); ++k) {
            const auto& [box, material] = scenery_[k];
            ordered_json b = object(material + " " + Number(static_cast<int>(k), 2));
            b["layer"] = "Track";
            place(b, box.at);
            // Lists of components are spelled out: "= {{{...}}}" is a list holding the object
            // for g++ but the object alone for clang.
            b["components"] = ordered_json::array(
                {ordered_json::object({{"type", "BoxCollider"}, {"size", Vec(box.size)}})});
            // The visible box is a scaled child, while the collider sits on the unscaled parent
            // with its size in metres. On one object the scale would apply to the collider's size
            // as well.
            ordered_json model = object("Model");
            model["layer"] = "Track";
            model["scale"] = Vec(box.size);
            model["components"] = {
                {{"type", "MeshFilter"}, {"sharedMesh", SurfaceLibrary::Path("Box")}},
                {{"type", "MeshRenderer"},
                 {"materials", ordered_json::array({SurfaceLibrary::Path(material)})}},
            };
            // The mirror plane runs through the box centre with its up axis as normal: a thin
            // floor box reflects from its top face.
            if (SurfaceLibrary::Reflective(material) && Registered("MirrorReflection"))
                model["components"].push_back({{"type", "MirrorReflection"}});
            b["children"] = ordered_json::array({model});
            scenery["children"].push_back(b);
        }
        kids.push_back(scenery);
        // A track without a venue style passes null here and gets no such child.
        if (!venue.is_null()) kids.push_back(venue);
    }

    ordered_json path = object("Path");
    path["components"] = ordered_json::array({ordered_json::object({{"type", "PathCreator"}})});
    path["children"] = ordered_json::array();
    ordered_json items = ordered_json::array();
    for (size_t k = 0; k < nodes_.size(); ++k) {
        // The last node looks at the first, closing the circuit.
        Vector3 d = nodes_[(k + 1) % nodes_.size()] - nodes_[k];
        float yaw = std::atan2(d.x, d.z) * 180 / kPi;
        yaw -= 360 * std::floor(yaw / 360);
        ordered_json n = object(Number(static_cast<int>(k), 3));
        place(n, {nodes_[k], yaw});
        path["children"].push_back(n);
        // Refers to the node by its path in the scene, so it must repeat the name given above
        // exactly.
        items.push_back("/Path/" + Number(static_cast<int>(k), 3));
    }
    ordered_json circuit = object("Circuit");
    circuit["components"] = ordered_json::array({ordered_json::object(
        {{"type", "WaypointCircuit"}, {"waypointList", {{"items", items}}}})});

    ordered_json grid = object("Spawnpoints");
    grid["components"] =
        ordered_json::array({ordered_json::object({{"type", "SpawnpointContainer"}})});
    grid["children"] = ordered_json::array();
    for (size_t k = 0; k < slots_.size(); ++k) {
        // Slots are numbered from 01, so 01 is pole position.
        ordered_json s = object(Number(static_cast<int>(k) + 1, 2));
        place(s, slots_[k]);
        grid["children"].push_back(s);
    }

    ordered_json cps = object("Checkpoints");
    cps["components"] =
        ordered_json::array({ordered_json::object({{"type", "CheckpointContainer"}})});
    cps["children"] = ordered_json::array();
    // In lap order, whichever kind, as a driver meets them.
    std::vector<std::tuple<float, bool, Placed, float>> all;
    for (size_t k = 0; k < checkpoints_.size(); ++k) {
        // Sorted by distance after the finish line, not from the lap's start: with the line at 100
        // m on a 1000 m lap, a checkpoint at 50 m counts as 950 and comes late. The laid-out list
        // and the source's list share their indices.
        all.emplace_back(line_.Wrap(src_.checkpoints[k].at - src_.finishLine), true,
                         checkpoints_[k].first, checkpoints_[k].second);
    }
    for (size_t k = 0; k < speedTraps_.size(); ++k) {
        all.emplace_back(line_.Wrap(src_.speedTraps[k].at - src_.finishLine), false, speedTraps_[k],
                         10.0f);
    }
    // A stable sort keeps timed checkpoints before speed traps at the same distance, because they
    // were added first.
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    for (const auto& [s, timed, pose, add] : all) {
        (void)s;
        ordered_json c = object(timed ? "Checkpoint(TimeCheckpoint)" : "Checkpoint(SpeedTrap)");
        c["layer"] = "Track";
        place(c, pose);
        c["components"] = {
            {{"type", "Checkpoint"}, {"checkpointType", timed ? 1 : 0}, {"timeToAdd", R3(add)}},
            trigger({markerWidth_, 5, kTriggerDepth}),
        };
        cps["children"].push_back(c);
    }

    ordered_json start = object("StartPoint");
    place(start, startPoint_);

    ordered_json objects = ordered_json::array({track, path, circuit, grid, cps, start});
    // Placeholders so a track scene shows something on its own; the race services' own light
    // or camera (a component of that type, or an object of that name) replaces them.
    // The venue's own sky: a night race or a wet one changes the track's look.
    Atmosphere::Look look = Atmosphere::For(src_.name);
    // Both changes can apply to one venue; the wet one then works on the night look.
    if (src_.venue.night) Atmosphere::Night(look);
    if (src_.venue.wet) Atmosphere::Wet(look);
    if (Registered("Light") && !Provides(services, "Light", "Sun")) {
        ordered_json sun = object("Sun");
        sun["rotation"] = Atmosphere::SunRotation(look);
        sun["components"] = ordered_json::array({Atmosphere::SunLight(look)});
        objects.push_back(sun);
    }
    if (Registered("RenderSettings") && !Provides(services, "RenderSettings", "Atmosphere"))
        objects.push_back(Atmosphere::SettingsObject(look));
    if (Registered("Camera") && !Provides(services, "Camera", "Main Camera")) {
        ordered_json cam = object("Main Camera");
        cam["tag"] = "MainCamera";
        // 60 m before the finish line, in the middle of the road and 6 m up.
        Placed view = PoseAt(src_.finishLine - 60, 0, 6);
        cam["position"] = Vec(view.position);
        cam["rotation"] = ordered_json::array({8, R3(view.yaw), 0});  // looking down the grid
        cam["components"] = ordered_json::array({ordered_json::object({{"type", "Camera"}})});
        objects.push_back(cam);
    }
    // The services go in unchanged, after the track's own objects.
    for (const ordered_json& o : services) objects.push_back(o);
    ordered_json scene;
    scene["objects"] = objects;
    return scene;
}

// Writes all files of one track; Layout must have succeeded before. A file that fails is recorded
// and the others are still tried, so one run shows every failure.
bool TrackBuilder::Write(const std::string& contentDir, const ordered_json& services,
                         std::vector<std::string>& errors) const {
    namespace fs = std::filesystem;
    fs::path resDir = fs::path(contentDir) / "resources" / "Tracks" / src_.name;
    fs::path sceneDir = fs::path(contentDir) / "scenes";
    std::error_code ec;
    fs::create_directories(resDir, ec);
    fs::create_directories(sceneDir, ec);
    if (ec) {
        errors.push_back(contentDir + ": cannot create the output folders: " + ec.message());
        return false;
    }
    auto check = [&errors](bool ok, const fs::path& f) {
        if (!ok) errors.push_back(f.string() + ": cannot be written");
    };
    check(WriteRoadMesh((resDir / "Road.mesh").string()), resDir / "Road.mesh");
    check(WriteMarkingsMesh((resDir / "Markings.mesh").string()), resDir / "Markings.mesh");
    check(WriteBarrierMesh((resDir / "Barriers.mesh").string()), resDir / "Barriers.mesh");
    if (src_.spline()) {
        check(WriteRunoffMesh((resDir / "Grass.mesh").string(), false), resDir / "Grass.mesh");
        check(WriteRunoffMesh((resDir / "Gravel.mesh").string(), true), resDir / "Gravel.mesh");
        // Written under the same condition that adds the PitLane object to the scene.
        if (pitSide_ != 0)
            check(WritePitLaneMesh((resDir / "PitLane.mesh").string()), resDir / "PitLane.mesh");
    }
    // Kept after saving, because the venue's scenery is built from the same terrain.
    const TerrainData terrain = MakeTerrain();
    check(terrain.SaveBinary((resDir / "Terrain.terrain").string()), resDir / "Terrain.terrain");
    // Stays null without a style, which SceneJson takes as no venue.
    ordered_json venue;
    if (!src_.venue.style.empty()) venue = VenueScenery(*this, terrain).Objects();
    check(WriteMap((resDir / "Map.png").string()), resDir / "Map.png");
    check(WriteInfo((resDir / "Info.json").string()), resDir / "Info.json");
    // The scene last: its presence says the track's resources are complete.
    fs::path sceneFile = sceneDir / (src_.name + ".json");
    std::ofstream out(sceneFile, std::ios::binary | std::ios::trunc);
    out << SceneJson(services, venue).dump(1) << "\n";
    check(static_cast<bool>(out), sceneFile);
    return errors.empty();
}

// Runs the whole way from source file to written scene. `summary` is set on success alone; on
// failure the reasons are in `errors`.
bool TrackBuilder::Build(const std::string& file, const std::string& contentDir,
                         const ordered_json& services, const std::string& resourcesDir,
                         std::vector<std::string>& errors, std::string& summary) {
    ordered_json doc;
    std::string err;
    if (!RaceServices::ReadJson(file, doc, err)) {
        errors.push_back(err);
        return false;
    }
    // Marks where this track's messages begin, so that `fail` puts the file name in front of the
    // new ones and leaves those of other tracks as they are.
    const size_t before = errors.size();
    auto fail = [&] {
        for (size_t i = before; i < errors.size(); ++i) errors[i] = file + ": " + errors[i];
        return false;
    };
    std::optional<TrackSource> src = TrackSource::Parse(nlohmann::json(doc), errors);
    if (!src) return fail();
    // The build expects scenes/<stem>.json from <stem>.track.json.
    std::string stem = std::filesystem::path(file).filename().string();
    const std::string ext = ".track.json";
    // "Oval.track.json" gives "Oval", which must equal the name inside the file, since outputs are
    // named after the latter. A file with another ending skips the test, and so does one that is
    // nothing but the ending.
    if (stem.size() > ext.size() && stem.compare(stem.size() - ext.size(), ext.size(), ext) == 0) {
        stem.resize(stem.size() - ext.size());
        if (stem != src->name) {
            errors.push_back("/name: \"" + src->name + "\" must match the file name \"" + stem +
                             "\"");
            return fail();
        }
    }
    std::optional<CentreLine> line = CentreLine::Build(*src, errors);
    if (!line) return fail();
    // This must happen before the builder is made: it looks up sections by the index that the
    // centre line reports, so both have to use the same list.
    if (src->spline()) {
        // The corners and straights found on the spline stand in for the source's sections.
        src->sections = line->sections();
        RacePace pace(*line);
        // A positive time replaces any checkpoints from the source. Speed traps are placed only
        // where the source has none.
        if (src->autoCheckpointTime > 0) {
            src->checkpoints = pace.PlaceCheckpoints(
                src->finishLine, RaceServices::StartClock(services), src->autoCheckpointTime);
        }
        if (src->speedTraps.empty()) src->speedTraps = pace.PlaceSpeedTraps(2);
    }
    // Starts as a copy, so a track without a number uses the services as given and the caller's
    // object is not changed here.
    ordered_json trackServices = services;
    if (src->trackNumber > 0 &&
        !RaceServices::WithTrackNumber(services, src->trackNumber, resourcesDir, trackServices,
                                       errors)) {
        return fail();
    }
    TrackBuilder builder(*src, *line);
    // Write runs only if Layout succeeded, so a track with a bad layout leaves existing output as
    // it was.
    if (!builder.Layout(errors) || !builder.Write(contentDir, trackServices, errors)) return fail();
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s: lap %.0f m, %d corners, %zu route nodes over %.0f m, %d grid slots",
                  src->name.c_str(), line->length(), line->cornerCount(), builder.nodes().size(),
                  builder.racingLineLength(), src->gridSlots);
    summary = text;
    return true;
}

}  // namespace paddock::trackbuilder

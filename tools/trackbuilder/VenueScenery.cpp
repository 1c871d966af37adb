/*
 * Dresses the surroundings of a track and returns them as one JSON object tree. Objects runs the
 * placement methods, which walk the lap by distance s, mostly ask Behind for a spot past the
 * barrier, and append instances to one Set per mesh and materials; solid pieces also add a box to
 * colliders_. Only when all placing is done are sets_ and colliders_ written out. Random choices
 * hash a seed made from the track's name with a salt. Spots are tested against road, run-off,
 * barrier and pits, not against other scenery. Neither list is emptied, so a second call to
 * Objects would add everything again.
 */
#include "VenueScenery.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "SceneryKit.h"
#include "SurfaceLibrary.h"
#include "TrackBuilder.h"

namespace paddock::trackbuilder {

using ordered_json = nlohmann::ordered_json;

namespace {

constexpr float kPi = 3.14159265358979f;
const char* const kStyles[] = {"bowl",  "docks", "hills", "airfield", "parkland",
                               "coast", "ring",  "downs", "canyon",   "street"};

// Rounds to three decimals. The zero test also catches negative zero: -0.0004 rounds to -0.0,
// which equals 0 and goes out as plain 0.0 rather than "-0.0".
double R3(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;
}
ordered_json Vec(Vector3 v) {
    return ordered_json::array({R3(v.x), R3(v.y), R3(v.z)});
}
// Scrambles the bits so that neighbouring inputs give unrelated outputs. The products wrap modulo
// 2^32, which is well defined because the type is unsigned.
uint32_t Mix(uint32_t h) {
    h = (h ^ (h >> 16)) * 0x7feb352du;
    h = (h ^ (h >> 15)) * 0x846ca68bu;
    return h ^ (h >> 16);
}
// Local +x of a piece turned `yaw` degrees: away from the road for a piece facing it.
Vector3 Away(float yaw) {
    // Yaw 0 gives +x and yaw 90 gives -z. The result has no y part, so offsets built from it stay
    // level.
    float r = yaw * kPi / 180;
    return {std::cos(r), 0, -std::sin(r)};
}
// Local +z of the same piece, the direction along the road: yaw 0 gives +z, yaw 90 gives +x.
Vector3 Along(float yaw) {
    float r = yaw * kPi / 180;
    return {std::sin(r), 0, std::cos(r)};
}

}  // namespace

// All instances of one mesh with one list of materials. Positions, scales, yaws and colours are
// parallel arrays in which index i is one instance; adding through Add alone keeps them the same
// length.
struct VenueScenery::Set {
    std::string name;
    std::vector<std::string> meshes, materials;
    std::vector<float> lod;
    std::vector<Vector3> positions, scales;
    std::vector<float> yaws;
    std::vector<ordered_json> colors;

    void Add(Vector3 p, float yaw, Vector3 scale = Vector3::one(), Color tint = Color::white()) {
        positions.push_back(p);
        // Brings any yaw into one turn from 0: -90 has floor(-0.25) = -1 and becomes 270. Callers
        // can therefore add 90 or 180 freely.
        yaws.push_back(yaw - 360 * std::floor(yaw / 360));
        scales.push_back(scale);
        // The tint's own alpha is dropped and 1 written instead, which lets Objects recognise an
        // untinted instance by comparing with four ones.
        colors.push_back(ordered_json::array({R3(tint.r), R3(tint.g), R3(tint.b), 1}));
    }
};

// Exact, case-sensitive match. A style added to kStyles also needs its own branch in Objects, or
// it gets only the common pieces and the main stands.
bool VenueScenery::Known(const std::string& style) {
    for (const char* s : kStyles)
        if (style == s) return true;
    return false;
}

std::string VenueScenery::StyleList() {
    std::string out;
    // The first entry opens with a bare quote and later ones with a comma before it, giving
    // "bowl", "docks" and so on with no trailing comma.
    for (const char* s : kStyles) out += (out.empty() ? "\"" : ", \"") + std::string(s) + "\"";
    return out;
}

VenueScenery::VenueScenery(const TrackBuilder& track, const TerrainData& terrain)
    : t_(track), terrain_(terrain) {
    // Mixing after each character makes the seed depend on their order. The cast to unsigned char
    // keeps the seed the same whether plain char is signed or not.
    for (char c : track.src_.name) seed_ = Mix(seed_ * 31 + static_cast<unsigned char>(c));
}

// Defined here, where Set is a complete type, because the unique_ptrs in sets_ need that to delete
// their objects.
VenueScenery::~VenueScenery() = default;

// Gives a value from 0 up to but not including 1: the low 24 bits over 2^24, which a float holds
// exactly. It keeps no state, so the same salt gives the same value again, and callers must vary
// the salt for each draw.
float VenueScenery::Random(uint32_t salt) const {
    return (Mix(seed_ ^ Mix(salt)) & 0xffffff) / float(0x1000000);
}

// Finds the set for this mesh and materials, or creates it. The distances are not part of the key,
// so the first call fixes them and a later call with others has no effect. Each Set lives on the
// heap, so a returned reference stays valid while further sets are added, which callers holding
// two or three sets rely on.
VenueScenery::Set& VenueScenery::SetOf(const std::string& mesh, std::vector<std::string> materials,
                                       std::vector<float> lod) {
    std::string key = mesh;
    for (const std::string& m : materials) key += "+" + m;
    for (auto& s : sets_)
        if (s->name == key) return *s;
    auto s = std::make_unique<Set>();
    s->name = key;
    if (lod.empty()) {
        s->meshes = {mesh};
    } else {
        // A near and a far mesh ("PineNear", "PineFar"), or one mesh cut off in the distance.
        s->meshes = lod.size() >= 2 ? std::vector<std::string>{mesh + "Near", mesh + "Far"}
                                    : std::vector<std::string>{mesh};
    }
    s->materials = std::move(materials);
    s->lod = std::move(lod);
    sets_.push_back(std::move(s));
    return *sets_.back();
}

float VenueScenery::Ground(float x, float z) const {
    const Vector3 lo = t_.terrainMin_;
    // Position as a fraction of the terrain's extent: with lo.x = -500 and a size of 1000, x = 0
    // gives u = 0.5.
    float u = (x - lo.x) / terrain_.size.x, v = (z - lo.z) / terrain_.size.z;
    // The terrain's heights come in metres above its base already.
    return lo.y + terrain_.GetInterpolatedHeight(u, v);
}

// Finds the nearest point of the whole lap, not the one a caller started from, so a spot behind
// one barrier is still refused when another stretch of road runs close by. With a 17 m road and 12
// m of run-off, a point must lie 20.5 m plus the barrier's depth plus the clearance from the
// centre line.
bool VenueScenery::Clear(Vector3 p, float clearance) const {
    float s, lateral;
    t_.line_.Nearest(p, s, lateral);
    int side = lateral < 0 ? 0 : 1;
    float back = t_.src_.width / 2 + t_.Runoff(s, side) + t_.BarrierDepth();
    // Alongside the pits, and 20 m past either end, the limit moves out to the pits' outer edge if
    // that is farther than the barrier.
    if (t_.pitSide_ != 0 && (side == 0 ? -1 : 1) == t_.pitSide_ && s > t_.pitFrom_ - 20 &&
        s < t_.pitTo_ + 20)
        back = std::max(back, t_.pitOuter_ + t_.BarrierDepth());
    return std::fabs(lateral) >= back + clearance;
}

// Finds a spot `beyond` metres past the barrier's back at distance s; side 0 is left, 1 is right.
// The clearance should not exceed `beyond`, or the spot fails against its own stretch of road. On
// failure `at` and `yaw` are left untouched, so callers must test the result before using them.
bool VenueScenery::Behind(float s, int side, float beyond, float clearance, Vector3& at,
                          float& yaw) const {
    const float sgn = side == 0 ? -1.0f : 1.0f;
    const float back = t_.src_.width / 2 + t_.Runoff(s, side) + t_.BarrierDepth();
    TrackBuilder::Placed p = t_.PoseAt(s, sgn * (back + beyond), 0);
    if (!Clear(p.position, clearance)) return false;
    at = p.position;
    // The height comes from the terrain, not the road, since the two can differ behind the
    // barrier.
    at.y = Ground(at.x, at.z);
    // The half turn on the left makes Away(yaw) point from the road on both sides, so callers can
    // offset pieces without knowing the side.
    yaw = p.yaw + (side == 0 ? 180.0f : 0.0f);
    return true;
}

// The box is placed by its centre, so callers raise it by half its height. Size is depth away from
// the road, height, then length along it. The number in the name is the count over all kinds of
// collider, which keeps names unique.
void VenueScenery::Collider(Vector3 centre, float yaw, Vector3 size, const std::string& name) {
    ordered_json o;
    o["name"] = name + " " + std::to_string(colliders_.size());
    o["layer"] = "Track";
    o["position"] = Vec(centre);
    o["rotation"] = ordered_json::array({0, R3(yaw - 360 * std::floor(yaw / 360)), 0});
    o["components"] =
        ordered_json::array({ordered_json::object({{"type", "BoxCollider"}, {"size", Vec(size)}})});
    colliders_.push_back(o);
}

// Each post runs from its own ground level up to the beam: with the road at 10 and the ground at
// 8, h is 10.5 and the box is centred at 13.25. The 0.8 m added to each reach stands the posts
// clear behind the barrier.
void VenueScenery::Gantry() {
    const float w2 = t_.src_.width / 2, s = t_.src_.finishLine;
    TrackBuilder::Placed mid = t_.PoseAt(s, 0, 0);
    float reach[2];
    for (int side = 0; side < 2; ++side)
        reach[side] = w2 + t_.Runoff(s, side) + t_.BarrierDepth() + 0.8f;
    Set& steel = SetOf(SurfaceLibrary::Path("Box"), {SceneryKit::Path("BoardFrame")});
    Set& lamps = SetOf(SurfaceLibrary::Path("Box"), {SceneryKit::Path("GantryLight")});
    const Vector3 across = Away(mid.yaw);
    for (int side = 0; side < 2; ++side) {
        Vector3 foot = mid.position + across * ((side == 0 ? -1 : 1) * reach[side]);
        foot.y = Ground(foot.x, foot.z);
        float h = mid.position.y + 8.5f - foot.y;
        steel.Add(foot + Vector3{0, h / 2, 0}, mid.yaw, {0.8f, h, 0.8f});
    }
    // The beam over the road, from post to post, with its five red lights facing the grid.
    Vector3 centre = mid.position + across * ((reach[1] - reach[0]) / 2);
    centre.y = mid.position.y + 8.5f;
    steel.Add(centre, mid.yaw, {reach[0] + reach[1] + 0.8f, 1.4f, 1.0f});
    for (int k = -2; k <= 2; ++k) {
        // The beam is 1 m deep, so its face is 0.5 m from its centre; a lamp 0.2 m deep set 0.55 m
        // back sinks in slightly and stands out 0.15 m.
        lamps.Add(centre + across * (k * 1.4f) - Along(mid.yaw) * 0.55f + Vector3{0, -0.1f, 0},
                  mid.yaw, {0.8f, 0.8f, 0.2f});
    }
}

// Adds a footbridge at distance s, or nothing. Both feet are measured first, because the deck's
// height depends on the higher one.
void VenueScenery::Bridge(float s) {
    const float w2 = t_.src_.width / 2;
    TrackBuilder::Placed mid = t_.PoseAt(s, 0, 0);
    float reach[2];
    for (int side = 0; side < 2; ++side)
        reach[side] = w2 + t_.Runoff(s, side) + t_.BarrierDepth() + 2.0f;
    const Vector3 across = Away(mid.yaw);
    float feet[2];
    for (int side = 0; side < 2; ++side) {
        Vector3 foot = mid.position + across * ((side == 0 ? -1 : 1) * reach[side]);
        feet[side] = Ground(foot.x, foot.z);
    }
    // Clear of any car, as the gantry's beam is; where the road runs in a cutting the deck
    // spans from bank to bank, and a cutting deeper than that needs no bridge.
    const float deck = std::max(mid.position.y + 7.0f, std::max(feet[0], feet[1]) + 1.0f);
    // With the road at 0 and the higher bank at 9 the deck lies at 10; a bank at 14.5 would need
    // 15.5 and gets no bridge. Leaving here, before anything is added, avoids a half-built one.
    if (deck > mid.position.y + 15.0f) return;
    Set& concrete = SetOf(SurfaceLibrary::Path("Box"), {SceneryKit::Path("Concrete")});
    Set& steel = SetOf(SurfaceLibrary::Path("Box"), {SceneryKit::Path("BoardFrame")});
    for (int side = 0; side < 2; ++side) {
        Vector3 foot = mid.position + across * ((side == 0 ? -1 : 1) * reach[side]);
        foot.y = feet[side];
        const float h = deck - foot.y;
        concrete.Add(foot + Vector3{0, h / 2, 0}, mid.yaw, {3.0f, h, 3.0f});
    }
    Vector3 centre = mid.position + across * ((reach[1] - reach[0]) / 2);
    centre.y = deck;
    // Half a 3 m pier is added at each end so the deck covers both piers fully.
    const float span = reach[0] + reach[1] + 3.0f;
    concrete.Add(centre, mid.yaw, {span, 0.7f, 3.2f});
    // Railings along both edges of the deck.
    for (float edge : {-1.5f, 1.5f})
        steel.Add(centre + Along(mid.yaw) * edge + Vector3{0, 0.9f, 0}, mid.yaw,
                  {span, 0.1f, 0.1f});
}

// Posts alternate sides every 320 m, starting 150 m in. Where the wanted side is blocked the other
// is tried, and `at` and `yaw` hold whichever succeeded. The counter moves on even if both fail.
void VenueScenery::Marshals() {
    Set& posts = SetOf(SceneryKit::Path("MarshalPost"),
                       {SceneryKit::Path("Marshal"), SceneryKit::Path("Roof")});
    const float L = t_.line_.length();
    int k = 0;
    for (float s = 150; s < L - 100; s += 320, ++k) {
        Vector3 at;
        float yaw;
        if (Behind(s, k % 2, 1.5f, 1.5f, at, yaw) || Behind(s, 1 - k % 2, 1.5f, 1.5f, at, yaw))
            posts.Add(at, yaw);
    }
}

// Boards go before an arc of 140 m radius or less that follows a straight of at least 320 m, which
// leaves room for the 300 m board. The index wraps, so the first section is compared with the
// last. Each distance has its own material and therefore its own set.
void VenueScenery::BrakingBoards() {
    const auto& sections = t_.src_.sections;
    const int n = static_cast<int>(sections.size());
    for (int k = 0; k < n; ++k) {
        const Section& c = sections[k];
        const Section& before = sections[(k + n - 1) % n];
        if (!c.arc || c.radius > 140 || before.arc) continue;
        // The line's length is used, not the section's own field, because a straight marked "fit"
        // only gets its length when the line is solved.
        if (t_.line_.sectionLength((k + n - 1) % n) < 320) continue;
        const float entry = t_.line_.sectionStart(k);
        // A positive angle turns right, so the outside of the bend is the left, side 0.
        const int outside = c.angle > 0 ? 0 : 1;
        for (int d : {100, 200, 300}) {
            Vector3 at;
            float yaw;
            if (!Behind(entry - d, outside, 0.6f, 0.5f, at, yaw)) continue;
            SetOf(SceneryKit::Path("DistanceBoard"),
                  {SceneryKit::Path("BoardPost"), SceneryKit::Path("Board" + std::to_string(d))})
                .Add(at, yaw);
        }
    }
}

void VenueScenery::TyreWalls() {
    // Against the barrier's face on the outside of the slow bends: a car meets the tyres
    // before the wall, so they keep a collider; the run-off loses their depth there.
    Set& walls = SetOf(SceneryKit::Path("TyreWall"),
                       {SceneryKit::Path("Tyre"), SceneryKit::Path("TyreBand")});
    const float w2 = t_.src_.width / 2;
    for (int k = 0; k < static_cast<int>(t_.src_.sections.size()); ++k) {
        const Section& c = t_.src_.sections[k];
        if (!c.arc || c.radius > 110) continue;
        const int outside = c.angle > 0 ? 0 : 1;
        const float sgn = outside == 0 ? -1.0f : 1.0f;
        const float a = t_.line_.sectionStart(k), len = t_.line_.sectionLength(k);
        // Each piece covers 10 m and is centred 5 m past s. An arc of 25 m gets three, and the
        // last reaches 5 m past its end.
        for (float s = a; s < a + len; s += 10) {
            float face = w2 + t_.Runoff(s, outside);
            // The wall is 1.24 m deep, so moving in by half of that sets its back on the barrier's
            // face: a face at 20.5 m puts the centre at 19.88. Behind cannot be used here, as it
            // refuses anything on the road's side of the barrier.
            TrackBuilder::Placed p = t_.PoseAt(s + 5, sgn * (face - 0.62f), 0.02f);
            float yaw = p.yaw + (outside == 0 ? 180.0f : 0.0f);
            walls.Add(p.position, yaw);
            // At 10.2 m the boxes overlap their 10 m neighbours a little, leaving no slot between
            // pieces on a straight run. A box looks the same turned by half a turn, so the plain
            // yaw will do.
            Collider(p.position + Vector3{0, 0.45f, 0}, p.yaw, {1.24f, 0.9f, 10.2f}, "TyreWall");
        }
    }
}

// Boards keep 40 m from both ends of a straight and come every 75 m: a 200 m straight gets spots
// at 40 and 115. The counter picks side and logo and runs on across straights and refused spots.
// The logo list must not be empty, as its size is the divisor.
void VenueScenery::Billboards() {
    const auto& logos = SceneryKit::SponsorLogos();
    int k = 0;
    for (int i = 0; i < static_cast<int>(t_.src_.sections.size()); ++i) {
        if (t_.src_.sections[i].arc || t_.line_.sectionLength(i) < 150) continue;
        const float a = t_.line_.sectionStart(i), len = t_.line_.sectionLength(i);
        for (float s = a + 40; s < a + len - 40; s += 75, ++k) {
            Vector3 at;
            float yaw;
            if (!Behind(s, k % 2, 1.0f, 1.0f, at, yaw)) continue;
            SetOf(SceneryKit::Path("Billboard"),
                  {SceneryKit::Path("BoardFrame"), SceneryKit::Path(logos[k % logos.size()])})
                .Add(at, yaw);
        }
    }
}

// Fills from..to with blocks 40 m long at a pitch of 41 m, so a range of 260 m holds six. `crowd`
// is the share of seats taken, from 0 to 1.
void VenueScenery::Stands(float from, float to, int side, float beyond, float crowd) {
    Set& stands =
        SetOf(SceneryKit::Path("Grandstand"),
              {SceneryKit::Path("Concrete"), SceneryKit::Path("Seats"), SceneryKit::Path("Roof")});
    // Spectators are drawn only near enough to make out.
    Set& people = SetOf(SceneryKit::Path("Person"),
                        {SceneryKit::Path("Shirt"), SceneryKit::Path("Skin")}, {260});
    static const Color kShirts[] = {{0.85f, 0.15f, 0.12f, 1}, {0.15f, 0.35f, 0.80f, 1},
                                    {0.95f, 0.80f, 0.15f, 1}, {0.95f, 0.95f, 0.95f, 1},
                                    {0.15f, 0.60f, 0.25f, 1}, {0.20f, 0.20f, 0.22f, 1},
                                    {0.90f, 0.45f, 0.10f, 1}};
    for (float s = from; s + 40 <= to + 1; s += 41) {
        Vector3 at;
        float yaw;
        // A block is 12 m deep, so its back is tested too, with 10 m to spare; otherwise it could
        // reach into another stretch of the lap. A refused block leaves a gap, and the next keeps
        // its place.
        if (!Behind(s + 20, side, beyond, 0, at, yaw) || !Clear(at + Away(yaw) * 12, 10)) continue;
        stands.Add(at, yaw);
        Collider(at + Away(yaw) * 6 + Vector3{0, 6.5f, 0}, yaw, {12, 13, 40}, "Stand");
        for (int row = 0; row < 8; ++row) {
            for (int z = 0; z < 28; ++z) {
                // With 28 seats to a row, row * 131 + z is different for each of a block's 224
                // seats.
                uint32_t salt = static_cast<uint32_t>(s * 7) * 977u + row * 131u + z;
                if (Random(salt) > crowd) continue;
                // Rows step back 1.2 m and up 0.8 m, from 1.64 m to 7.24 m above the ground, and
                // seats run from -19 to 18.8 m along the block. These numbers have to follow the
                // grandstand mesh.
                Vector3 local{0.7f + row * 1.2f, 1.64f + row * 0.8f, -19.0f + z * 1.4f};
                Vector3 p = at + Away(yaw) * local.x + Along(yaw) * local.z;
                p.y = at.y + local.y;
                people.Add(p, yaw, Vector3::one(), kShirts[Mix(salt) % 7]);
            }
        }
    }
}

// Makes three tries per side at every `spacing` metres, each kept with probability `chance` if
// Behind also accepts the spot. nearBand should be at least 3, the clearance asked for.
void VenueScenery::Trees(const char* kind, float spacing, float nearBand, float farBand,
                         float chance) {
    Set& trees = SetOf(
        SceneryKit::Path(kind),
        {SceneryKit::Path("Bark"), SceneryKit::Path(std::string(kind) == "Pine"   ? "Pine"
                                                    : std::string(kind) == "Palm" ? "Palm"
                                                                                  : "Leaves")},
        {160, 1400});
    const float L = t_.line_.length();
    uint32_t n = 0;
    for (float s0 = 0; s0 < L; s0 += spacing) {
        for (int side = 0; side < 2; ++side) {
            // The counter moves on with every try, even one that is dropped, so changing `chance`
            // does not alter the draws of the trees that remain.
            for (int j = 0; j < 3; ++j, ++n) {
                if (Random(n * 5 + 1) > chance) continue;
                float s = s0 + (Random(n * 5 + 2) - 0.5f) * spacing;
                // The first try stays in the nearest third of the band, the second within two
                // thirds, the third anywhere in it, so trees thin out with distance. For 4 to 180
                // m the limits are about 63, 121 and 180.
                float beyond = nearBand + Random(n * 5 + 3) * (farBand - nearBand) * (j + 1) / 3;
                Vector3 at;
                float yaw;
                if (!Behind(s, side, beyond, 3, at, yaw)) continue;
                float size = 0.75f + 0.6f * Random(n * 5 + 4);
                float shade = 0.85f + 0.3f * Random(n * 5 + 5);
                trees.Add(at, Random(n * 5 + 6) * 360, {size, size, size},
                          {shade, shade, shade, 1});
            }
        }
    }
}

// Masts alternate sides, with no second try on the other, so a blocked spot stays without a mast.
void VenueScenery::Floodlights(float spacing) {
    Set& masts =
        SetOf(SceneryKit::Path("Floodlight"), {SceneryKit::Path("Pole"), SceneryKit::Path("Lamp")});
    const float L = t_.line_.length();
    int k = 0;
    for (float s = 20; s < L; s += spacing, ++k) {
        Vector3 at;
        float yaw;
        if (Behind(s, k % 2, 2, 2, at, yaw)) masts.Add(at, yaw);
    }
}

void VenueScenery::Street() {
    static const char* kBlocks[] = {"BlockLow", "BlockMid", "BlockTall"};
    // Depth, height and length along the road, index for index with kBlocks. The longest is 22 m,
    // so blocks 24 m apart on a straight do not touch.
    static const Vector3 kSize[] = {{16, 14, 22}, {18, 26, 20}, {20, 44, 20}};
    static const Color kTints[] = {
        {1, 1, 1, 1}, {0.95f, 0.85f, 0.75f, 1}, {0.80f, 0.85f, 0.95f, 1}, {0.9f, 0.9f, 0.8f, 1}};
    const float L = t_.line_.length();
    uint32_t n = 0;
    for (int side = 0; side < 2; ++side) {
        for (float s = 0; s < L; s += 24, ++n) {
            int kind = static_cast<int>(Random(n * 3 + 11) * 3) % 3;
            Vector3 at;
            float yaw;
            if (!Behind(s, side, 1.5f, 0, at, yaw)) continue;
            Vector3 centre = at + Away(yaw) * (kSize[kind].x / 2);
            // The centre and both ends are tested, since a long block can cut into the road on a
            // bend although its middle is clear. On a straight a 16 m deep block has its centre
            // 9.5 m past the barrier and needs 9.
            if (!Clear(centre, kSize[kind].x / 2 + 1) ||
                !Clear(centre + Along(yaw) * (kSize[kind].z / 2), kSize[kind].x / 2) ||
                !Clear(centre - Along(yaw) * (kSize[kind].z / 2), kSize[kind].x / 2))
                continue;
            SetOf(SceneryKit::Path(kBlocks[kind]),
                  {SceneryKit::Path("Facade"), SceneryKit::Path("RoofTop")})
                .Add(centre, yaw, Vector3::one(), kTints[Mix(n) % 4]);
            Collider(centre + Vector3{0, kSize[kind].y / 2, 0}, yaw, kSize[kind], "Building");
        }
    }
    Set& lamps =
        SetOf(SceneryKit::Path("LampPost"), {SceneryKit::Path("Pole"), SceneryKit::Path("Lamp")});
    for (int side = 0; side < 2; ++side) {
        // The right side starts 20 m later than the left, so with 40 m between lamps on each side
        // one comes every 20 m, on alternate sides.
        for (float s = 10 + side * 20; s < L; s += 40) {
            Vector3 at;
            float yaw;
            if (Behind(s, side, 0.3f, 0, at, yaw)) lamps.Add(at, yaw);
        }
    }
}

void VenueScenery::Docks() {
    static const Color kBoxes[] = {{0.75f, 0.15f, 0.10f, 1}, {0.10f, 0.35f, 0.65f, 1},
                                   {0.15f, 0.55f, 0.30f, 1}, {0.85f, 0.65f, 0.10f, 1},
                                   {0.55f, 0.55f, 0.58f, 1}, {0.90f, 0.45f, 0.10f, 1}};
    const float L = t_.line_.length();
    Set& cranes =
        SetOf(SceneryKit::Path("Crane"), {SceneryKit::Path("Steel"), SceneryKit::Path("Cab")});
    Set& boxes = SetOf(SceneryKit::Path("Container"), {SceneryKit::Path("Container")});
    Set& sheds = SetOf(SceneryKit::Path("Warehouse"),
                       {SceneryKit::Path("Shed"), SceneryKit::Path("ShedRoof")});
    uint32_t n = 0;
    for (float s = 0; s < L; s += 90, ++n) {
        Vector3 at;
        float yaw;
        // The extra half turn points the crane's local +x at the road instead of away from it.
        if (Behind(s, 1, 18, 14, at, yaw)) cranes.Add(at, yaw + 180);
        // A yard of stacked boxes on the other side, and a shed beyond it.
        if (Behind(s, 0, 4, 4, at, yaw) && Clear(at + Away(yaw) * 14, 12)) {
            for (int row = 0; row < 4; ++row) {
                // Steps n even for a refused stack, so a whole yard adds 20 and leaves its parity
                // alone. The n % 2 test below thus still picks every other 90 m step for a shed.
                for (int col = 0; col < 5; ++col, ++n) {
                    // One to three boxes: the draw stays below 1, so the cast gives 0, 1 or 2.
                    int high = 1 + static_cast<int>(Random(n * 7 + 1) * 3);
                    Vector3 p = at + Away(yaw) * (2 + row * 3.0f) + Along(yaw) * (col * 13.0f - 26);
                    if (!Clear(p, 2)) continue;
                    for (int h = 0; h < high; ++h) {
                        boxes.Add(p + Vector3{0, h * 2.6f, 0}, yaw, Vector3::one(),
                                  kBoxes[Mix(n * 3 + h) % 6]);
                    }
                }
            }
        }
        if (n % 2 == 0 && Behind(s, 0, 50, 40, at, yaw)) sheds.Add(at + Away(yaw) * 15, yaw);
    }
}

void VenueScenery::Coast() {
    // The sea beyond the lap's southern edge, with a beach before it; palms along the shore
    // and hotels on the other side.
    float minZ = 1e9f, minX = 1e9f, maxX = -1e9f, lowY = 1e9f;
    for (float s = 0; s < t_.line_.length(); s += 5) {
        Vector3 p = t_.line_.At(s).position;
        minZ = std::min(minZ, p.z), minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        lowY = std::min(lowY, p.y);
    }
    const float shore = minZ - 70;
    Set& sea = SetOf(SceneryKit::Path("Sheet"), {SceneryKit::Path("Sea")});
    // The sheet is 3000 m deep and centred 1500 m beyond the shore, so its near edge lies on the
    // shore line. It runs 2000 m past the lap on either side.
    sea.Add({(minX + maxX) / 2, lowY - 0.2f, shore - 1500}, 0, {maxX - minX + 4000, 1, 3000});
    Set& sand = SetOf(SceneryKit::Path("Sheet"), {SceneryKit::Path("Sand")});
    // The sand reaches from 1 m seaward of the shore to 25 m inland and lies 0.05 m above the sea,
    // so it covers the water's edge.
    sand.Add({(minX + maxX) / 2, lowY - 0.15f, shore + 12}, 0, {maxX - minX + 600, 1, 26});
    Set& palms = SetOf(SceneryKit::Path("Palm"),
                       {SceneryKit::Path("Bark"), SceneryKit::Path("Palm")}, {160, 1400});
    for (float x = minX - 250; x < maxX + 250; x += 16) {
        // The added 5000, and 9000 below, keep the value positive before the cast to unsigned;
        // this holds while x stays above -5000.
        float z = shore + 28 + Random(static_cast<uint32_t>(x + 5000)) * 8;
        Vector3 p{x, 0, z};
        if (!Clear(p, 3)) continue;
        p.y = Ground(p.x, p.z);
        palms.Add(p, Random(static_cast<uint32_t>(x + 9000)) * 360);
    }
    // Same mesh and materials as the palms above, so these join that set; the distances given
    // there match those in Trees.
    Trees("Palm", 22, 4, 60, 0.5f);
    Set& hotels =
        SetOf(SceneryKit::Path("Hotel"), {SceneryKit::Path("Hotel"), SceneryKit::Path("RoofTop")});
    const float L = t_.line_.length();
    for (float s = 0; s < L; s += 70) {
        for (int side = 0; side < 2; ++side) {
            Vector3 at;
            float yaw;
            if (!Behind(s, side, 20, 18, at, yaw)) continue;
            if (at.z < minZ + 120) continue;  // the sea side stays open
            if (Clear(at + Away(yaw) * 8, 24)) hotels.Add(at + Away(yaw) * 8, yaw);
        }
    }
}

void VenueScenery::Canyon() {
    Set& walls = SetOf(SceneryKit::Path("RockWall"), {SceneryKit::Path("Rock")});
    Set& boulders = SetOf(SceneryKit::Path("Boulder"), {SceneryKit::Path("Rock")});
    const float L = t_.line_.length();
    uint32_t n = 0;
    for (float s = 0; s < L; s += 26, ++n) {
        for (int side = 0; side < 2; ++side) {
            Vector3 at;
            float yaw;
            // The salts n * 4 + side here and n * 4 + side + 2 for the height take four different
            // values per step, two for each side.
            float beyond = 6 + Random(n * 4 + side) * 10;
            if (!Behind(s, side, beyond, 4, at, yaw)) continue;
            float h = 0.7f + 0.6f * Random(n * 4 + side + 2);
            // The wall is added before the boulder is tried, because that second Behind call
            // overwrites `at` and `yaw`. The rock is sunk 2 m and turned by up to 8 degrees either
            // way; only its height is scaled, from 0.7 to 1.3.
            walls.Add(at - Vector3{0, 2, 0}, yaw + (Random(n * 9 + side) - 0.5f) * 16, {1, h, 1});
            if (Random(n * 11 + side) < 0.5f && Behind(s + 13, side, 1.5f, 1.5f, at, yaw))
                boulders.Add(at, Random(n * 13 + side) * 360,
                             Vector3::one() * (0.5f + Random(n * 17 + side)));
        }
    }
}

void VenueScenery::Airfield() {
    // Hangars and the tower along the longest straight (the runway), aeroplanes across it.
    int longest = 0;
    for (int k = 0; k < t_.line_.sectionCount(); ++k) {
        if (!t_.src_.sections[k].arc && t_.line_.sectionLength(k) > t_.line_.sectionLength(longest))
            longest = k;
    }
    const float a = t_.line_.sectionStart(longest), len = t_.line_.sectionLength(longest);
    Set& hangars = SetOf(SceneryKit::Path("Hangar"),
                         {SceneryKit::Path("Hangar"), SceneryKit::Path("HangarRoof")});
    Set& planes = SetOf(SceneryKit::Path("Plane"),
                        {SceneryKit::Path("Fuselage"), SceneryKit::Path("Livery")});
    Set& tower =
        SetOf(SceneryKit::Path("Tower"), {SceneryKit::Path("Facade"), SceneryKit::Path("Cab")});
    Vector3 at;
    float yaw;
    for (float s = a + 40; s < a + len - 40; s += 70) {
        if (Behind(s, 0, 25, 20, at, yaw)) hangars.Add(at + Away(yaw) * 20, yaw);
        // Planes sit half a step after the hangars, on the other side. The quarter turn points
        // their local +z away from the road instead of along it.
        if (Behind(s + 35, 1, 20, 16, at, yaw)) planes.Add(at + Away(yaw) * 8, yaw + 90);
    }
    if (Behind(a + len / 2, 0, 70, 60, at, yaw)) tower.Add(at, yaw);
    // Wind socks and the odd bush: a flat place.
    Trees("Oak", 60, 30, 150, 0.25f);
}

void VenueScenery::Parkland() {
    Trees("Oak", 14, 4, 140, 0.75f);
    Set& pavilions = SetOf(SceneryKit::Path("Pavilion"),
                           {SceneryKit::Path("Pavilion"), SceneryKit::Path("Thatch")});
    const float L = t_.line_.length();
    for (float s = 200; s < L; s += 600) {
        Vector3 at;
        float yaw;
        if (Behind(s, 1, 25, 20, at, yaw)) pavilions.Add(at, yaw);
    }
}

void VenueScenery::Downs() {
    // Hedgerows a little way off both sides, with a tree here and there.
    Set& hedges = SetOf(SceneryKit::Path("Hedge"), {SceneryKit::Path("Hedge")}, {900});
    const float L = t_.line_.length();
    for (int side = 0; side < 2; ++side) {
        for (float s = 0; s < L; s += 12) {
            Vector3 at;
            float yaw;
            if (Behind(s, side, 10, 8, at, yaw)) hedges.Add(at, yaw);
        }
    }
    Trees("Oak", 40, 14, 160, 0.4f);
}

void VenueScenery::Puddles() {
    // Standing water near the edges where the road lies level; drawn only, so no car feels it.
    Set& puddles = SetOf(SceneryKit::Path("Sheet"), {SceneryKit::Path("Puddle")});
    const float L = t_.line_.length(), w2 = t_.src_.width / 2;
    uint32_t n = 0;
    for (float s = 30; s < L; s += 45, ++n) {
        CentrePose c = t_.line_.At(s);
        if (std::fabs(c.bank) > 0.01f || std::fabs(c.grade) > 0.02f) continue;
        // On a 17 m road this gives 4 to 7 m from the centre line, left or right. The widest sheet
        // is 3 m across, so before its turn it reaches the road's edge at most.
        float lateral = (Random(n * 3 + 1) < 0.5f ? -1 : 1) * (w2 - 1.5f - Random(n * 3 + 2) * 3);
        TrackBuilder::Placed p = t_.PoseAt(s, lateral, 0.075f);
        float size = 2 + Random(n * 3 + 3) * 3;
        puddles.Add(p.position, p.yaw + Random(n * 3 + 4) * 40, {size * 0.6f, 1, size});
    }
}

// Places everything, then writes it out. An empty or unlisted style still gets the gantry, posts,
// boards, tyres, billboards and main stands.
ordered_json VenueScenery::Objects() {
    const Venue& v = t_.src_.venue;
    Gantry();
    // Footbridges where people walk between the stands and the paddock: the town, the park,
    // the hills and the seafront, halfway round the lap from the start.
    if (v.style == "street" || v.style == "parkland" || v.style == "hills" || v.style == "coast")
        Bridge(std::fmod(t_.src_.finishLine + t_.line_.length() / 2, t_.line_.length()));
    Marshals();
    BrakingBoards();
    TyreWalls();
    Billboards();
    const float L = t_.line_.length(), fl = t_.src_.finishLine;
    // The main stands face the start and finish straight.
    const int pits = t_.pitSide_ < 0 ? 0 : 1;
    if (v.style == "bowl") {
        // A bowl: stands all round its outside.
        float turn = 0;
        for (const Section& s : t_.src_.sections) turn += s.arc ? s.angle : 0;
        // The signed angles of the arcs add up to a positive turn on a clockwise lap, whose
        // outside is the left.
        Stands(0, L - 41, turn > 0 ? 0 : 1, 3, 0.3f);
        Floodlights(160);
        Trees("Oak", 60, 30, 160, 0.5f);
    } else {
        Stands(fl - 130, fl + 130, 1 - pits, 2);
    }
    if (v.style == "docks") Docks();
    if (v.style == "hills") {
        Trees("Pine", 9, 4, 180, 0.85f);
        // These stand on the pit side, where Clear measures from the pits' outer edge; the 24 m
        // helps them past it, and any block still too near is dropped.
        Stands(fl - 40, fl + 90, pits, 24);
    }
    if (v.style == "airfield") Airfield();
    if (v.style == "parkland") Parkland();
    if (v.style == "coast") Coast();
    if (v.style == "ring") {
        Stands(fl + 160, fl + 400, 1 - pits, 2);
        Floodlights(70);
        Trees("Pine", 30, 30, 200, 0.5f);
    }
    if (v.style == "downs") Downs();
    if (v.style == "canyon") Canyon();
    if (v.style == "street") Street();
    if (v.wet) Puddles();

    ordered_json venue;
    venue["name"] = "Venue";
    venue["layer"] = "Track";
    // ordered_json keeps its members in a vector, so adding another key to `venue` after this
    // could move them and leave `kids` dangling. "children" has to stay the last key.
    ordered_json& kids = venue["children"] = ordered_json::array();
    for (const auto& s : sets_) {
        // Methods fetch their sets before knowing whether any spot will be accepted, so a set can
        // end up empty.
        if (s->positions.empty()) continue;
        ordered_json o;
        auto leaf = [](const std::string& path) {
            const size_t slash = path.rfind('/');
            return slash == std::string::npos ? path : path.substr(slash + 1);
        };
        std::string name = leaf(s->meshes[0]);
        // Sets of one mesh in several materials are told apart by their last material.
        if (s->materials.size() >= 2 || name == "Box" || name == "Sheet") {
            name.append(" ");
            name.append(leaf(s->materials.back()));
        }
        o["name"] = name;
        o["layer"] = "Track";
        ordered_json mi = {{"type", "MeshInstances"}};
        mi["meshes"] = ordered_json::array();
        for (const std::string& m : s->meshes)
            mi["meshes"].push_back(m.find('/') == std::string::npos ? SceneryKit::Path(m) : m);
        mi["materials"] = s->materials;
        ordered_json pos = ordered_json::array(), yaw = ordered_json::array(),
                     scale = ordered_json::array();
        bool scaled = false;
        for (size_t i = 0; i < s->positions.size(); ++i) {
            pos.push_back(Vec(s->positions[i]));
            yaw.push_back(R3(s->yaws[i]));
            scale.push_back(Vec(s->scales[i]));
            scaled = scaled || s->scales[i].x != 1 || s->scales[i].y != 1 || s->scales[i].z != 1;
        }
        mi["positions"] = pos;
        mi["yaws"] = yaw;
        // Scales are left out when every instance has size 1, and colours below when every one is
        // white. Otherwise the full array is written, one entry per instance, to stay in step with
        // the positions.
        if (scaled) mi["scales"] = scale;
        bool tinted = false;
        // The JSON library compares numbers by value, so a stored 1.0 equals the integer 1 here.
        for (const ordered_json& c : s->colors) tinted = tinted || c != ordered_json{1, 1, 1, 1};
        if (tinted) mi["colors"] = s->colors;
        o["components"] = ordered_json::array({mi});
        if (!s->lod.empty()) {
            ordered_json lod = {{"type", "LODGroup"}, {"distances", ordered_json::array()}};
            for (float d : s->lod) lod["distances"].push_back(R3(d));
            o["components"].push_back(lod);
        }
        kids.push_back(o);
    }
    // The boxes go in a group of their own, apart from the drawn instances, and the group is left
    // out when there are none.
    if (!colliders_.empty()) {
        ordered_json group;
        group["name"] = "Colliders";
        group["layer"] = "Track";
        group["children"] = colliders_;
        kids.push_back(group);
    }
    return venue;
}

}  // namespace paddock::trackbuilder

// The computer driver's view on a real Bullet world: the nine rays it draws end where Bullet's
// own rays from the car meet something (solid with a cross) or run their full length (dashed),
// with a car parked beside or ahead; the braking flag follows the forward ray; F3 flips the
// view and the choice is in the profile file after it is closed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "camera/DriverView.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Quaternion.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/DebugLines.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/OpponentControl.h"

namespace paddock::test {
namespace {

using Shape = DebugLines::Shape;

// The default tolerance is one millimetre, enough for rounding in separately computed end points.
// A NaN coordinate makes the comparison false, so such a point never counts as near.
bool Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    return Vector3::Distance(a, b) <= tolerance;
}
// Exact equality, not closeness: the tests tell hit, free and braking shapes apart by colour, so a
// colour must come through the line store unchanged to be counted.
bool Same(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// One placement of a parked car and what the viewed car's rays must make of it. The viewed car
// spawns at x and z zero, so x is to its right and z ahead.
struct Neighbour {
    const char* name;
    Vector3 at;      // the parked car's origin, from the viewed car's
    float rayAngle;  // degrees right of the nose: a ray that must meet it
    bool brakes;     // the forward ray sees it
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name instead of
// the raw bytes of the struct.
void PrintTo(const Neighbour& n, std::ostream* os) {
    *os << n.name;
}

class DriverViewRays : public ::testing::TestWithParam<Neighbour> {};

TEST_P(DriverViewRays, EndWhereBulletsRaysMeetSomething) {
    const Neighbour& n = GetParam();
    DriveWorld world;
    Car_Controller* viewed = world.SpawnCar("Opponents/Opponent1", {0, 0.4f, 0});
    ASSERT_TRUE(viewed);
    // The name is a C string, so it is compared through std::string; comparing the pointers would
    // not compare the text.
    if (n.name != std::string("Alone")) {
        ASSERT_TRUE(world.SpawnCar("Opponents/Opponent3", n.at + Vector3{0, 0.4f, 0}));
    }
    // The cars spawn 0.4 up, so they get time to settle before the pose is used.
    world.Seconds(1.5f);
    auto* ai = viewed->GetComponent<OpponentControl>();
    ASSERT_TRUE(ai);
    // Cast after the last physics step, with no step following, so the recorded rays and those the
    // test casts below start from the same pose.
    ai->Sensors();
    ai->SetEnabled(true);  // the view shows only a car the computer drives

    GameObject* holder = GameObject::Create("DriverView");
    auto* view = holder->AddComponent<DriverView>();
    DebugLines& lines = *DebugLines::Of(world.scene());
    const bool braking = view->Fill(lines, *viewed->gameObject());
    // The store answers for a given frame only, so this must be the frame in which Fill ran;
    // stepping the world in between would leave both lists empty.
    const uint64_t frame = Time::frameCount();
    const auto& segments = lines.segments(frame);
    const auto& markers = lines.markers(frame);

    // Bullet's own answer for each of the nine directions.
    Transform* t = viewed->transform();
    // The height is added along the world's up, while the directions below turn about the car's
    // own up. On a tilted car the two differ, and the drawn rays must agree with this to a
    // millimetre.
    const Vector3 origin = t->position() + Vector3::up() * ai->rayHeight;
    const struct {
        // Positive angles are to the right. Each pair of mirrored angles shares one length, and
        // the 7 and 15 degree pairs share the same one. The array is sized by kRays, so a tenth
        // entry would not compile, while a missing one would leave a ray of zero length.
        float angle, length;
    } rays[OpponentControl::kRays] = {
        {0, ai->forward_rayDistance},      {30, ai->wideAngle_rayDistance},
        {-30, ai->wideAngle_rayDistance},  {15, ai->shortAngle_rayDistance},
        {-15, ai->shortAngle_rayDistance}, {7, ai->shortAngle_rayDistance},
        {-7, ai->shortAngle_rayDistance},  {90, ai->sideways_rayDistance},
        {-90, ai->sideways_rayDistance}};
    int hits = 0;
    bool namedRayHit = false;
    for (const auto& r : rays) {
        SCOPED_TRACE(r.angle);
        const Vector3 direction =
            Quaternion::AngleAxis(r.angle, t->up().normalized()) * t->forward();
        RaycastHit hit;
        const bool met = Physics::Raycast(origin, direction, hit, r.length);
        if (met) {
            ++hits;
            // Exact comparison of floats works here because both angles are written as the same
            // whole numbers in the two tables.
            namedRayHit = namedRayHit || r.angle == n.rayAngle;
            const Vector3 at = origin + direction * hit.distance;
            // Both ends must match, since all nine rays leave from one origin. The counts must be
            // exactly one, so a ray drawn twice fails as surely as one left out.
            int solid = 0, crosses = 0;
            for (const auto& s : segments)
                solid +=
                    Same(s.color, DriverView::kHitColour) && Near(s.from, origin) && Near(s.to, at);
            for (const auto& m : markers)
                crosses += m.shape == Shape::Cross && Same(m.color, DriverView::kHitColour) &&
                           Near(m.at, at);
            EXPECT_EQ(solid, 1) << "no solid ray to the hit";
            EXPECT_EQ(crosses, 1) << "no cross at the hit";
        } else {
            // Dashes along the ray from its origin, the last ending at its full length.
            int dashes = 0;
            bool first = false, last = false;
            for (const auto& s : segments) {
                if (!Same(s.color, DriverView::kFreeColour)) continue;
                const Vector3 a = s.from - origin, b = s.to - origin;
                // With a unit direction the cross product's length is the dash start's distance
                // from the ray's line. The dot products drop dashes pointing the other way: the
                // first dash of the -90 ray starts at the shared origin, on the 90 ray's line too,
                // and only its end, with a negative dot product, rules it out.
                if (Vector3::Cross(a, direction).magnitude() > 1e-3f ||
                    Vector3::Dot(a, direction) < -1e-4f || Vector3::Dot(b, direction) < -1e-4f)
                    continue;
                ++dashes;
                first = first || Near(s.from, origin);
                last = last || Near(s.to, origin + direction * r.length);
            }
            EXPECT_GT(dashes, 1) << "a free ray must be dashed";
            EXPECT_TRUE(first && last) << "dashes do not span the ray";
        }
    }
    // Counted over all markers, whatever their colour, so a cross that belongs to no hit fails the
    // comparison even though each hit found its own.
    int crosses = 0, flags = 0;
    for (const auto& m : markers) {
        crosses += m.shape == Shape::Cross;
        flags += m.shape == Shape::Square && Same(m.color, DriverView::kBrakingColour);
    }
    EXPECT_EQ(crosses, hits);
    if (n.name == std::string("Alone")) {
        // The casts above name no body to leave out, so zero hits also shows that rays starting
        // from the car do not report the car itself.
        EXPECT_EQ(hits, 0) << "a car never sees itself";
    } else {
        EXPECT_TRUE(namedRayHit) << "the ray towards the parked car saw nothing";
    }
    // Braking must agree in three places: what Fill returns, the driver's own flag, and a single
    // square marker, which must be absent when not braking.
    EXPECT_EQ(braking, n.brakes);
    EXPECT_EQ(ai->braking(), n.brakes);
    EXPECT_EQ(flags, n.brakes ? 1 : 0);
}

// Each offset puts the parked car on the ray it names. For the last case, 2.5 right and 4.4 ahead
// is atan(2.5 / 4.4), about 29.6 degrees at about 5.1 m, so the 30 degree ray meets it while the
// forward ray passes by. The names become part of the test names, so they must stay alphanumeric
// and unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriverViewRays,
    ::testing::Values(Neighbour{"Alone", {}, 0, false},
                      Neighbour{"AlongsideRight", {1.9f, 0, 0}, 90, false},
                      Neighbour{"AlongsideLeft", {-2.2f, 0, 0}, -90, false},
                      Neighbour{"AheadInLine", {0, 0, 7}, 0, true},
                      Neighbour{"AheadToTheRight", {2.5f, 0, 4.4f}, 30, false}),
    [](const ::testing::TestParamInfo<Neighbour>& info) { return std::string(info.param.name); });

TEST(DriverViewRays, NoneForACarItsPlayerDrives) {
    DriveWorld world;
    Car_Controller* car = world.SpawnCar("Opponents/Opponent1", {0, 0.4f, 0});
    ASSERT_TRUE(car);
    world.Seconds(0.5f);
    car->GetComponent<OpponentControl>()->Sensors();  // rays there, but nobody follows them
    // (No route here either: this world has none.)
    auto* view = GameObject::Create("DriverView")->AddComponent<DriverView>();
    DebugLines& lines = *DebugLines::Of(world.scene());
    EXPECT_FALSE(view->Fill(lines, *car->gameObject()));
    EXPECT_TRUE(lines.segments(Time::frameCount()).empty());
    EXPECT_TRUE(lines.markers(Time::frameCount()).empty());
}

TEST(DriverViewKey, FlipsTheViewAndKeepsItInTheProfile) {
    namespace fs = std::filesystem;
    // mkdtemp writes the generated name over the X's in place, so the path is held in a modifiable
    // string and the profile path is built only afterwards.
    std::string dir = (fs::temp_directory_path() / "paddock-driverview-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/profile.sqlite";
    auto press = [](bool down) {
        Input::ProcessFrame({InputEvent::Key(DriverView::kToggleKey, down)}, 0.02f);
    };
    {
        // Declared before the world, so it is destroyed after it; the end of this block closes the
        // file before it is opened again below.
        SqliteStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        DriveWorld world;  // clears the store it finds
        PlayerPrefs::SetStore(&store);
        Car_Controller* car = world.SpawnCar("Opponents/Opponent1", {0, 0.4f, 0});
        ASSERT_TRUE(car);
        // Here the view runs from the world's steps rather than from a direct call to Fill, so the
        // car is set up as the player's with its computer driver switched on.
        car->gameObject()->tag = "Player";
        car->GetComponent<OpponentControl>()->SetEnabled(true);
        GameObject::Create("DriverView")->AddComponent<DriverView>();
        Input::Reset();
        world.Steps(2);
        DebugLines* lines = world.scene().FindObjectOfType<DebugLines>();
        // The line store may not exist yet while nothing has been drawn; no store and an empty one
        // both pass.
        EXPECT_FALSE(lines && !lines->segments(Time::frameCount()).empty()) << "off by default";
        EXPECT_FALSE(DriverView::Stored());

        press(true);
        world.Steps(1);
        EXPECT_TRUE(DriverView::Stored());
        EXPECT_EQ(PlayerPrefs::GetInt(ProfileKeys::DriverView), 1);
        lines = world.scene().FindObjectOfType<DebugLines>();
        ASSERT_TRUE(lines);
        EXPECT_FALSE(lines->segments(Time::frameCount()).empty()) << "nothing drawn once on";
        press(false);
        world.Steps(3);  // held or let go, one press is one flip
        EXPECT_TRUE(DriverView::Stored());

        press(true);
        world.Steps(1);
        press(false);
        EXPECT_FALSE(DriverView::Stored());
        EXPECT_TRUE(lines->segments(Time::frameCount()).empty()) << "still drawn once off";
        EXPECT_TRUE(lines->markers(Time::frameCount()).empty());

        // The third flip leaves the view on. The value to be read back is then 1, which differs
        // from the default, so a profile that was never written could not pass.
        press(true);
        world.Steps(1);
        press(false);
        Input::Reset();
        // PlayerPrefs holds a pointer to the local store, so it is detached before the store goes
        // out of scope.
        PlayerPrefs::SetStore(nullptr);
    }  // closed as at quit
    {
        // A new store on the same path has nothing in memory from the first, so the value read
        // must come from the file.
        SqliteStore store(path);
        PlayerPrefs::SetStore(&store);
        EXPECT_EQ(PlayerPrefs::GetInt(ProfileKeys::DriverView), 1);
        PlayerPrefs::SetStore(nullptr);
    }
    fs::remove_all(dir);
}

TEST(DebugLinesStore, ShowsOnlyTheFrameItWasFilledInAndKeepsItsStorage) {
    DriveWorld world;
    DebugLines* lines = DebugLines::Of(world.scene());
    ASSERT_EQ(lines, DebugLines::Of(world.scene())) << "one store per scene";
    auto fill = [&] {
        for (int i = 0; i < 50; ++i) {
            lines->Line({0, 0, 0}, {1, 0, static_cast<float>(i)}, DriverView::kRouteColour);
            lines->Mark({0, 1, 0}, 1, Shape::Diamond, DriverView::kAimColour);
        }
        // Adds two segments to the 50 above, hence 52: the metre splits into three equal parts,
        // with 0 to 1/3 and 2/3 to 1 drawn and the middle left as the gap. They sit at indices 50
        // and 51 because segments keep the order they were added in.
        lines->DashedLine({0, 0, 0}, {0, 0, 1}, 0.3f, DriverView::kFreeColour);
    };
    fill();
    const uint64_t first = Time::frameCount();
    // A metre in dashes of about 0.3 m: two thirds of a metre drawn, ending at the far end.
    ASSERT_EQ(lines->segments(first).size(), 52u);
    EXPECT_TRUE(Near(lines->segments(first)[50].to, {0, 0, 1 / 3.0f}));
    EXPECT_TRUE(Near(lines->segments(first)[51].from, {0, 0, 2 / 3.0f}));
    EXPECT_TRUE(Near(lines->segments(first)[51].to, {0, 0, 1}));
    // No call to Clear: moving on one frame is enough to make the old lines disappear.
    world.Steps(1);
    EXPECT_TRUE(lines->segments(Time::frameCount()).empty()) << "last frame's lines still shown";
    fill();
    // Measured once the store has been filled to its full size, so any later growth or move of the
    // storage is a real reallocation.
    const size_t segments = lines->segmentCapacity(), markers = lines->markerCapacity();
    const DebugLines::Segment* storage = lines->segments(Time::frameCount()).data();
    for (int frame = 0; frame < 5; ++frame) {
        world.Steps(1);
        // Filling in a new frame replaces the old contents; if it appended, the count would be 104
        // after the first pass.
        fill();
        EXPECT_EQ(lines->segments(Time::frameCount()).size(), 52u);
        EXPECT_EQ(lines->markers(Time::frameCount()).size(), 50u);
    }
    EXPECT_EQ(lines->segmentCapacity(), segments);
    EXPECT_EQ(lines->markerCapacity(), markers);
    EXPECT_EQ(lines->segments(Time::frameCount()).data(), storage) << "refilled into new storage";
    lines->Clear();
    EXPECT_TRUE(lines->segments(Time::frameCount()).empty());
    // A dash of no length, or a line of none, adds nothing and never loops for ever.
    lines->DashedLine({0, 0, 0}, {0, 0, 5}, 0, DriverView::kFreeColour);
    lines->DashedLine({1, 1, 1}, {1, 1, 1}, 0.3f, DriverView::kFreeColour);
    // A NaN length fails every ordered comparison, so a plain test for zero or less would let it
    // through.
    lines->DashedLine({0, 0, 0}, {0, 0, NAN}, 0.3f, DriverView::kFreeColour);
    EXPECT_TRUE(lines->segments(Time::frameCount()).empty());
}

}  // namespace
}  // namespace paddock::test

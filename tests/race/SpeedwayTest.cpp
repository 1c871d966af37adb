// The generated quick-race track "speedway" as the game loads it: route, grid, finish line,
// start point, checkpoints, surfaces; and the track builder itself: the same bytes on every
// run, and clear refusals of broken track sources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Terrain.h"
#include "race/Checkpoint.h"
#include "race/CheckpointContainer.h"
#include "race/PathCreator.h"
#include "race/SpawnpointContainer.h"
#include "race/WaypointCircuit.h"

namespace paddock::test {
namespace {

namespace fs = std::filesystem;

// Half of that width is the reach from the centre line to either edge. The tests double it to ask
// that triggers span at least 17 m, and subtract from it to keep grid slots clear of the edges.
constexpr float kHalfWidth = 8.5f;  // the speedway's road is 17 m wide

// One engine with the speedway loaded serves every test in this suite, because loading happens
// once in SetUpTestSuite. The tests share that scene and run in no promised order, so a test
// should only read it: an object moved or destroyed by one would change what the others measure.
class Speedway : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        EngineOptions o;
        o.contentRoot = PADDOCK_CONTENT_DIR;
        engine_ = new Engine(o);
        auto problems = [](const LogCapture& log) {
            std::string out;
            for (const LogEntry& e : log.entries()) {
                // Keeps whatever is not plain information, one message to a line, so an empty
                // string means that nothing was reported.
                if (e.level != LogLevel::Info) out += e.message + "\n";
            }
            return out;
        };
        {
            // The inner scope ends this capture before the next one is made, so messages from
            // loading and from the first frame end up in separate strings.
            LogCapture log;
            loaded_ = engine_->LoadSceneNow("speedway");
            problems_ = problems(log);
        }
        LogCapture log;
        engine_->RunFrames(1);  // the race starts up; the marker containers name their children
        firstFrameProblems_ = problems(log);
    }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }
    // A fatal failure here makes googletest skip the test body, so no test touches the scene after
    // a failed load. The collected messages are printed as the reason.
    void SetUp() override { ASSERT_TRUE(loaded_) << problems_; }

    static WaypointCircuit* Circuit() {
        return engine_->scene()->FindObjectOfType<WaypointCircuit>();
    }
    // An object that is not found gives an empty list instead of a null dereference. A loop over
    // an empty list checks nothing, so callers also assert a minimum size or count what they saw.
    static std::vector<Transform*> Children(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? Scene::ActiveDescendants(go->transform()) : std::vector<Transform*>{};
    }
    /// Distance along the route of the route point nearest to `p`, and how far `p` is from it.
    static float RouteDistance(Vector3 p, float* off = nullptr) {
        // Walks the whole lap in half-metre steps and keeps the closest sample, the first one on a
        // tie. The loop needs a circuit whose length has been measured: with Length() still 0 it
        // takes no sample, and the results stay at 0 and 1e9.
        WaypointCircuit* c = Circuit();
        float best = 1e9f, at = 0;
        for (float d = 0; d < c->Length(); d += 0.5f) {
            Vector3 q = c->GetRoutePosition(d);
            // Heights are set to zero on both sides, so an object standing above or below the road
            // is judged by its place on the plan alone.
            float e = Vector3::Distance({p.x, 0, p.z}, {q.x, 0, q.z});
            if (e < best) best = e, at = d;
        }
        if (off) *off = best;
        return at;
    }

    static inline Engine* engine_ = nullptr;
    static inline bool loaded_ = false;
    static inline std::string problems_;
    static inline std::string firstFrameProblems_;
};

TEST_F(Speedway, LoadsThroughTheEngineWithoutErrorsOrWarnings) {
    EXPECT_EQ(problems_, "");
    EXPECT_EQ(firstFrameProblems_, "") << "the race starts up on the track without complaint";
    EXPECT_NE(GameObject::Find("RaceManager"), nullptr);
    auto* road = GameObject::Find("Road");
    ASSERT_NE(road, nullptr);
    auto* mesh = road->GetComponent<MeshFilter>();
    ASSERT_TRUE(mesh && mesh->sharedMesh);
    // The three counts checked here must agree: sub-mesh k is drawn with material k, and the table
    // below lists the textures in that same order, asphalt 0, kerb 1 and verge 2.
    EXPECT_EQ(mesh->sharedMesh->subMeshCount(), 3);
    // The wheels tell surfaces apart by the texture of the hit sub-mesh's material.
    auto* renderer = road->GetComponent<MeshRenderer>();
    ASSERT_EQ(renderer->materials.size(), 3u);
    const char* textures[] = {"Tracks/Surfaces/Asphalt", "Tracks/Surfaces/Kerb",
                              "Tracks/Surfaces/Verge"};
    for (size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(renderer->materials[k] && renderer->materials[k]->mainTexture) << k;
        EXPECT_EQ(renderer->materials[k]->mainTexture->path, textures[k]);
        EXPECT_GT(mesh->sharedMesh->GetIndices(static_cast<int>(k)).size(), 0u) << k;
    }
    Terrain* terrain = Terrain::activeTerrain();
    ASSERT_TRUE(terrain && terrain->terrainData);
    ASSERT_EQ(terrain->terrainData->terrainLayers.size(), 2u);
    // The index matters as well as the texture: the gravel lookup in the off-road test reads layer
    // 1 as gravel.
    EXPECT_EQ(terrain->terrainData->terrainLayers[1].diffuseTexture->path,
              "Tracks/Surfaces/Gravel");
}

TEST_F(Speedway, LapIsAFastCircuitOfThreeToFourKilometres) {
    WaypointCircuit* c = Circuit();
    ASSERT_NE(c, nullptr);
    // The circuit measures its length on the first position query and reports 0 until then, so
    // this call has to come before Length() is read.
    c->GetRoutePosition(0);
    EXPECT_GE(c->Length(), 3000);
    EXPECT_LE(c->Length(), 4000);
    // Corners of at least 50 m radius all the way round, measured on the route itself.
    float tightest = 1e9f, tightestAt = 0;
    // Looks at three route points 15 m apart around each place. Near the start d - 15 is negative
    // and near the end d + 15 passes the length; the circuit wraps both, so corners across the
    // seam are measured too.
    for (float d = 0; d < c->Length(); d += 5) {
        Vector3 a = c->GetRoutePosition(d - 15), b = c->GetRoutePosition(d),
                e = c->GetRoutePosition(d + 15);
        float ab = Vector3::Distance(a, b), be = Vector3::Distance(b, e),
              ae = Vector3::Distance(a, e);
        // The cross product's length is twice the triangle's area.
        float area2 = Vector3::Cross(b - a, e - a).magnitude();
        // Three points in a line span no area and have no circle through them. Skipping them
        // avoids a division by nearly zero on the straights.
        if (area2 < 1e-4f) continue;
        // The radius of the circle through three points is the product of the sides over four
        // times the area, which is twice area2. For sides 3, 4 and 5, area2 is 12 and the radius
        // 60 / 24 = 2.5, half the longest side.
        float radius = ab * be * ae / (2 * area2);
        if (radius < tightest) tightest = radius, tightestAt = d;
    }
    EXPECT_GE(tightest, 50) << "at " << tightestAt << " m";
    // Long straights: at least one of 700 m where the route does not turn.
    float run = 0, longest = 0;
    // Goes round twice so that a straight running across the end of the lap is counted in one
    // piece. On a single lap it would be split into a part at the start and a part at the end.
    for (float d = 0; d < 2 * c->Length(); d += 10) {
        Vector3 f0 = c->GetRoutePoint(d).direction, f1 = c->GetRoutePoint(d + 10).direction;
        // Each 10 m step that turns by less than half a degree extends the run, and any other step
        // sets it back to zero, so 700 m takes 70 such steps in a row. Half a degree in 10 m is a
        // radius of about 1150 m, so gentler bends than that still count as straight.
        run = Vector3::Angle(f0, f1) < 0.5f ? run + 10 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 700);
}

TEST_F(Speedway, RouteNodesAndCircuitShareTheNodesEvery15To30Metres) {
    std::vector<Transform*> nodes = Children("Path");
    WaypointCircuit* c = Circuit();
    ASSERT_GE(nodes.size(), 100u);
    ASSERT_EQ(c->Waypoints().size(), nodes.size());
    for (size_t k = 0; k < nodes.size(); ++k) {
        // Compares pointers, not positions: the circuit has to refer to the very objects under
        // Path, in the same order.
        EXPECT_EQ(c->Waypoints()[k].get(), nodes[k]) << k;
        char name[24];
        // The names are the index padded to three digits, counted from zero: node 7 is "007".
        std::snprintf(name, sizeof name, "%03zu", k);
        EXPECT_EQ(nodes[k]->gameObject()->name, name);
        // The modulo pairs the last node with node 0, so the gap that closes the lap is held to
        // the same limits.
        float gap =
            Vector3::Distance(nodes[k]->position(), nodes[(k + 1) % nodes.size()]->position());
        EXPECT_GE(gap, 15) << k;
        EXPECT_LE(gap, 30) << k;
        float off = 0;
        RouteDistance(nodes[k]->position(), &off);
        // The curve passes through its nodes, so the distance left over comes mainly from the
        // half-metre sampling in RouteDistance.
        EXPECT_LT(off, 0.5f);
    }
    EXPECT_EQ(engine_->scene()->FindObjectOfType<PathCreator>()->gameObject(),
              GameObject::Find("Path"));
}

TEST_F(Speedway, TwentyGridSlotsStandBehindTheFinishLine) {
    GameObject* finish = GameObject::FindWithTag("FinishLine");
    ASSERT_NE(finish, nullptr);
    auto* trigger = finish->GetComponent<BoxCollider>();
    ASSERT_TRUE(trigger && trigger->isTrigger);
    EXPECT_GE(trigger->size.x, 2 * kHalfWidth);
    // The finish line's own axes serve as the frame for the slots. A slot 20 m behind and 3 m to
    // the right gives -20 along ahead and 3 along across, which passes: the limits are -150 to -5
    // along and 6.5 m to either side.
    Vector3 line = finish->transform()->position(), ahead = finish->transform()->forward();
    Vector3 across = finish->transform()->right();

    std::vector<Transform*> slots = Children("Spawnpoints");
    ASSERT_GE(slots.size(), 20u);
    EXPECT_NE(engine_->scene()->FindObjectOfType<SpawnpointContainer>(), nullptr);
    for (size_t k = 0; k < slots.size(); ++k) {
        Vector3 d = slots[k]->position() - line;
        EXPECT_LT(Vector3::Dot(d, ahead), -5) << "slot " << k + 1 << " behind the line";
        EXPECT_GT(Vector3::Dot(d, ahead), -150) << "slot " << k + 1;
        EXPECT_LT(std::fabs(Vector3::Dot(d, across)), kHalfWidth - 2)
            << "slot " << k + 1 << " on the road";
        // Both vectors have unit length, so the product is the cosine of the angle between them;
        // 0.999 allows about 2.6 degrees.
        EXPECT_GT(Vector3::Dot(slots[k]->forward(), ahead), 0.999f)
            << "slot " << k + 1 << " faces the line";
        char name[24];
        // Slot names count from one, unlike the route nodes: the first slot is "01".
        std::snprintf(name, sizeof name, "%02zu", k + 1);
        EXPECT_EQ(slots[k]->gameObject()->name, name);
        // Compares each slot with all earlier ones, so every pair is checked once.
        for (size_t j = 0; j < k; ++j) {
            EXPECT_GT(Vector3::Distance(slots[j]->position(), slots[k]->position()), 5)
                << j + 1 << " " << k + 1;
        }
        // Slot order is grid order: each one further back than the one before.
        if (k > 0) {
            EXPECT_LT(Vector3::Dot(d, ahead), Vector3::Dot(slots[k - 1]->position() - line, ahead));
        }
    }
}

TEST_F(Speedway, TimeTrialStartPointLiesOnTheRouteBeforeTheLine) {
    GameObject* start = GameObject::Find("StartPoint");
    GameObject* finish = GameObject::FindWithTag("FinishLine");
    ASSERT_TRUE(start && finish);
    float off = 0;
    float s = RouteDistance(start->transform()->position(), &off);
    float f = RouteDistance(finish->transform()->position());
    EXPECT_LT(off, 0.5f);
    // Adding the length before taking the remainder keeps the result positive when the lap's zero
    // point lies between start and line. On a 3500 m lap with the start at 3400 and the line at
    // 100, the sum is 200 and so is the run-up; without the addition it would be -3300.
    float runUp = std::fmod(f - s + Circuit()->Length(), Circuit()->Length());
    EXPECT_GT(runUp, 120);
    EXPECT_LT(runUp, 300);
    // The start must face the way the route runs at that place, within about 8 degrees, or a car
    // set down there would head off the road.
    EXPECT_GT(Vector3::Dot(start->transform()->forward(), Circuit()->GetRoutePoint(s).direction),
              0.99f);
}

TEST_F(Speedway, CheckpointsOfBothTypesSpanTheRoad) {
    std::vector<Transform*> list = Children("Checkpoints");
    EXPECT_NE(engine_->scene()->FindObjectOfType<CheckpointContainer>(), nullptr);
    int traps = 0, timed = 0;
    for (Transform* t : list) {
        auto* cp = t->gameObject()->GetComponent<Checkpoint>();
        auto* box = t->gameObject()->GetComponent<BoxCollider>();
        ASSERT_TRUE(cp && box) << t->gameObject()->path();
        EXPECT_TRUE(box->isTrigger);
        EXPECT_GE(box->size.x, 2 * kHalfWidth);
        bool isTrap = cp->checkpointType == Checkpoint::CheckpointType::Speedtrap;
        (isTrap ? traps : timed)++;
        // The object's name has to agree with the type set in its component, so changing one in
        // the track builder means changing the other.
        EXPECT_EQ(t->gameObject()->name,
                  isTrap ? "Checkpoint(SpeedTrap)" : "Checkpoint(TimeCheckpoint)");
        float off = 0;
        RouteDistance(t->position(), &off);
        EXPECT_LT(off, kHalfWidth);
    }
    // These counts also catch an empty or missing container, for which the loop above checks
    // nothing.
    EXPECT_GE(traps, 1);
    EXPECT_GE(timed, 3);
}

TEST_F(Speedway, OffRoadZonesAndGravelLieBesideTheRoad) {
    std::vector<Transform*> zones = Children("OffRoad");
    ASSERT_GE(zones.size(), 2u);
    for (Transform* z : zones) {
        auto* box = z->gameObject()->GetComponent<BoxCollider>();
        ASSERT_TRUE(box && box->isTrigger);
        float off = 0;
        // Half the box's width is taken off this distance to get the zone's near edge, which
        // assumes that the box's x axis lies across the road. A zone centred 30 m away and 20 m
        // wide begins at 20 m, clear of the 8.5 m half width.
        RouteDistance(z->position(), &off);
        // Measured from the racing line, which runs up to 3.5 m off the centre: still off the road.
        EXPECT_GT(off - box->size.x / 2, kHalfWidth) << z->gameObject()->name;
    }
    // The terrain lookup the wheels use: grass beside the main straight, gravel outside turn 1.
    Terrain* terrain = Terrain::activeTerrain();
    const TerrainData& td = *terrain->terrainData;
    // Turns a world position into a cell of the terrain's layer map and tells which layer weighs
    // more there, with a tie going to layer 0. On a 1000 m terrain starting at x = -500 with 512
    // cells, x = -18 would be 482 / 1000 * 512, cut down to cell 246. The point must lie on the
    // terrain, since the indices are not clamped.
    auto layerAt = [&](Vector3 p) {
        Vector3 o = terrain->GetPosition();
        int x = static_cast<int>((p.x - o.x) / td.size.x * td.alphamapWidth());
        int z = static_cast<int>((p.z - o.z) / td.size.z * td.alphamapHeight());
        return td.GetAlphamap(x, z, 1) > td.GetAlphamap(x, z, 0) ? 1 : 0;
    };
    EXPECT_EQ(layerAt({-18, 0, 500}), 0);
    // Turn 1 turns right round (80, 0, 1000); its outside bed lies beyond 80 + 8.5 + 4 m.
    Vector3 centre{80, 0, 1000};
    // Points from the centre of the turn through the middle of the bend, 45 degrees round.
    Vector3 outward = Vector3{-1, 0, 1}.normalized();
    // This is 100.5 m from the centre, about (8.9, 0, 1071.1); the check after it looks 65.5 m
    // out, on the inner side of the road.
    EXPECT_EQ(layerAt(centre + outward * (80 + kHalfWidth + 12)), 1);
    EXPECT_EQ(layerAt(centre + outward * (80 - kHalfWidth - 6)), 0) << "no gravel on the inside";
}

// --- The builder itself -------------------------------------------------------------------

std::string Slurp(const fs::path& f) {
    // Binary mode keeps the bytes as they are, which the comparison between two runs relies on. A
    // file that cannot be opened reads as an empty string.
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int RunBuilder(const fs::path& out, const std::string& track, std::string* errors = nullptr,
               const std::string& services = std::string(TRACK_SOURCES) + "/race_services.json") {
    // The shell opens the log inside this directory before the builder starts, so the directory
    // must exist first.
    fs::create_directories(out);
    std::string log = (out / "builder.log").string();
    // Every path is quoted so that one with spaces stays a single argument, and both output
    // streams go into the log.
    std::string cmd = std::string("\"") + TRACKBUILDER + "\" --out \"" + out.string() +
                      "\" --services \"" + services + "\" \"" + track + "\" > \"" + log + "\" 2>&1";
    // Zero means success. Other values are the raw status from the system call, not the builder's
    // exit code, so tests compare with zero only.
    int rc = std::system(cmd.c_str());
    if (errors) *errors = Slurp(log);
    // Removed after it has been read, so that the log does not count among the builder's files
    // when two output trees are compared.
    fs::remove(log);
    return rc;
}

// The process number keeps test runs going on at the same time apart, and the name keeps the tests
// of one run apart. Leftovers are deleted but the directory is not created; that is up to the
// caller.
fs::path TempDir(const std::string& name) {
    fs::path p =
        fs::temp_directory_path() / ("paddock-track-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(p);
    return p;
}

TEST(TrackBuilder, TwoRunsWriteIdenticalBytes) {
    fs::path a = TempDir("a"), b = TempDir("b");
    std::string track = std::string(TRACK_SOURCES) + "/speedway.track.json";
    ASSERT_EQ(RunBuilder(a, track), 0);
    ASSERT_EQ(RunBuilder(b, track), 0);
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(a)) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), a);
        // Asserted before the contents are compared, because a missing file would read as empty
        // and could match an empty one.
        ASSERT_TRUE(fs::exists(b / rel)) << rel;
        // The comparison sits inside EXPECT_TRUE so that a difference does not print two whole
        // files.
        EXPECT_TRUE(Slurp(e.path()) == Slurp(b / rel)) << rel << " differs between runs";
        ++files;
    }
    // Without a minimum, a builder that wrote nothing would pass the loop above.
    EXPECT_GE(files, 10u);
    EXPECT_TRUE(fs::exists(a / "scenes/speedway.json"));
    EXPECT_TRUE(fs::exists(a / "resources/Tracks/speedway/Road.mesh"));
    fs::remove_all(a);
    fs::remove_all(b);
}

// One refusal case. In a merge patch an object is merged key by key, an array replaces the old one
// whole, and null removes the key, so a case that changes one section has to list them all.
struct BrokenSource {
    const char* what;
    const char* edit;     // JSON merge patch onto a small valid track
    const char* message;  // part of the builder's complaint
};

class TrackBuilderRefuses : public ::testing::TestWithParam<BrokenSource> {};

// A small valid oval: two 400 m straights, two 180-degree ends of 90 m.
const char* kOval = R"({
  "name": "oval",
  "sections": [{"straight": 400}, {"arc": 180, "radius": 90}, {"straight": 400}, {"arc": 180, "radius": 90}],
  "finishLine": 250,
  "offRoad": [{"from": 20, "to": 380, "side": "left"}]
})";

TEST(TrackBuilder, BuildsASmallValidTrack) {
    fs::path dir = TempDir("oval");
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // builder reads it. The file name has to match the track's "name", or the builder refuses it.
    std::ofstream(dir / "oval.track.json") << kOval;
    std::string log;
    EXPECT_EQ(RunBuilder(dir / "out", (dir / "oval.track.json").string(), &log), 0) << log;
    EXPECT_TRUE(fs::exists(dir / "out/scenes/oval.json"));
    fs::remove_all(dir);
}

TEST(TrackBuilder, PlaceholderLightAndCameraGiveWayToTheServicesOwn) {
    fs::path dir = TempDir("services");
    fs::create_directories(dir);
    std::ofstream(dir / "oval.track.json") << kOval;
    std::ofstream(dir / "services.json")
        << R"([{"name": "Main Camera", "tag": "MainCamera"}, {"name": "Lamp", "components": [{"type": "Light"}]}])";
    // A multiset keeps repeated names, so a second camera would show up as a count of 2. Only the
    // scene's top-level objects are listed.
    auto names = [](const fs::path& scene) {
        std::multiset<std::string> out;
        nlohmann::json doc = nlohmann::json::parse(Slurp(scene));
        for (const auto& o : doc["objects"]) out.insert(o["name"].get<std::string>());
        return out;
    };
    ASSERT_EQ(RunBuilder(dir / "plain", (dir / "oval.track.json").string()), 0);
    std::multiset<std::string> plain = names(dir / "plain/scenes/oval.json");
    EXPECT_EQ(plain.count("Sun"), 1u);
    EXPECT_EQ(plain.count("Main Camera"), 1u);
    ASSERT_EQ(RunBuilder(dir / "own", (dir / "oval.track.json").string(), nullptr,
                         (dir / "services.json").string()),
              0);
    std::multiset<std::string> own = names(dir / "own/scenes/oval.json");
    // The services' light is called Lamp, so the placeholder has to give way to a Light component
    // and not just to an object of the same name.
    EXPECT_EQ(own.count("Sun"), 0u);
    EXPECT_EQ(own.count("Main Camera"), 1u) << "the services' camera, no second one";
    EXPECT_EQ(own.count("Lamp"), 1u);
    fs::remove_all(dir);
}

// A championship track's number reaches the race screen, which the services bring as a
// template: the builder writes it out whole, references renamed with the object.
TEST(TrackBuilder, TrackNumberReachesTheRaceScreen) {
    fs::path dir = TempDir("number");
    fs::create_directories(dir / "res/UI");
    nlohmann::json doc = nlohmann::json::parse(kOval);
    doc["trackNumber"] = 4;
    std::ofstream(dir / "oval.track.json") << doc.dump();
    std::ofstream(dir / "res/UI/Screen.json") << R"({"name": "Screen", "components": [
        {"type": "RaceUI", "racePanel": "/Screen/Panel", "fadeSpeed": 2}],
        "children": [{"name": "Panel"}]})";
    std::ofstream(dir / "services.json")
        << R"([{"name": "RankManager"}, {"template": "UI/Screen", "name": "RaceUI"}])";
    std::string log;
    // Built by hand because RunBuilder passes no --resources. The log lies beside the output
    // directory, which nothing creates beforehand, so the builder has to make it.
    std::string cmd = std::string("\"") + TRACKBUILDER + "\" --out \"" + (dir / "out").string() +
                      "\" --services \"" + (dir / "services.json").string() + "\" --resources \"" +
                      (dir / "res").string() + "\" \"" + (dir / "oval.track.json").string() +
                      "\" > \"" + (dir / "log").string() + "\" 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(dir / "log");
    nlohmann::json scene = nlohmann::json::parse(Slurp(dir / "out/scenes/oval.json"));
    // Points into the scene document, which must stay alive and unchanged while ui is used.
    const nlohmann::json* ui = nullptr;
    for (const auto& o : scene["objects"]) {
        if (o["name"] == "RaceUI") ui = &o;
    }
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->contains("template")) << "written out, so the number can be set";
    ASSERT_EQ((*ui)["components"].size(), 1u);
    const nlohmann::json& c = (*ui)["components"][0];
    // The key differs in case: the track source says trackNumber, the component's field is
    // TrackNumber.
    EXPECT_EQ(c["TrackNumber"], 4);
    EXPECT_EQ(c["fadeSpeed"], 2) << "the template's own fields kept";
    EXPECT_EQ(c["racePanel"], "/RaceUI/Panel") << "references follow the instance's name";
    EXPECT_EQ((*ui)["children"][0]["name"], "Panel");

    // No race screen to carry the number: refused, no scene.
    std::ofstream(dir / "services.json") << R"([{"name": "RankManager"}])";
    // Clears the first run's scene, so that the last check tells whether the second run wrote one.
    // The same command is used again and picks up the new services.json.
    fs::remove_all(dir / "out");
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(Slurp(dir / "log").find("/trackNumber"), std::string::npos) << Slurp(dir / "log");
    EXPECT_FALSE(fs::exists(dir / "out/scenes/oval.json"));
    fs::remove_all(dir);
}

TEST_P(TrackBuilderRefuses, WithAReasonAndNoScene) {
    fs::path dir = TempDir("bad");
    fs::create_directories(dir);
    nlohmann::json doc = nlohmann::json::parse(kOval);
    // Starting from a valid track leaves the patch as the one thing wrong: {"finishLine": null}
    // takes the key out, while {"finishLien": 250} adds an unknown one beside the good one.
    doc.merge_patch(nlohmann::json::parse(GetParam().edit));
    std::ofstream(dir / "oval.track.json") << doc.dump();
    std::string log;
    EXPECT_NE(RunBuilder(dir / "out", (dir / "oval.track.json").string(), &log), 0)
        << GetParam().what;
    // A failing exit status alone could come from any other error, so the complaint has to contain
    // the text expected for this case.
    EXPECT_NE(log.find(GetParam().message), std::string::npos) << GetParam().what << ":\n" << log;
    EXPECT_FALSE(fs::exists(dir / "out/scenes/oval.json"));
    fs::remove_all(dir);
}

// googletest finds this function through the namespace of its argument and prints the case's
// description instead of the struct's raw bytes.
void PrintTo(const BrokenSource& c, std::ostream* os) {
    *os << c.what;
}

// Most cases break one rule by a clear margin. The open lap has a 390 m straight opposite the 400
// m one and ends 10 m off; the zone from 350 to 450 runs past the first straight's end at 400; the
// 170 m run-off reaches towards the other straight, which lies 2 * 90 = 180 m away.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackBuilderRefuses,
    ::testing::Values(
        BrokenSource{"open lap", R"({"sections": [{"straight": 400}, {"arc": 180, "radius": 90},
                     {"straight": 390}, {"arc": 180, "radius": 90}]})",
                     "m from where it starts"},
        BrokenSource{"turns too little",
                     R"({"sections": [{"straight": 400}, {"arc": 90, "radius": 90}]})",
                     "a closed lap turns by 360"},
        BrokenSource{"typo", R"({"finishLien": 250})", "/finishLien: unknown key"},
        BrokenSource{"tight corner straight after a bend", R"({"sections": [{"straight": 400},
                     {"arc": 90, "radius": 45}, {"arc": 90, "radius": 45}, {"straight": 400},
                     {"arc": 180, "radius": 45}]})",
                     "needs a straight of at least 150 m"},
        BrokenSource{"no room inside a corner",
                     R"({"sections": [{"straight": 400}, {"arc": 180, "radius": 18},
                     {"straight": 400}, {"arc": 180, "radius": 18}]})",
                     "too tight"},
        BrokenSource{"barrier across the other straight",
                     R"({"sections": [{"straight": 400, "runoff": {"right": 170}},
                     {"arc": 180, "radius": 90}, {"straight": 400}, {"arc": 180, "radius": 90}]})",
                     "stands on the road"},
        BrokenSource{"zone round a bend",
                     R"({"offRoad": [{"from": 350, "to": 450, "side": "left"}]})",
                     "lies along one straight"},
        BrokenSource{"track number past the season", R"({"trackNumber": 11})",
                     "/trackNumber: must lie between 1"},
        BrokenSource{"few grid slots", R"({"grid": {"slots": 12}})",
                     "/grid/slots: must lie between 20"},
        BrokenSource{"no finish line", R"({"finishLine": null})", "/finishLine"},
        BrokenSource{"name and file differ", R"({"name": "ovale"})", "must match the file name"}),
    [](const ::testing::TestParamInfo<BrokenSource>& info) {
        // Test names may hold only letters, digits and underscores, so "open lap" becomes
        // "open_lap". Descriptions must still differ after this, as googletest does not accept two
        // equal names.
        std::string n = info.param.what;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

}  // namespace
}  // namespace paddock::test

// The track builder's spline laps: a smooth centre line that climbs and banks, run either way
// round, with the road's surface tilted to match and the terrain kept under it; sources that
// break the rules refused; and the speedway, built from straights and arcs, left as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CentreLine.h"
#include "RaceServices.h"
#include "TrackBuilder.h"
#include "TrackSource.h"
#include "platform/render/Mesh.h"
#include "platform/render/TerrainData.h"

namespace paddock::test {
namespace {

namespace fs = std::filesystem;
using trackbuilder::CentreLine;
using trackbuilder::CentrePose;
using trackbuilder::TrackBuilder;
using trackbuilder::TrackSource;

constexpr float kPi = 3.14159265f;

// A stadium lap of two 400 m straights and two 100 m ends, drawn clockwise: the far end is 8 m
// up, the ends are banked by 10 degrees into the turn.
nlohmann::json Stadium() {
    nlohmann::json pts = nlohmann::json::array();
    auto add = [&pts](float x, float z, float h, float bank) {
        pts.push_back({{"at", {x, z}}, {"height", h}, {"bank", bank}});
    };
    add(0, 100, 2, 0);
    add(0, 250, 5, 0);
    add(0, 400, 8, 0);
    for (int a = 30; a <= 150; a += 30) {
        float t = a * kPi / 180;
        add(100 - 100 * std::cos(t), 400 + 100 * std::sin(t), 8, 10);
    }
    add(200, 400, 8, 0);
    add(200, 200, 4, 0);
    add(200, 0, 0, 0);
    for (int a = 30; a <= 150; a += 30) {
        float t = a * kPi / 180;
        add(100 + 100 * std::cos(t), -100 * std::sin(t), 0, 10);
    }
    add(0, 0, 0, 0);
    return {{"name", "stadium"},
            {"points", pts},
            {"finishLine", 190},
            {"corners", {{"runoff", {{"outside", 20}, {"inside", 10}}}, {"gravel", "outside"}}},
            {"terrain", {{"hillHeight", 10}}}};
}

std::optional<CentreLine> Line(const nlohmann::json& doc, TrackSource& src) {
    std::vector<std::string> errors;
    std::optional<TrackSource> parsed = TrackSource::Parse(doc, errors);
    if (!parsed) {
        ADD_FAILURE() << errors[0];
        return std::nullopt;
    }
    src = *parsed;
    std::optional<CentreLine> line = CentreLine::Build(src, errors);
    if (!line) ADD_FAILURE() << errors[0];
    return line;
}

fs::path TempDir(const std::string& name) {
    fs::path p =
        fs::temp_directory_path() / ("paddock-spline-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

struct Direction {
    const char* name;
    int sign;  // +1 clockwise
};

class SplineLap : public ::testing::TestWithParam<Direction> {};

TEST_P(SplineLap, IsSmoothClosedAndClimbsAndBanksThroughItsPoints) {
    nlohmann::json doc = Stadium();
    doc["direction"] = GetParam().name;
    TrackSource src;
    std::optional<CentreLine> built = Line(doc, src);
    ASSERT_TRUE(built);
    const CentreLine& line = *built;
    const float L = line.length();
    EXPECT_NEAR(L, 2 * 400 + 2 * kPi * 100, 40);
    EXPECT_FALSE(line.flat());
    EXPECT_EQ(line.cornerCount(), 2);

    // No kinks: over every metre the heading turns by no more than a 70 m bend would, and the
    // curvature itself changes gently; the line runs on through the start without a step.
    float steepest = 0, sharpest = 0;
    for (float s = 0; s < L; s += 1) {
        CentrePose a = line.At(s), b = line.At(s + 1);
        float turn = b.heading - a.heading;
        if (s + 1 >= L)
            turn += GetParam().sign * 2 * kPi;  // past the line the heading starts again
        EXPECT_LT(std::fabs(turn), 1 / 70.0f) << "at " << s << " m";
        EXPECT_LT(std::fabs(b.curvature - a.curvature), 0.004f) << "at " << s << " m";
        EXPECT_NEAR(Vector3::Distance(a.position, b.position), 1, 0.05f) << "at " << s << " m";
        steepest = std::max(steepest, std::fabs(a.grade));
        sharpest = std::max(sharpest, std::fabs(a.bank));
        if (std::fabs(a.bank) > 0.02f) {
            EXPECT_EQ(a.bank > 0, a.curvature > 0) << "banked into the turn at " << s << " m";
        }
    }
    EXPECT_NEAR(line.At(L - 1).heading - line.At(0).heading, GetParam().sign * 2 * kPi, 0.05f);
    EXPECT_GT(steepest, 0.015f);
    EXPECT_NEAR(sharpest * 180 / kPi, 10, 1);

    // Through the points, at their heights as eased over some metres either side.
    for (const auto& p : doc["points"]) {
        float s, lateral;
        Vector3 at{p["at"][0].get<float>(), 0, p["at"][1].get<float>()};
        line.Nearest(at, s, lateral);
        EXPECT_LT(std::fabs(lateral), 0.3f);
        EXPECT_NEAR(line.At(s).position.y, p["height"].get<float>(), 0.3f);
    }
}

TEST_P(SplineLap, RoadRunoffAndTerrainFollowTheClimbAndTheBanking) {
    nlohmann::json doc = Stadium();
    doc["direction"] = GetParam().name;
    TrackSource src;
    std::optional<CentreLine> built = Line(doc, src);
    ASSERT_TRUE(built);
    const CentreLine& line = *built;
    fs::path dir = TempDir(GetParam().name);
    std::ofstream(dir / "stadium.track.json") << doc.dump();
    std::vector<std::string> errors;
    std::string summary;
    ASSERT_TRUE(TrackBuilder::Build((dir / "stadium.track.json").string(), (dir / "out").string(),
                                    nlohmann::ordered_json::array(), (dir / "res").string(), errors,
                                    summary))
        << (errors.empty() ? "" : errors[0]);

    const fs::path res = dir / "out/resources/Tracks/stadium";
    for (const char* part : {"Road.mesh", "Grass.mesh", "Gravel.mesh"}) {
        std::shared_ptr<Mesh> mesh = Mesh::LoadFile((res / part).string());
        ASSERT_TRUE(mesh) << part;
        ASSERT_FALSE(mesh->vertices.empty()) << part;
        float mostTilt = 0;
        for (size_t v = 0; v < mesh->vertices.size(); v += 7) {
            float s, lateral;
            line.Nearest(mesh->vertices[v], s, lateral);
            CentrePose c = line.At(s);
            Vector3 n = mesh->normals[v];
            // The surface's normal is the road frame's up: tipped sideways by the bank, and
            // back by the climb.
            EXPECT_GT(Vector3::Dot(n, c.up3()), std::cos(2.5f * kPi / 180)) << part << " at " << s;
            mostTilt = std::max(mostTilt, std::acos(std::min(1.0f, n.y)));
            if (std::fabs(c.bank) > 0.1f) {
                EXPECT_EQ(Vector3::Dot(n, c.right()) > 0, c.bank > 0) << part << " at " << s;
            }
            if (std::fabs(c.grade) > 0.015f) {
                EXPECT_EQ(Vector3::Dot(n, c.forward()) < 0, c.grade > 0) << part << " at " << s;
            }
        }
        EXPECT_NEAR(mostTilt * 180 / kPi, 10, 1.5f) << part;
    }

    // The terrain stays under the road all the way round.
    std::shared_ptr<TerrainData> terrain =
        TerrainData::LoadFile((res / "Terrain.terrain").string());
    ASSERT_TRUE(terrain);
    nlohmann::json scene;
    std::ifstream(dir / "out/scenes/stadium.json") >> scene;
    Vector3 origin;
    for (const auto& o : scene["objects"][0]["children"]) {
        if (o["name"] == "Terrain")
            origin = {o["position"][0].get<float>(), o["position"][1].get<float>(),
                      o["position"][2].get<float>()};
    }
    for (float s = 0; s < line.length(); s += 10) {
        for (float lateral : {-20.0f, 0.0f, 20.0f}) {
            CentrePose c = line.At(s);
            Vector3 p = c.position + c.right3() * lateral;
            float u = (p.x - origin.x) / terrain->size.x, v = (p.z - origin.z) / terrain->size.z;
            float ground = origin.y + terrain->GetInterpolatedHeight(u, v);
            EXPECT_LT(ground, p.y - 0.3f) << "at " << s << " m, " << lateral << " m across";
        }
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BothWays, SplineLap,
                         ::testing::Values(Direction{"clockwise", 1},
                                           Direction{"anticlockwise", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BrokenSpline {
    const char* what;
    const char* edit;  // JSON merge patch on the stadium; "points" patches replace the list
    const char* message;
};

void PrintTo(const BrokenSpline& c, std::ostream* os) {
    *os << c.what;
}

class SplineRefused : public ::testing::TestWithParam<BrokenSpline> {};

TEST_P(SplineRefused, WithAReasonAndNoScene) {
    nlohmann::json doc = Stadium();
    nlohmann::json edit = nlohmann::json::parse(GetParam().edit);
    // Merge patches cannot touch one point of a list: "point" sets the fields of one.
    if (edit.contains("point")) {
        doc["points"][edit["point"][0].get<int>()].merge_patch(edit["point"][1]);
        edit.erase("point");
    }
    doc.merge_patch(edit);
    fs::path dir = TempDir("bad");
    std::ofstream(dir / "stadium.track.json") << doc.dump();
    std::vector<std::string> errors;
    std::string summary;
    EXPECT_FALSE(TrackBuilder::Build((dir / "stadium.track.json").string(), (dir / "out").string(),
                                     nlohmann::ordered_json::array(), (dir / "res").string(),
                                     errors, summary));
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    EXPECT_NE(all.find(GetParam().message), std::string::npos) << GetParam().what << ":\n" << all;
    EXPECT_FALSE(fs::exists(dir / "out/scenes/stadium.json"));
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplineRefused,
    ::testing::Values(
        BrokenSpline{"a lap of both kinds", R"({"sections": [{"straight": 400}]})",
                     "either \"sections\""},
        BrokenSpline{"too few points", R"({"points": [{"at": [0, 0]}, {"at": [0, 100]}]})",
                     "at least four points"},
        BrokenSpline{"points on top of each other", R"({"point": [1, {"at": [0, 102]}]})",
                     "keep points at least 5 m apart"},
        BrokenSpline{"a climb too steep", R"({"point": [2, {"height": 40}]})",
                     "keep climbs under 12 %"},
        BrokenSpline{"a sharp crest", R"({"point": [4, {"height": 14}]})", "too sharp"},
        BrokenSpline{"start in a bend", R"({"point": [0, {"at": [30, -40]}]})",
                     "put the first point on a straight"},
        BrokenSpline{"no such direction", R"({"direction": "widdershins"})",
                     "\"clockwise\" or \"anticlockwise\""},
        BrokenSpline{"banked like a wall", R"({"point": [4, {"bank": 35}]})",
                     "/points/4/bank: must lie between -20"},
        BrokenSpline{"a lap too long", R"({"point": [8, {"at": [200, 20000]}]})",
                     "keep it under 20000 m"},
        BrokenSpline{"no room inside a corner", R"({"corners": {"runoff": {"inside": 95}}})",
                     "too tight for the road and its inside run-off"}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

// The speedway is the reference for the recorded race hashes and reports: its built files must
// stay as they are, to the byte. A deliberate change to it records new values here.
TEST(SpeedwayBuild, StaysByteForByteAsRecorded) {
    auto fnv = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        uint64_t h = 0xcbf29ce484222325ull;
        for (unsigned char c : buf.str()) h = (h ^ c) * 0x100000001b3ull;
        return h;
    };
    const fs::path content = PADDOCK_CONTENT_DIR;
    const std::pair<const char*, uint64_t> files[] = {
        // With its sky, fog and sun colour, grass that slows the cars, and the driver's view.
        {"scenes/speedway.json", 0xf5d06b71b406a7c4ull},
        {"resources/Tracks/speedway/Road.mesh", 0x4a18156ca278234bull},
        {"resources/Tracks/speedway/Markings.mesh", 0x9597674c97ee9e37ull},
        {"resources/Tracks/speedway/Barriers.mesh", 0x16ea3815d3eb18b5ull},
        {"resources/Tracks/speedway/Terrain.terrain", 0x0792de1484f60ca1ull},
        {"resources/Tracks/speedway/Map.png", 0x7a3c36cfc50950e5ull},
    };
    for (const auto& [file, hash] : files) {
        ASSERT_TRUE(fs::exists(content / file)) << file;
        EXPECT_EQ(fnv(content / file), hash) << file << " changed";
    }
}

}  // namespace
}  // namespace paddock::test

// The venues' scenery as the builder writes it: the same sources give the same bytes, no piece
// stands on the racing line, and a style the kit does not know is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Championship.h"
#include "RaceServices.h"
#include "SceneryKit.h"
#include "SurfaceLibrary.h"
#include "TrackBuilder.h"
#include "TrackSource.h"

namespace paddock::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// Builds the ten championship tracks into `dir`.
void BuildAll(const fs::path& dir) {
    std::vector<std::string> errors;
    json services = json::array();
    nlohmann::ordered_json ordered;
    std::string err;
    ASSERT_TRUE(trackbuilder::RaceServices::Read(
        std::string(PADDOCK_TRACK_SOURCES) + "/race_services.json", ordered, err))
        << err;
    ASSERT_TRUE(trackbuilder::SurfaceLibrary::Write(dir.string(), errors));
    ASSERT_TRUE(trackbuilder::SceneryKit::Write(dir.string(), errors));
    for (const ChampionshipTrack& t : kChampionship) {
        std::string summary;
        const std::string src = std::string(PADDOCK_TRACK_SOURCES) + "/" + t.scene + ".track.json";
        ASSERT_TRUE(trackbuilder::TrackBuilder::Build(src, dir.string(), ordered,
                                                      PADDOCK_RESOURCE_SOURCES, errors, summary))
            << (errors.empty() ? "" : errors[0]);
    }
}

TEST(VenueScenery, SameSourcesGiveTheSameBytes) {
    const fs::path root = fs::temp_directory_path() / ("venue_twice_" + std::to_string(getpid()));
    BuildAll(root / "a");
    BuildAll(root / "b");
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root / "a")) {
        if (!e.is_regular_file()) continue;
        const fs::path other = root / "b" / fs::relative(e.path(), root / "a");
        ASSERT_TRUE(fs::exists(other)) << other;
        EXPECT_EQ(Bytes(e.path()), Bytes(other)) << fs::relative(e.path(), root / "a");
        ++files;
    }
    EXPECT_GT(files, 100);
    fs::remove_all(root);
}

// Every copy of the built scenes' venue scenery against the route: none on the road, bar the
// puddles (drawn only), the tyre walls (against the barrier's face) and the start gantry's
// beam and lights (over the road).
TEST(VenueScenery, NothingStandsOnTheRoad) {
    for (const ChampionshipTrack& t : kChampionship) {
        json scene = json::parse(
            std::ifstream(std::string(PADDOCK_CONTENT_DIR) + "/scenes/" + t.scene + ".json"));
        json source = json::parse(
            std::ifstream(std::string(PADDOCK_TRACK_SOURCES) + "/" + t.scene + ".track.json"));
        const float half = source["road"].value("width", 17.0f) / 2;
        std::vector<std::array<float, 2>> route;
        const json* venue = nullptr;
        for (const json& o : scene["objects"]) {
            if (o["name"] == "Path") {
                for (const json& n : o["children"])
                    route.push_back({n["position"][0].get<float>(), n["position"][2].get<float>()});
            }
            if (o["name"] == "Track") {
                for (const json& c : o["children"])
                    if (c["name"] == "Venue") venue = &c;
            }
        }
        ASSERT_NE(venue, nullptr) << t.scene << " has no venue scenery";
        ASSERT_FALSE(route.empty());
        int copies = 0;
        for (const json& set : (*venue)["children"]) {
            const std::string name = set["name"];
            if (name == "Colliders" || name.find("Puddle") != std::string::npos ||
                name.rfind("Box", 0) == 0 || name.rfind("TyreWall", 0) == 0)
                continue;
            for (const json& p : set["components"][0]["positions"]) {
                float x = p[0], z = p[2], best = 1e9f;
                for (size_t k = 0; k < route.size(); ++k) {
                    // Distance to the segment to the next node.
                    auto a = route[k], b = route[(k + 1) % route.size()];
                    float dx = b[0] - a[0], dz = b[1] - a[1];
                    float u = std::clamp(
                        ((x - a[0]) * dx + (z - a[1]) * dz) / std::max(dx * dx + dz * dz, 1e-6f),
                        0.0f, 1.0f);
                    best = std::min(best, std::hypot(x - a[0] - u * dx, z - a[1] - u * dz));
                }
                // The racing line swings up to 3.5 m off the centre.
                EXPECT_GT(best, half + 3.5f + 3) << t.scene << ": " << name << " at " << p;
                ++copies;
            }
        }
        EXPECT_GT(copies, 500) << t.scene;
    }
}

TEST(VenueScenery, AnUnknownStyleIsRefused) {
    json doc =
        json::parse(std::ifstream(std::string(PADDOCK_TRACK_SOURCES) + "/crownpoint.track.json"));
    for (const json& venue : {json{{"style", "moon"}}, json{{"style", "street"}, {"night", 1}},
                              json{{"style", "street"}, {"rain", true}}}) {
        doc["venue"] = venue;
        std::vector<std::string> errors;
        EXPECT_FALSE(trackbuilder::TrackSource::Parse(doc, errors)) << venue;
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find("/venue"), std::string::npos) << errors[0];
    }
}

// Every copy of the venue scenery stands on the ground near the road's own heights, not in the
// air (a terrain height taken twice over once lifted the stands 97 m up on the flat street
// circuit), and the town, park, hills and seafront each have a footbridge over the road.
TEST(VenueScenery, EveryCopyStandsNearTheGroundAndTheTownsHaveAFootbridge) {
    for (const ChampionshipTrack& t : kChampionship) {
        SCOPED_TRACE(t.scene);
        json scene = json::parse(
            std::ifstream(std::string(PADDOCK_CONTENT_DIR) + "/scenes/" + t.scene + ".json"));
        json source = json::parse(
            std::ifstream(std::string(PADDOCK_TRACK_SOURCES) + "/" + t.scene + ".track.json"));
        float low = 1e9f, high = -1e9f;
        const json* venue = nullptr;
        for (const json& o : scene["objects"]) {
            if (o["name"] == "Path") {
                for (const json& n : o["children"]) {
                    low = std::min(low, n["position"][1].get<float>());
                    high = std::max(high, n["position"][1].get<float>());
                }
            }
            if (o["name"] == "Track") {
                for (const json& c : o["children"])
                    if (c["name"] == "Venue") venue = &c;
            }
        }
        ASSERT_NE(venue, nullptr);
        const float hills = source.value("terrain", json::object()).value("hillHeight", 0.0f);
        int bridgeParts = 0;
        for (const json& set : (*venue)["children"]) {
            const std::string name = set["name"];
            if (name == "Colliders") continue;
            if (name == "Box Concrete") bridgeParts += set["components"][0]["positions"].size();
            for (const json& p : set["components"][0]["positions"]) {
                const float y = p[1];
                EXPECT_GT(y, low - 15) << name;
                EXPECT_LT(y, high + hills + 25) << name;
            }
        }
        const std::string style = source["venue"]["style"];
        const bool town =
            style == "street" || style == "parkland" || style == "hills" || style == "coast";
        EXPECT_EQ(bridgeParts, town ? 3 : 0) << "two towers and a deck";
    }
}

}  // namespace
}  // namespace paddock::test

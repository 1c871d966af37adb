// The ten championship tracks as the game loads them: each carries its number for the season's
// played flags, a lap of 2.5 to 5.5 km, corners the computer drivers can take at racing speed
// (tight ones only after a braking straight) and a grid for the whole field.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Championship.h"
#include "engine/core/Engine.h"
#include "hud/RaceUI.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/RenderSettings.h"
#include "race/WaypointCircuit.h"

namespace paddock::test {
namespace {

std::string Problems(const LogCapture& log) {
    std::string out;
    for (const LogEntry& e : log.entries()) {
        if (e.level != LogLevel::Info) out += e.message + "\n";
    }
    return out;
}

// Radius of the circle through three points on the ground (m); straight is very large.
float Radius(Vector3 a, Vector3 b, Vector3 c) {
    a.y = b.y = c.y = 0;
    float ab = Vector3::Distance(a, b), bc = Vector3::Distance(b, c), ca = Vector3::Distance(c, a);
    float cross = std::fabs(Vector3::Cross(b - a, c - a).y);
    return cross < 1e-4f ? 1e9f : ab * bc * ca / (2 * cross);
}

class ChampionshipTrackTest : public ::testing::TestWithParam<ChampionshipTrack> {};

TEST_P(ChampionshipTrackTest, LoadsAndIsRaceable) {
    const ChampionshipTrack& track = GetParam();
    EngineOptions o;
    o.contentRoot = PADDOCK_CONTENT_DIR;
    Engine engine(o);
    std::string problems;
    {
        LogCapture log;
        ASSERT_TRUE(engine.LoadSceneNow(track.scene)) << Problems(log);
        engine.RunFrames(1);  // the race starts up; the marker containers name their children
        problems = Problems(log);
    }
    EXPECT_EQ(problems, "") << track.scene << " loads and starts without complaint";

    auto* ui = Scene::active()->FindObjectOfType<RaceUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->TrackNumber, track.number) << track.scene;

    // The venue's own sky and air, not the clear day every scene gets without one.
    const RenderSettings* air = RenderSettings::Find();
    ASSERT_NE(air, nullptr) << track.scene << " has no atmosphere";
    const RenderSettings plain;
    EXPECT_TRUE(air->fog && air->fogDensity > 0) << track.scene;
    EXPECT_TRUE(air->fogDensity != plain.fogDensity || air->fogColor != plain.fogColor ||
                air->cloudCover != plain.cloudCover)
        << track.scene << " looks like every other venue";

    auto* circuit = Scene::active()->FindObjectOfType<WaypointCircuit>();
    ASSERT_NE(circuit, nullptr);
    circuit->GetRoutePosition(0);
    EXPECT_GE(circuit->Length(), 2500) << track.scene;
    EXPECT_LE(circuit->Length(), 5500) << track.scene;

    GameObject* grid = GameObject::Find("Spawnpoints");
    ASSERT_NE(grid, nullptr);
    EXPECT_GE(grid->transform()->childCount(), 20) << track.scene;

    // Along the racing line: a corner under 50 m radius comes after a braking straight, a
    // stretch of at least 120 m (the racing line swings a little there) ending at most 60 m
    // before the corner.
    std::vector<Transform*> nodes = Scene::ActiveDescendants(GameObject::Find("Path")->transform());
    const int n = static_cast<int>(nodes.size());
    ASSERT_GT(n, 100);
    std::vector<float> radius(n), gap(n);
    for (int k = 0; k < n; ++k) {
        Vector3 a = nodes[(k + n - 1) % n]->position(), b = nodes[k]->position(),
                c = nodes[(k + 1) % n]->position();
        radius[k] = Radius(a, b, c);
        gap[k] = Vector3::Distance(b, c);
    }
    float tightest = 1e9f;
    for (int k = 0; k < n; ++k) {
        tightest = std::min(tightest, radius[k]);
        if (radius[k] >= 50 || radius[(k + n - 1) % n] < 50) continue;  // entry of a tight corner
        float back = 0, straight = 0;
        for (int j = 1; j < n && back < 60 + 400; ++j) {
            int i = (k - j + n) % n;
            back += gap[i];
            if (radius[i] >= 150) {
                straight += gap[i];
            } else if (back > 60 + gap[i]) {
                break;
            }
        }
        EXPECT_GE(straight, 120) << track.scene << ": the tight corner at node " << k << " (radius "
                                 << radius[k] << " m) needs a braking straight";
    }
    std::printf("%-2d %-16s lap %.0f m, tightest %.0f m, %d route nodes\n", track.number,
                track.scene, circuit->Length(), tightest, n);
}

INSTANTIATE_TEST_SUITE_P(Season, ChampionshipTrackTest, ::testing::ValuesIn(kChampionship),
                         [](const auto& info) { return std::string(info.param.scene); });

// The menu loads the tracks by name: in season order after the menu, before the quick race.
TEST(ChampionshipBuildList, HoldsTheTenTracksInSeasonOrderBeforeTheSpeedway) {
    std::ifstream in(std::string(PADDOCK_CONTENT_DIR) + "/scenes/build.json");
    ASSERT_TRUE(in);
    nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<std::string> scenes = doc["scenes"].get<std::vector<std::string>>();
    auto at = [&scenes](const std::string& name) {
        return std::find(scenes.begin(), scenes.end(), name) - scenes.begin();
    };
    ptrdiff_t previous = at("Menu") < static_cast<ptrdiff_t>(scenes.size()) ? at("Menu") : -1;
    for (const ChampionshipTrack& t : kChampionship) {
        ASSERT_LT(at(t.scene), static_cast<ptrdiff_t>(scenes.size())) << t.scene;
        EXPECT_EQ(at(t.scene), previous + 1) << t.scene;
        previous = at(t.scene);
    }
    EXPECT_EQ(at("speedway"), previous + 1);
}

}  // namespace
}  // namespace paddock::test

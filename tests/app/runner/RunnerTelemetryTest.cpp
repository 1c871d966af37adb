// The player's telemetry from a whole headless race: per lap in the report, sampled every 10 m,
// and the chart written beside it with the traces of the best and the last lap.
#include <stb_image.h>

#include <algorithm>

#include "RunnerFixture.h"

namespace paddock::test {
namespace {

// The chart's colours of the best and the last lap.
constexpr unsigned char kBest[3] = {60, 200, 255};
constexpr unsigned char kLast[3] = {255, 150, 40};

TEST_F(Runner, TheReportHoldsTheTelemetryOfEveryLapAndTheChartShowsTheBestAndTheLast) {
    RunResult r =
        Run("--scene speedway --race-type circuit --laps 3 --opponents 3 --autopilot "
            "--seed 2");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_TRUE(r.report.contains("telemetry")) << r.out;
    const nlohmann::json& tel = r.report["telemetry"];
    EXPECT_EQ(tel["step"], 10);
    ASSERT_EQ(tel["laps"].size(), 3u);
    double bestTime = 1e9;
    int bestLap = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const nlohmann::json& lap = tel["laps"][i];
        EXPECT_EQ(lap["lap"], i + 1);
        EXPECT_TRUE(lap["complete"]);
        const auto& d = lap["distance"];
        const size_t n = d.size();
        // The speedway's lap is well over a kilometre: more than a hundred marks.
        ASSERT_GT(n, 100u);
        for (const char* trace : {"speed", "throttle", "brake", "gear", "steer"}) {
            EXPECT_EQ(lap[trace].size(), n) << trace;
        }
        for (size_t k = 0; k < n; ++k) ASSERT_DOUBLE_EQ(d[k].get<double>(), 10.0 * k) << k;
        double top = 0;
        for (const auto& v : lap["speed"]) top = std::max(top, v.get<double>());
        EXPECT_GT(top, 60) << "the car raced this lap";
        bool full = false, braked = false;
        for (size_t k = 0; k < n; ++k) {
            const double t = lap["throttle"][k], b = lap["brake"][k];
            ASSERT_TRUE(t >= 0 && t <= 1 && b >= 0 && b <= 1) << k;
            full |= t > 0.95;
            braked |= b > 0.1;
        }
        EXPECT_TRUE(full);
        const int gear = *std::max_element(lap["gear"].begin(), lap["gear"].end());
        EXPECT_GE(gear, 3);
        const double time = lap["time"];
        EXPECT_GT(time, 10);
        if (time < bestTime) bestTime = time, bestLap = i + 1;
    }
    EXPECT_EQ(tel["bestLap"], bestLap);
    EXPECT_EQ(tel["lastLap"], 3);

    // The chart beside the report.
    const std::string png = (dir_ / "report.json.telemetry.png").string();
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(px, nullptr) << png;
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 800);
    int best = 0, last = 0;
    // Columns of the speed plot (its upper part) that hold the best lap's trace.
    for (int i = 0; i < w * h; ++i) {
        best += std::equal(kBest, kBest + 3, px + i * 3);
        last += std::equal(kLast, kLast + 3, px + i * 3);
    }
    stbi_image_free(px);
    EXPECT_GT(best, 4000) << "four traces of the best lap";
    if (bestLap != 3) {
        EXPECT_GT(last, 2000) << "the last lap beside it";
    }
}

TEST_F(Runner, ATelemetryChartThatCannotBeWrittenFailsTheRunWithAMessage) {
    RunResult r = Run("--scene speedway --race-type circuit --frames 20 --telemetry \"" +
                      (dir_ / "missing" / "chart.png").string() + "\"");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("The telemetry chart cannot be written"), std::string::npos) << r.out;
    // The report is still written, with what was recorded (nothing before the start).
    ASSERT_TRUE(r.report.contains("telemetry")) << r.out;
    EXPECT_TRUE(r.report["telemetry"]["laps"].empty());
    EXPECT_TRUE(r.report["telemetry"]["bestLap"].is_null());
}

}  // namespace
}  // namespace paddock::test

// A whole headless race: 18 cars, 5 laps of the speedway under the computer drivers, as the
// race runner plays it. Reports how many times faster than real time it runs, car-seconds
// simulated per wall second, and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/CommandLine.h"
#include "app/RaceRunner.h"
#include "engine/assembly/EngineAssembly.h"
#include "engine/core/Engine.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Time.h"

namespace paddock {
namespace {

void BM_SpeedwayRace18Cars5Laps(benchmark::State& state) {
    Debug::SetPrintEnabled(false);
    Application::SetHeadless(true);  // as the headless game runs: no window, nothing drawn
    std::string err;
    auto cl = CommandLine::Parse(
        {"--headless", "--scene", "speedway", "--race-type", "circuit", "--laps", "5",
         "--opponents", "17", "--autopilot", "--until-finish", "--seed", "1"},
        err);
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        std::string profile =
            (std::filesystem::temp_directory_path() / "paddock-race-bench.sqlite").string();
        std::filesystem::remove(profile);
        SqliteStore store(profile);
        Engine engine;
        EngineAssembly::Options parts;
        parts.store = &store;
        parts.recordingHistoryLimit = 256;  // as the headless game sets it
        EngineAssembly::Assemble(engine, std::move(parts));
        RaceRunner runner(engine, *cl);
        std::ostringstream out;
        auto start = std::chrono::steady_clock::now();
        int rc = runner.Run(out);
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += Time::timeAsDouble();
        if (rc != 0) state.SkipWithError("the race did not run to its end");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["times_real_time"] = gameSeconds / wallSeconds;
    state.counters["car_seconds_per_second"] = 18 * gameSeconds / wallSeconds;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SpeedwayRace18Cars5Laps)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace paddock

BENCHMARK_MAIN();

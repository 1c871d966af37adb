// The profile costs the game a hash lookup per read and one small transaction per frame.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/sqlite/SqliteStore.h"
#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"

namespace paddock {
namespace {

namespace fs = std::filesystem;

// A profile the size of a played career: every key of the game, a few hundred in all.
class Profile {
  public:
    Profile() {
        std::string pattern = (fs::temp_directory_path() / "paddock-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern : ".";
        store_ = std::make_unique<SqliteStore>(dir_ + "/profile.sqlite");
        for (int i = 1; i <= 18; ++i) store_->SetInt("opponent" + std::to_string(i) + "points", i);
        for (int i = 1; i <= 10; ++i) store_->SetInt("TRACK" + std::to_string(i) + "PLAYED", 1);
        for (int i = 0; i < 200; ++i) {
            store_->SetFloat("BestTimeFloatTrack" + std::to_string(i), 60.0f + i);
            store_->SetString("BestTimeTrack" + std::to_string(i), "01:00:00");
        }
        store_->SetInt("Currency", 125000);
        store_->SetString("PlayerName", "Max");
        store_->Flush();
    }
    ~Profile() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    SqliteStore& store() { return *store_; }

  private:
    std::string dir_;
    std::unique_ptr<SqliteStore> store_;
};

void BM_CachedGetInt(benchmark::State& state) {
    Profile profile;
    const std::string key = "Currency";
    for (auto _ : state) benchmark::DoNotOptimize(profile.store().GetInt(key));
}
BENCHMARK(BM_CachedGetInt);

// What game code pays: the facade, a virtual call and the default.
void BM_PlayerPrefsGetInt(benchmark::State& state) {
    Profile profile;
    PlayerPrefs::SetStore(&profile.store());
    const std::string key = "opponent18points";
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt(key));
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_PlayerPrefsGetInt);

void BM_PlayerPrefsGetFloat(benchmark::State& state) {
    Profile profile;
    PlayerPrefs::SetStore(&profile.store());
    const std::string key = "BestTimeFloatTrack150";
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetFloat(key));
    PlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_PlayerPrefsGetFloat);

// End of a busy frame: ten keys changed, one transaction on a real file.
void BM_FlushTenChangedKeys(benchmark::State& state) {
    Profile profile;
    std::string keys[10];
    for (int i = 0; i < 10; ++i) keys[i] = "opponent" + std::to_string(i + 1) + "points";
    int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (const std::string& k : keys) profile.store().SetInt(k, frame);
        profile.store().Flush();
    }
}
BENCHMARK(BM_FlushTenChangedKeys);

// The frames where nothing changed.
void BM_FlushNothingChanged(benchmark::State& state) {
    Profile profile;
    for (auto _ : state) profile.store().Flush();
}
BENCHMARK(BM_FlushNothingChanged);

// A frame while another program holds the profile's write lock: the flush must not wait for
// it (it once waited 100 ms a frame). The frames' tries are spaced out, so this is the mean of
// tries and skipped frames, as the game sees it.
void BM_FlushWhileAnotherProgramHoldsTheLock(benchmark::State& state) {
    Debug::SetPrintEnabled(false);  // the failed writes' messages
    Profile profile;
    sqlite3* other = nullptr;
    sqlite3_open(profile.store().path().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int32_t frame = 0;
    for (auto _ : state) {
        profile.store().SetInt("Currency", ++frame);
        profile.store().Flush();
    }
    state.counters["pending"] = profile.store().HasPendingChanges();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_FlushWhileAnotherProgramHoldsTheLock);

// One try against the held lock, as every try of the frames above costs.
void BM_OneTryWhileAnotherProgramHoldsTheLock(benchmark::State& state) {
    Debug::SetPrintEnabled(false);  // the failed writes' messages
    Profile profile;
    sqlite3* other = nullptr;
    sqlite3_open(profile.store().path().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    profile.store().SetInt("Currency", 1);
    for (auto _ : state) profile.store().FinalFlush(std::chrono::milliseconds(0));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_OneTryWhileAnotherProgramHoldsTheLock);

}  // namespace
}  // namespace paddock

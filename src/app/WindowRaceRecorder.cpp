#include "app/WindowRaceRecorder.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <random>

#include "app/ContentHash.h"
#include "app/Version.h"
#include "hud/ReplaySaveButton.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "race/ChosenGhost.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"

namespace paddock {

namespace {

// A seed a replay file accepts (up to INT64_MAX), new for every race.
uint64_t FreshSeed() {
    std::random_device device;
    const uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    return seed & static_cast<uint64_t>(INT64_MAX);
}

}  // namespace

WindowRaceRecorder::WindowRaceRecorder(std::string replays, std::optional<uint64_t> seed)
    : replays_(std::move(replays)), fixedSeed_(seed) {
    ReplaySaveButton::save = [this](std::string& where) { return Save(where); };
}

WindowRaceRecorder::~WindowRaceRecorder() {
    ReplaySaveButton::save = nullptr;
}

void WindowRaceRecorder::OnSceneAwaking(Scene& scene) {
    recorder_.reset();
    if (!scene.FindObjectOfType<RaceManager>()) return;
    // As a fresh game stands when a replay loads its track. The frame count and the real time
    // run on: only relative waits read them, and input scripts count frames from the start.
    Time::State& t = Time::state();
    Time::State fresh;
    fresh.frameCount = t.frameCount;
    fresh.realTime = t.realTime;
    t = fresh;
    seed_ = fixedSeed_ ? *fixedSeed_ : FreshSeed();
    Random::InitState(seed_);

    ReplayFile header;
    header.gameVersion = kPaddockVersion;
    // The race options are the stored ones, in the profile below.
    header.settings.scene = scene.name();
    header.settings.seed = seed_;
    header.settings.autopilot = RaceManager::playerAutopilot;
    header.settings.endsWhereSaved = true;
    header.profile = PlayerPrefs::store().Entries();
    for (const InputAxis& a : Input::axes()) header.axisNames.push_back(a.name);
    recorder_ = std::make_unique<ReplayRecorder>(std::move(header));
    track_ = scene.name();
}

void WindowRaceRecorder::OnSceneUnloading(Scene&) {
    recorder_.reset();
}

void WindowRaceRecorder::BeginFrame(Scene& scene) {
    if (recorder_) recorder_->BeginFrame(scene);
}

void WindowRaceRecorder::FixedStep(Scene& scene, float dt) {
    if (recorder_) recorder_->FixedStep(scene, dt);
}

std::string WindowRaceRecorder::FileName(const std::string& track, long long when) {
    const std::time_t t = static_cast<std::time_t>(when);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    return track + "-" + stamp + ".replay";
}

bool WindowRaceRecorder::Save(std::string& where) {
    namespace fs = std::filesystem;
    if (!recorder_) {
        where = "this race was not recorded";
        return false;
    }
    // The lap chosen from a replay is not in this one: its playback would race the saved ghost.
    const RaceManager* race = RaceManager::instance.get();
    if (race && RaceTypeTable::Of(race->_raceType).ghostOfBestLap && ChosenGhost::For(track_)) {
        where = "a race against a replay's lap cannot be played back";
        return false;
    }
    std::error_code ec;
    fs::create_directories(replays_, ec);
    if (ec || !fs::is_directory(replays_)) {
        where = "the folder " + replays_ + " cannot be made (" +
                (ec ? ec.message() : std::string("a file is in its place")) + ")";
        return false;
    }
    // Two saves in one second keep both.
    const fs::path base = fs::path(replays_) / FileName(track_, std::time(nullptr));
    fs::path file = base;
    for (int n = 2; fs::exists(file, ec); ++n) {
        file = base.parent_path() / (base.stem().string() + "-" + std::to_string(n) + ".replay");
    }
    // Worked out at the first save: a race nobody saves costs no reading of the content.
    if (contentHash_.empty()) {
        std::string error;
        contentHash_ = ContentHash::Of(Resources::contentRoot(), error);
        if (contentHash_.empty()) {
            where = error;
            return false;
        }
    }
    ReplayFile replay = recorder_->Finish();
    replay.contentHash = contentHash_;
    replay.settings.frames = static_cast<int>(recorder_->frames());
    std::string error;
    if (!replay.Save(file.string(), error)) {
        where = error;
        return false;
    }
    where = file.string();
    return true;
}

}  // namespace paddock

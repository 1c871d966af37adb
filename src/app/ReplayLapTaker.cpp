/*
 * Gathers the player's laps through the Statistics::playerLapEnded hook while a race runs, then
 * picks one and writes it as JSON. ReadFile is the other end: it needs no taker and turns such a
 * file back into a lap, as ReplayGhost::Take does after its child process ends. Laps count from 1
 * outside and are stored from index 0.
 */
#include "app/ReplayLapTaker.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Scene.h"
#include "race/GhostVehicle.h"
#include "race/RaceManager.h"
#include "race/RaceTypeTable.h"
#include "race/Statistics.h"

namespace paddock {

ReplayLapTaker::ReplayLapTaker() {
    // The hook is one static slot holding this object's address, so a second taker would replace
    // the first.
    Statistics::playerLapEnded = [this](Statistics& stats, float seconds) {
        GhostRecording::Lap lap{seconds, {}};
        if (Scene* scene = stats.gameObject()->scene()) track_ = scene->name();
        if (auto* recorder = stats.GetComponent<GhostVehicle>()) {
            const std::vector<GhostVehicle::Sample>& all = recorder->vehiclePosition;
            // A time trial empties the recording at each lap's end; other races let it grow.
            const bool emptiedEachLap =
                RaceManager::instance &&
                RaceTypeTable::Of(RaceManager::instance->_raceType).ghostOfBestLap;
            // Where the recording keeps growing, cut_ marks the end of the previous lap. If it
            // holds 300 samples after lap 1 and 620 after lap 2, lap 2 gets samples 300 to 619.
            // The min gives an empty lap, not a range past the end, should the recording be
            // shorter than cut_.
            const size_t from = emptiedEachLap ? 0 : std::min(cut_, all.size());
            lap.samples.assign(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
            cut_ = emptiedEachLap ? 0 : all.size();
        }
        // A lap without a recorder is stored too, with no samples, so that lap numbers still match
        // positions in laps_.
        laps_.push_back(std::move(lap));
    };
}

ReplayLapTaker::~ReplayLapTaker() {
    // The hook captured this object and must not outlive it.
    Statistics::playerLapEnded = nullptr;
}

const GhostRecording::Lap* ReplayLapTaker::Pick(int lap, std::string& error) const {
    // A lap with fewer than two poses is refused by number and passed over in the search for the
    // fastest.
    const auto usable = [](const GhostRecording::Lap& l) { return l.samples.size() >= 2; };
    if (lap > 0) {
        if (lap > static_cast<int>(laps_.size())) {
            // The reasons start with a verb so that the caller can put the replay's name in front,
            // as in "has 3 complete laps, not a lap 5".
            error = "has " + std::to_string(laps_.size()) + " complete lap" +
                    (laps_.size() == 1 ? "" : "s") + ", not a lap " + std::to_string(lap);
            return nullptr;
        }
        const GhostRecording::Lap& l = laps_[static_cast<size_t>(lap - 1)];
        if (!usable(l)) {
            error = "kept no poses of the car for lap " + std::to_string(lap);
            return nullptr;
        }
        return &l;
    }
    const GhostRecording::Lap* best = nullptr;
    for (const GhostRecording::Lap& l : laps_) {
        // The strict comparison keeps the earlier of two equally fast laps.
        if (usable(l) && (!best || l.lapTime < best->lapTime)) best = &l;
    }
    if (!best) error = "has no complete lap to race";
    return best;
}

bool ReplayLapTaker::Write(const std::string& path, int lap, std::string& error) const {
    const GhostRecording::Lap* chosen = Pick(lap, error);
    if (!chosen) return false;
    nlohmann::ordered_json j;
    j["track"] = track_;
    // Pick returns a pointer into laps_, so its distance from the start plus one is the lap
    // number: the third element gives 3.
    j["lap"] = lap > 0 ? lap : static_cast<int>(chosen - laps_.data()) + 1;
    nlohmann::ordered_json times = nlohmann::ordered_json::array();
    // Every lap's time is listed, even of laps too short of poses to be chosen.
    for (const GhostRecording::Lap& l : laps_) times.push_back(l.lapTime);
    j["lapTimes"] = times;
    j["ghost"] = GhostRecording::Encode(*chosen);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << j.dump() << "\n";
    // Closing flushes the buffer, so the check after it also catches a write that fails only then.
    out.close();
    if (!out) {
        error = "the ghost cannot be written to '" + path + "'";
        return false;
    }
    return true;
}

std::optional<ReplayLapTaker::Read> ReplayLapTaker::ReadFile(const std::string& path,
                                                             std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "no ghost came out of the replay";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next check.
    const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!j.is_object() || !j.contains("track") || !j["track"].is_string() || !j.contains("lap") ||
        !j["lap"].is_number_integer() || !j.contains("ghost") || !j["ghost"].is_string()) {
        error = "the ghost taken from the replay is not readable";
        return std::nullopt;
    }
    std::string why;
    // The shape of the JSON does not vouch for the ghost inside; Decode can still refuse it with
    // its own reason.
    std::optional<GhostRecording::Lap> ghost =
        GhostRecording::Decode(j["ghost"].get<std::string>(), why);
    if (!ghost) {
        error = "the ghost taken from the replay is refused: " + why;
        return std::nullopt;
    }
    return Read{j["track"].get<std::string>(), j["lap"].get<int>(), std::move(*ghost)};
}

}  // namespace paddock

// A lap of a saved replay raced as the ghost of a time trial: the lap comes out of the replay
// pose for pose as it was driven, the race says which lap it raced and at what time, and a
// replay of another track, game or content, or a damaged one, is refused with its reason.
#include <nlohmann/json.hpp>

#include "ReplayFixture.h"
#include "app/ReplayFile.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock::test {
namespace {

// Two laps give the tests a best lap and another one to choose between, and make lap 3 the first
// that the replay cannot offer.
constexpr const char* kTrial =
    "--scene speedway --race-type timetrial --laps 2 --autopilot --until-finish";

// Recording and racing use separate profiles, recorded.sqlite and racer.sqlite, so the lap can
// reach the second race only through the replay file.
class ReplayGhost : public PaddockRun {
  protected:
    // A 2-lap time trial recorded into trial.pdkreplay; its lap times as the report gave them.
    std::vector<std::string> RecordTrial() {
        const Ran r =
            Run("--headless --profile " + File("recorded.sqlite") + " " + kTrial + " --report " +
                File("recorded.json") + " --record-replay " + File("trial.pdkreplay"));
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed run is
        // noted here and the callers stop on the number of laps.
        EXPECT_EQ(r.exitCode, 0) << r.out;
        // With exceptions off, a missing or broken report parses to a discarded value, which is no
        // object and gives an empty list.
        const auto report = nlohmann::json::parse(Read(File("recorded.json")), nullptr, false);
        if (!report.is_object()) return {};
        return report["timeTrial"]["lapTimes"].get<std::vector<std::string>>();
    }
    // The replay is a full path, and each call writes the same raced.json, so a caller must read
    // it before racing again.
    Ran RaceAgainst(const std::string& replay, const std::string& extra = "") const {
        return Run("--headless --profile " + File("racer.sqlite") + " --ghost-replay " + replay +
                   " --laps 1 --autopilot --until-finish --report " + File("raced.json") + " " +
                   extra);
    }
};

TEST_F(ReplayGhost, ATimeTrialRacesTheChosenLapOfARecordedRaceAtItsRecordedTime) {
    const std::vector<std::string> laps = RecordTrial();
    ASSERT_EQ(laps.size(), 2u);
    // The times are compared as text, and equal times keep lap 1.
    const int best = laps[1] < laps[0] ? 2 : 1;

    struct Case {
        std::string option;
        int lap;
    };
    // Without an option the best lap is expected; then the other is asked for by number: with best
    // 2, 3 - 2 gives --ghost-lap 1, whose time is laps[0].
    for (const Case& c :
         {Case{"", best}, Case{"--ghost-lap " + std::to_string(3 - best), 3 - best}}) {
        const Ran r = RaceAgainst(File("trial.pdkreplay"), c.option);
        ASSERT_EQ(r.exitCode, 0) << c.option << ": " << r.out;
        const auto report = nlohmann::json::parse(Read(File("raced.json")));
        EXPECT_EQ(report["raceType"], "TimeTrial") << "the race is a time trial";
        EXPECT_EQ(report["scene"], "speedway") << "on the replay's own track";
        const auto& ghost = report["timeTrial"]["replayGhost"];
        EXPECT_EQ(ghost["replay"], "trial.pdkreplay") << c.option;
        EXPECT_EQ(ghost["lap"], c.lap) << c.option;
        EXPECT_EQ(ghost["lapTime"], laps[c.lap - 1]) << c.option;
        EXPECT_EQ(ghost["raced"], true) << c.option << ": " << r.out;
        // The second pass runs on the profile the first one used, and still only the replay's lap
        // may count as the ghost.
        EXPECT_EQ(report["timeTrial"]["savedGhostRaced"], false);
        EXPECT_NE(r.out.find("Ghost raced from the start: lap " + std::to_string(c.lap)),
                  std::string::npos)
            << r.out;
    }

    // The best lap taken out of the replay is the very ghost the recorded race saved of it.
    const Ran r = Run("--headless --replay " + File("trial.pdkreplay") + " --ghost-out " +
                      File("ghost.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto taken = nlohmann::json::parse(Read(File("ghost.json")));
    EXPECT_EQ(taken["track"], "speedway");
    EXPECT_EQ(taken["lap"], best);
    SqliteStore store(File("recorded.sqlite"));
    // PlayerPrefs is pointed at a local store, so it must be cleared before the store goes out of
    // scope; the check between does not return early, so the clearing is reached.
    PlayerPrefs::SetStore(&store);
    EXPECT_EQ(taken["ghost"], PlayerPrefs::GetString(ProfileKeys::GhostLap("speedway")));
    PlayerPrefs::SetStore(nullptr);
}

TEST_F(ReplayGhost, AReplayOfAnotherTrackGameOrContentOrADamagedOneIsRefused) {
    ASSERT_EQ(RecordTrial().size(), 2u);
    const std::string good = Read(File("trial.pdkreplay"));
    std::string error;
    auto other = ReplayFile::Load(File("trial.pdkreplay"), error);
    ASSERT_TRUE(other) << error;
    other->gameVersion = "0.0.9";
    ASSERT_TRUE(other->Save(File("old.pdkreplay"), error));
    // The true version is put back from the untouched file, so that content.pdkreplay differs in
    // its content hash alone and cannot be refused for its version.
    other->gameVersion = ReplayFile::Load(File("trial.pdkreplay"), error)->gameVersion;
    other->contentHash = std::string(64, '0');
    ASSERT_TRUE(other->Save(File("content.pdkreplay"), error));
    std::string flipped = good;
    // Flipping one bit of the middle byte always changes it and keeps the file's length, so this
    // is damage within the file, not a cut.
    flipped[good.size() / 2] ^= 0x10;
    Write(File("flipped.pdkreplay"), flipped);

    // The reason is looked for as a part of the output; exit code 2 is expected for the race type
    // that conflicts with a ghost, 1 for the other refusals.
    struct Case {
        std::string file, extra, reason;
        int exitCode;
    };
    const Case cases[] = {
        {"trial.pdkreplay", "--scene crownpoint",
         "was recorded on speedway; its lap cannot be raced on crownpoint", 1},
        {"trial.pdkreplay", "--race-type circuit", "races a time trial, not a circuit race", 2},
        {"trial.pdkreplay", "--ghost-lap 3", "has 2 complete laps, not a lap 3", 1},
        {"old.pdkreplay", "", "was recorded by paddock 0.0.9", 1},
        {"content.pdkreplay", "", "recorded on other content", 1},
        {"flipped.pdkreplay", "", "damaged", 1},
        {"missing.pdkreplay", "", "cannot be read", 1},
    };
    for (const Case& c : cases) {
        const Ran r = RaceAgainst(File(c.file), c.extra);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.file << " " << c.extra << ": " << r.out;
        EXPECT_NE(r.out.find(c.reason), std::string::npos)
            << c.file << " " << c.extra << ": " << r.out;
        // Read gives an empty string for a file that is not there, and the recording wrote
        // recorded.json instead; a race run by one case would leave its report and fail the later
        // cases too.
        EXPECT_EQ(Read(File("raced.json")), "") << "no race was run";
    }
}

}  // namespace
}  // namespace paddock::test

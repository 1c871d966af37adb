// Replays of real races: a 3-lap race played back gives its report byte for byte, headless and
// in the window; one input changed makes the playback part from its recording, and says so;
// a replay from another game, of other content or damaged is refused with its reason. The
// on-screen driving buttons are hands too: a race driven by them replays, one press changed
// parts, and a replay from before they were recorded still reads.
#include <algorithm>
#include <cstdlib>

#include "ReplayFixture.h"
#include "app/ReplayFile.h"

namespace paddock::test {
namespace {

constexpr const char* kGrandPrix =
    "--scene speedway --race-type circuit --laps 3 --opponents 17 --autopilot --seed 1 "
    "--until-finish";

// The player's own hands: full throttle from the start, a steer to the right and back, the
// nitro; a short race cut after its frames.
constexpr const char* kDriven = R"([
  {"frame": 1, "axis": "Vertical", "value": 1},
  {"frame": 400, "key": "RightArrow", "down": true},
  {"frame": 430, "key": "RightArrow", "down": false},
  {"frame": 500, "key": "LeftShift", "down": true}
])";

class Replay : public PaddockRun {
  protected:
    // Records `race` headless into replay.pdkreplay; its report is recorded.json.
    void Record(const std::string& race) {
        const Ran r =
            Run("--headless --profile " + File("profile.sqlite") + " " + race + " --report " +
                File("recorded.json") + " --record-replay " + File("replay.pdkreplay"));
        ASSERT_EQ(r.exitCode, 0) << r.out;
        ASSERT_FALSE(Read(File("recorded.json")).empty()) << r.out;
    }
    Ran Replayed(const std::string& replay, const std::string& report, bool window = false,
                 const std::string& extra = "") const {
        return Run(std::string(window ? "--window 320x200 --replay-speed 64" : "--headless") +
                   " --replay " + replay + " --report " + report + " " + extra);
    }
    // `f` with `change` applied to frames [from, to), its runs joined again.
    static ReplayFile Changed(ReplayFile f, uint64_t from, uint64_t to,
                              void (*change)(ReplayFile::Frame&)) {
        std::vector<ReplayFile::Run> old;
        old.swap(f.runs);
        uint64_t frame = 0;
        for (const ReplayFile::Run& run : old) {
            for (uint32_t i = 0; i < run.count; ++i, ++frame) {
                ReplayFile::Frame fr = run.frame;
                if (frame >= from && frame < to) change(fr);
                f.Append(fr);
            }
        }
        return f;
    }
    ReplayFile Load(const std::string& file) const {
        std::string error;
        auto f = ReplayFile::Load(file, error);
        EXPECT_TRUE(f) << error;
        return f ? *f : ReplayFile{};
    }
};

TEST_F(Replay, AThreeLapRaceReplaysToTheSameReportHeadlessAndInTheWindow) {
    Record(kGrandPrix);
    const std::string recorded = Read(File("recorded.json"));
    // The race afterwards changed the profile (money, points); the replay starts from the
    // profile as it was, and leaves the player's file alone.
    const std::string profileAfter = Read(File("profile.sqlite"));

    Ran r = Replayed(File("replay.pdkreplay"), File("headless.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Read(File("headless.json")), recorded);
    EXPECT_EQ(Read(File("profile.sqlite")), profileAfter);

    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display for the window";
    r = Replayed(File("replay.pdkreplay"), File("window.json"), true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Read(File("window.json")), recorded);
}

TEST_F(Replay, ARaceDrivenByThePlayerReplaysAndOneChangedInputPartsFromIt) {
    Write(File("drive.json"), kDriven);
    Record(
        "--scene speedway --race-type circuit --laps 1 --opponents 3 --seed 4 --frames 900 "
        "--input " +
        File("drive.json"));
    Ran r = Replayed(File("replay.pdkreplay"), File("same.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Read(File("same.json")), Read(File("recorded.json")));

    // One frame's steering, in the middle of the drive, turned to full left.
    ReplayFile f = Load(File("replay.pdkreplay"));
    size_t steer = 0;
    while (steer < f.axisNames.size() && f.axisNames[steer] != "Horizontal") ++steer;
    ASSERT_LT(steer, f.axisNames.size());
    std::vector<ReplayFile::Run> runs;
    uint64_t frame = 0;
    bool changed = false;
    for (const ReplayFile::Run& run : f.runs) {
        if (!changed && frame + run.count > 600) {
            const uint32_t before = static_cast<uint32_t>(600 - frame);
            if (before > 0) runs.push_back({before, run.frame});
            ReplayFile::Run one{1, run.frame};
            one.frame.axes[steer].value = -1;
            one.frame.axes[steer].raw = -1;
            runs.push_back(one);
            if (run.count - before - 1 > 0) runs.push_back({run.count - before - 1, run.frame});
            changed = true;
        } else {
            runs.push_back(run);
        }
        frame += run.count;
    }
    ASSERT_TRUE(changed);
    f.runs = runs;
    std::string error;
    ASSERT_TRUE(f.Save(File("changed.pdkreplay"), error)) << error;
    r = Replayed(File("changed.pdkreplay"), File("changed.json"));
    EXPECT_EQ(r.exitCode, 7) << r.out;
    EXPECT_NE(r.out.find("the replay did not play as it was recorded"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the racers stood otherwise than recorded by frame"), std::string::npos)
        << r.out;
}

TEST_F(Replay, ARaceDrivenByTheOnScreenButtonsReplaysAndOneChangedPressPartsFromIt) {
    // On a phone: the touch throttle held from the start, a burst of nitro, a pause from the
    // screen's button and back from its panel, a respawn, the camera changed, then the brake.
    Write(File("touch.json"), R"({"devices": ["touchScreen"], "events": [
  {"frame": 1, "pointerDown": "Accelerate_UI"},
  {"frame": 300, "pointerDown": "Nitro_UI"},
  {"frame": 360, "pointerUp": "Nitro_UI"},
  {"frame": 450, "press": "Pause_UI"},
  {"frame": 500, "press": "Resume"},
  {"frame": 520, "press": "Respawn_UI"},
  {"frame": 560, "press": "Camera_UI"},
  {"frame": 600, "pointerUp": "Accelerate_UI"},
  {"frame": 600, "pointerDown": "Brake_UI"}
]})");
    Record(
        "--scene speedway --race-type circuit --laps 1 --opponents 3 --seed 4 --frames 900 "
        "--input " +
        File("touch.json"));
    Ran r = Replayed(File("replay.pdkreplay"), File("same.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Read(File("same.json")), Read(File("recorded.json")));

    const ReplayFile f = Load(File("replay.pdkreplay"));
    const auto at = std::find(f.touchNames.begin(), f.touchNames.end(), "Accelerate_UI");
    ASSERT_NE(at, f.touchNames.end());
    static uint32_t throttle;
    throttle = 1u << (at - f.touchNames.begin());
    uint64_t held = 0;
    for (const ReplayFile::Run& run : f.runs)
        if (run.frame.touch & throttle) held += run.count;
    EXPECT_GT(held, 500u);  // the recording saw the finger on the throttle
    std::vector<std::pair<uint64_t, std::string>> clicks;
    uint64_t frame = 0;
    for (const ReplayFile::Run& run : f.runs) {
        for (uint8_t c : run.frame.clicks) clicks.push_back({frame, f.clickNames.at(c)});
        frame += run.count;
    }
    // A script's frame n is the replay's frame n - 1 (counted from 0).
    const std::vector<std::pair<uint64_t, std::string>> expected = {
        {449, "Pause_UI"}, {499, "Resume"}, {519, "Respawn_UI"}, {559, "Camera_UI"}};
    EXPECT_EQ(clicks, expected);

    // The throttle let go for one frame mid-drive.
    std::string error;
    ASSERT_TRUE(Changed(f, 200, 201, [](ReplayFile::Frame& fr) { fr.touch &= ~throttle; })
                    .Save(File("changed.pdkreplay"), error))
        << error;
    r = Replayed(File("changed.pdkreplay"), File("changed.json"));
    EXPECT_EQ(r.exitCode, 7) << r.out;
    EXPECT_NE(r.out.find("the racers stood otherwise than recorded by frame"), std::string::npos)
        << r.out;

    // The respawn click left out.
    ASSERT_TRUE(Changed(f, 519, 520, [](ReplayFile::Frame& fr) { fr.clicks.clear(); })
                    .Save(File("unclicked.pdkreplay"), error))
        << error;
    r = Replayed(File("unclicked.pdkreplay"), File("unclicked.json"));
    EXPECT_EQ(r.exitCode, 7) << r.out;
}

TEST_F(Replay, AReplayFromBeforeTheButtonsWereRecordedStillReads) {
    // Recorded in format 1, before the on-screen buttons were kept.
    std::string error;
    const auto old =
        ReplayFile::Load(PADDOCK_SOURCE_DIR "/tests/fuzz/seeds/app-speedway.pdkreplay", error);
    ASSERT_TRUE(old) << error;
    EXPECT_TRUE(old->touchNames.empty());
    EXPECT_GT(old->FrameCount(), 0u);
    std::string again;
    const auto copy = ReplayFile::Parse(old->Serialize(), again);
    ASSERT_TRUE(copy) << again;
    EXPECT_EQ(copy->FrameCount(), old->FrameCount());
    EXPECT_EQ(copy->Serialize(), old->Serialize());
}

TEST_F(Replay, ReplaysOfAnotherGameOtherContentOrDamagedAreRefusedWithTheirReason) {
    Record("--scene speedway --race-type circuit --laps 1 --opponents 1 --frames 120");
    const std::string good = Read(File("replay.pdkreplay"));
    ReplayFile other = Load(File("replay.pdkreplay"));
    other.gameVersion = "0.0.9";
    std::string error;
    ASSERT_TRUE(other.Save(File("old.pdkreplay"), error));
    other = Load(File("replay.pdkreplay"));
    other.contentHash = std::string(64, '0');
    ASSERT_TRUE(other.Save(File("content.pdkreplay"), error));
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    Write(File("flipped.pdkreplay"), flipped);
    Write(File("cut.pdkreplay"), good.substr(0, good.size() - 40));
    Write(File("foreign.pdkreplay"), R"({"events": []})");

    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"old.pdkreplay", "was recorded by paddock 0.0.9"},
        {"content.pdkreplay", "recorded on other content"},
        {"flipped.pdkreplay", "damaged"},
        {"cut.pdkreplay", "cut short"},
        {"foreign.pdkreplay", "not a paddock replay"},
        {"missing.pdkreplay", "cannot be read"},
    };
    for (const Case& c : cases) {
        const Ran r = Replayed(File(c.file), File("refused.json"));
        EXPECT_EQ(r.exitCode, 1) << c.file << ": " << r.out;
        EXPECT_NE(r.out.find(c.reason), std::string::npos) << c.file << ": " << r.out;
        EXPECT_EQ(Read(File("refused.json")), "") << c.file;
    }
    // The race a replay brings is its own.
    const Ran r = Run("--headless --replay " + File("replay.pdkreplay") + " --laps 2");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("cannot go with --laps"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace paddock::test

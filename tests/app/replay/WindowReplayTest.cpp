// A race started from the menu in the game's window, saved with the results panel's SAVE
// REPLAY and played back headless: the playback's report has the results the window showed,
// and one input of the recording changed makes it part from the race.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "PrivateDisplay.h"
#include "ReplayFixture.h"
#include "app/ReplayFile.h"
#include "engine/sqlite/SqliteStore.h"
#include "race/RaceTypeTable.h"

namespace paddock::test {
namespace {

namespace fs = std::filesystem;

// The menu's QUICK RACE once it is up; SAVE REPLAY when the race (a lap of about a minute)
// is over. Game time starts again with the race.
constexpr const char* kMenuRace = R"([
  {"frame": 60, "press": "QuickRace"},
  {"time": 70, "press": "SaveReplay"}
])";

class WindowReplay : public PaddockRun {
  protected:
    // A driver who has made their profile, with a one-lap race against one car stored as the
    // menu stores the race options.
    void MakeProfile() const {
        SqliteStore s(File("profile.sqlite"));
        s.SetInt("PROFILECREATED", 1);
        s.SetInt("RaceType", RaceTypeTable::Stored(RaceTypeTable::FromCliName("circuit")->type));
        s.SetInt("Laps", 1);
        s.SetInt("Opponents", 1);
        s.Save();
    }

    // The game in its window until a replay has been saved (or two minutes and a half), then
    // asked to quit, which writes its dump; the replay file, or empty. On an X server of its
    // own: a window of a test beside it would take the focus, and a race pauses without it.
    std::string RaceInTheWindow() const {
        PrivateDisplay display;
        EXPECT_NE(display.name(), "") << "Xvfb did not start";
        Write(File("menu-race.json"), kMenuRace);
        const fs::path replays = dir_ / "data" / "paddock" / "replays";
        const std::string cmd =
            "cd '" + dir_.string() + "' && XDG_DATA_HOME='" + (dir_ / "data").string() +
            "' ALSOFT_DRIVERS=null DISPLAY=" + display.name() + " env -u SDL_VIDEODRIVER '" +
            PADDOCK_EXE +
            "' --window 640x360 --profile profile.sqlite --input menu-race.json --autopilot "
            "--dump > dump.txt 2> log.txt & pid=$!; "
            "for i in $(seq 1500); do ls '" +
            replays.string() +
            "'/*.replay > /dev/null 2>&1 && break; sleep 0.1; done; sleep 0.5; "
            "kill -TERM $pid; wait $pid";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << Read(File("log.txt"));
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(replays, ec)) {
            return e.path().string();
        }
        return {};
    }

    // The text of the dumped object at `path`.
    static std::string DumpedText(const std::string& dump, const std::string& path) {
        const std::regex line("(^|\n)" + path + " [^\n]*text=\"([^\"]*)\"");
        std::smatch m;
        return std::regex_search(dump, m, line) ? m[2].str() : std::string("<missing>");
    }
};

TEST_F(WindowReplay, AMenuRaceSavedFromTheResultsPlaysBackToTheResultsTheWindowShowed) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display; scripts/test runs Xvfb";
    MakeProfile();
    const std::string replay = RaceInTheWindow();
    ASSERT_FALSE(replay.empty()) << Read(File("log.txt"));
    const std::string name = fs::path(replay).filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(speedway-\d{4}-\d\d-\d\d-\d{6}\.replay)")))
        << name;
    const std::string dump = Read(File("dump.txt"));
    EXPECT_EQ(DumpedText(dump, "/RaceUI/Canvas/ResultsPanel/ReplaySavedLine"),
              "Replay saved: " + replay);

    std::string error;
    const std::optional<ReplayFile> file = ReplayFile::Load(replay, error);
    ASSERT_TRUE(file) << error;
    EXPECT_TRUE(file->settings.endsWhereSaved);
    EXPECT_TRUE(file->settings.autopilot);

    // The playback runs the saved frames and reads the results panel where the player saved.
    Ran r = Run("--headless --replay " + replay + " --report " + File("replayed.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto report = nlohmann::json::parse(Read(File("replayed.json")));
    EXPECT_EQ(report["seed"], file->settings.seed);
    ASSERT_EQ(report["results"].size(), 2u) << report.dump(1);
    for (int i = 0; i < 2; ++i) {
        const std::string row = "/RaceUI/Canvas/ResultsPanel/Table/Row 0" + std::to_string(i + 1);
        const auto& got = report["results"][i];
        EXPECT_EQ(got["pos"], DumpedText(dump, row + "/Pos")) << i;
        EXPECT_EQ(got["name"], DumpedText(dump, row + "/Name")) << i;
        EXPECT_EQ(got["time"], DumpedText(dump, row + "/Time")) << i;
        EXPECT_NE(got["time"], "") << i;
    }
    // Played twice, the same report.
    r = Run("--headless --replay " + replay + " --report " + File("again.json"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Read(File("again.json")), Read(File("replayed.json")));

    // One frame in the middle of the lap with the pause key pressed: the race stands still
    // from there.
    ReplayFile changed = *file;
    size_t pause = 0;
    while (pause < changed.axisNames.size() && changed.axisNames[pause] != "Pause") ++pause;
    ASSERT_LT(pause, changed.axisNames.size());
    std::vector<ReplayFile::Run> runs;
    uint64_t frame = 0;
    const uint64_t at = changed.FrameCount() / 2;
    for (const ReplayFile::Run& run : changed.runs) {
        if (frame <= at && at < frame + run.count) {
            const uint32_t before = static_cast<uint32_t>(at - frame);
            if (before > 0) runs.push_back({before, run.frame});
            ReplayFile::Run one{1, run.frame};
            one.frame.axes[pause].held = one.frame.axes[pause].down = true;
            runs.push_back(one);
            if (run.count - before - 1 > 0) runs.push_back({run.count - before - 1, run.frame});
        } else {
            runs.push_back(run);
        }
        frame += run.count;
    }
    changed.runs = runs;
    ASSERT_TRUE(changed.Save(File("changed.replay"), error)) << error;
    r = Run("--headless --replay " + File("changed.replay") + " --report " + File("changed.json"));
    EXPECT_EQ(r.exitCode, 7) << r.out;
    EXPECT_NE(r.out.find("the racers stood otherwise than recorded"), std::string::npos) << r.out;
}

TEST_F(WindowReplay, AReplayThatCannotBeWrittenIsRefusedOnThePanelWithTheReason) {
    MakeProfile();
    // A file where the replays' folder would be.
    fs::create_directories(dir_ / "data" / "paddock");
    Write((dir_ / "data" / "paddock" / "replays").string(), "not a folder");
    Write(File("save.json"), R"([{"time": 70, "press": "SaveReplay"}])");
    // The track loaded straight away is recorded as one started from the menu.
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string kept = before ? before : "";
    setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    const Ran r =
        Run("--headless --profile " + File("profile.sqlite") +
            " --scene speedway --autopilot --input " + File("save.json") + " --frames 4300 --dump");
    if (before) {
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string shown = DumpedText(r.out, "/RaceUI/Canvas/ResultsPanel/ReplaySavedLine");
    EXPECT_EQ(shown.rfind("Replay not saved: the folder " +
                              (dir_ / "data" / "paddock" / "replays").string() + " cannot be made",
                          0),
              0u)
        << shown;
    EXPECT_EQ(Read((dir_ / "data" / "paddock" / "replays").string()), "not a folder");
}

}  // namespace
}  // namespace paddock::test

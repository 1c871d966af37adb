// The executable's options that write a picture or the scene, and what happens without a
// display: a race run takes its screenshot and dump after its last frame; where there is no GL
// for a screenshot the run is refused, and a window with no display to show it on is refused
// at once (it would run unseen for ever), while headless runs go on as before.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace paddock::test {
namespace {

// Appended rather than joined with +, which keeps GCC 12's false -Wrestrict away.
std::string Quoted(const std::string& s) {
    std::string q = "\"";
    q += s;
    q += '"';
    return q;
}

/// `args` with SHOT and REPORT standing for the files of the test's folder.
std::string Filled(std::string args, const std::filesystem::path& dir) {
    for (const auto& [mark, file] :
         {std::pair<std::string, std::string>{"SHOT", "shot.png"},
          std::pair<std::string, std::string>{"REPORT", "report.json"}}) {
        if (size_t at = args.find(mark); at != std::string::npos)
            args.replace(at, mark.size(), Quoted((dir / file).string()));
    }
    return args;
}

struct Exit {
    int code = -1;
    std::string out;  ///< standard output and error together
};

class RunnerOutputs : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("paddock-outputs-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    /// The executable with `args` on a profile of the test's own, `env` before it; a run that
    /// does not end within a minute is stopped (exit 124).
    Exit Run(const std::string& env, const std::string& args) {
        std::string cmd = env;
        cmd += " ALSOFT_DRIVERS=null timeout 60 ";
        cmd += Quoted(PADDOCK_EXE);
        cmd += " --profile ";
        cmd += Quoted((dir_ / "profile.db").string());
        cmd += " ";
        cmd += args;
        cmd += " 2>&1";
        Exit e;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return e;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) e.out.append(buf, n);
        const int status = ::pclose(p);
        e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return e;
    }
    std::string Shot() const { return (dir_ / "shot.png").string(); }
    /// The PNG's width and height from its header; 0 x 0 without a PNG.
    std::pair<int, int> PngSize() const {
        std::ifstream f(Shot(), std::ios::binary);
        unsigned char h[24] = {};
        if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
        if (h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
        auto be = [&](int at) {
            return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
        };
        return {be(16), be(20)};
    }

    std::filesystem::path dir_;
};

// No display at all: not the caller's, not Wayland's, and no driver asked for by name.
const char* const kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
const char* const kNoDisplayOffScreen =
    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
    "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"";

struct Combination {
    const char* name;
    const char* env;
    std::string args;  // "SHOT" stands for the screenshot's file
    int exitCode;
    bool picture, dump;
    const char* says;  // in the output; empty: anything
};

TEST_F(RunnerOutputs, ScreenshotAndDumpWithTheRaceOptions) {
    const std::string race =
        "--headless --scene speedway --race-type circuit --laps 1 "
        "--opponents 1 --frames 30";
    const Combination cases[] = {
        {"both after a race", "", race + " --screenshot SHOT --dump", 0, true, true,
         "Circuit race on speedway"},
        {"dump after a race", "", race + " --dump", 0, false, true, ""},
        {"screenshot after a race with a report", "", race + " --report REPORT --screenshot SHOT",
         0, true, false, ""},
        // Off screen, SDL draws through the system's EGL and unloads it before the leak
        // checker reports: what it keeps has no name to suppress, so leaks are not counted here.
        {"screenshot after a race drawn off screen", kNoDisplayOffScreen,
         race + " --screenshot SHOT", 0, true, false, ""},
        // SDL's dummy driver has no GL: nothing can be drawn, so the race is not run at all.
        {"screenshot without GL", "SDL_VIDEODRIVER=dummy", race + " --screenshot SHOT", 1, false,
         false, "Cannot take a screenshot"},
    };
    for (const Combination& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Shot());
        const Exit e = Run(c.env, Filled(c.args, dir_));
        EXPECT_EQ(e.code, c.exitCode) << e.out;
        EXPECT_EQ(PngSize(), c.picture ? std::make_pair(1280, 720) : std::make_pair(0, 0));
        EXPECT_EQ(e.out.find("scene speedway (") != std::string::npos, c.dump) << e.out;
        EXPECT_NE(e.out.find(c.says), std::string::npos) << e.out;
    }
}

TEST_F(RunnerOutputs, WithoutADisplayAWindowIsRefusedAndHeadlessRunsGoOn) {
    const Combination cases[] = {
        {"no options", kNoDisplay, "", 6, false, false, "no display to show the game on"},
        {"a race in a window", kNoDisplay, "--scene speedway --race-type circuit --frames 5", 6,
         false, false, "--headless --race-type circuit --autopilot --until-finish"},
        {"a screenshot of a window", kNoDisplay, "--scene speedway --frames 5 --screenshot SHOT", 6,
         false, false, "offscreen"},
        {"headless", kNoDisplay, "--headless --scene speedway --frames 5", 0, false, false, ""},
        // A driver asked for by name is the caller's choice.
        {"off screen by name", "SDL_VIDEODRIVER=offscreen", "--scene speedway --frames 3", 0, false,
         false, ""},
    };
    for (const Combination& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Shot());
        const Exit e = Run(c.env, Filled(c.args, dir_));
        EXPECT_EQ(e.code, c.exitCode) << e.out;
        EXPECT_EQ(PngSize(), std::make_pair(0, 0));
        EXPECT_NE(e.out.find(c.says), std::string::npos) << e.out;
    }
}

}  // namespace
}  // namespace paddock::test

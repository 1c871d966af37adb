// The profile as the paddock executable uses it: one copy of the game per profile, a run whose
// changes could not be saved fails, and the screen says so while saving is off.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stb_image.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Debug.h"

namespace paddock {
namespace {

using test::TempDir;

// A small scene whose one component stores a preference when it wakes ("MobileControlType").
const std::string kContent = std::string(PADDOCK_TEST_DATA_DIR) + "/content";

// Runs in a forked child and does not return: either the game replaces the process or it exits
// with 127.
[[noreturn]] void ExecPaddock(const std::vector<std::string>& args) {
    // The kernel kills the child when its parent dies, so a crashed test leaves no game running.
    // The setting stays in force across execv.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::vector<char*> argv;
    std::string exe = PADDOCK_EXE;
    argv.push_back(exe.data());
    // execv wants pointers to writable characters, so the arguments are copied. The copies must
    // not change once argv points into them.
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // process.
    _exit(127);
}

// An exit code of -1 stands for a run that had no pipe or was ended by a signal.
struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

Outcome RunPaddock(const std::vector<std::string>& args) {
    Outcome run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[1]);
        ExecPaddock(args);
    }
    // The parent must close its own writing end, or read would never report the end of the output.
    close(fds[1]);
    // The output is read to its end before waitpid: a child that filled the pipe would block, and
    // waiting for it first would never finish.
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) run.output.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A copy of the game left running in the background, its output in a file.
pid_t StartPaddock(const std::vector<std::string>& args, const std::string& output) {
    const pid_t child = fork();
    if (child == 0) {
        // The second open appends, so it does not empty the file that the first has just made.
        if (!freopen(output.c_str(), "w", stdout) || !freopen(output.c_str(), "a", stderr)) {
            _exit(126);
        }
        ExecPaddock(args);
    }
    // The caller has to end this process and wait for it.
    return child;
}

// Another program that holds the profile's write lock (a backup tool, the sqlite3 shell).
class WriteLock {
  public:
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would take none until the
    // first write.
    explicit WriteLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

  private:
    sqlite3* db_ = nullptr;
};

class ProfileProcessTest : public ::testing::Test {
  protected:
    void SetUp() override { Debug::SetPrintEnabled(false); }
    void TearDown() override { Debug::SetPrintEnabled(true); }

    // The arguments of a headless run of the small test scene that ends by itself after the given
    // number of frames.
    std::vector<std::string> Scene(const std::string& profile, int frames) const {
        return {"--headless",           "--content", kContent, "--scene", "Pitlane", "--frames",
                std::to_string(frames), "--profile", profile};
    }

    TempDir dir_;
    // Uses dir_, so it must stay declared after it.
    const std::string profile_ = dir_.File("profile.sqlite");
};

TEST_F(ProfileProcessTest, ASecondCopyOnTheSameProfileRefusesToStartWindowedOrHeadless) {
    {
        // The block closes this store before the game opens the same profile.
        SqliteStore store(profile_);
        store.SetInt("Currency", 250000);
    }
    // So many frames that the copy is still running when the test kills it.
    const pid_t first = StartPaddock(Scene(profile_, 100000000), dir_.File("first.txt"));
    ASSERT_GT(first, 0);
    // The first copy holds the lock once its process id is in the lock file.
    const std::string mark = std::to_string(first) + "\n";
    // Waits at most 3000 times 20 ms, a minute, for the game to start.
    for (int i = 0; i < 3000 && TempDir::ReadBytes(profile_ + ".lock") != mark; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(TempDir::ReadBytes(profile_ + ".lock"), mark)
        << TempDir::ReadBytes(dir_.File("first.txt"));

    const std::string refusal =
        "another copy of the game (process " + std::to_string(first) + ") is using the profile";
    // One frame is enough: a copy that wrongly started would end soon and show a different exit
    // code.
    const Outcome headless = RunPaddock(Scene(profile_, 1));
    EXPECT_EQ(headless.exitCode, 4) << headless.output;
    EXPECT_NE(headless.output.find(refusal), std::string::npos) << headless.output;
    const Outcome windowed = RunPaddock({"--frames", "1", "--profile", profile_});
    EXPECT_EQ(windowed.exitCode, 4) << windowed.output;
    EXPECT_NE(windowed.output.find(refusal), std::string::npos) << windowed.output;

    // However the first copy ends, the profile is free again and still the player's.
    kill(first, SIGKILL);
    // SIGKILL gives the first copy no chance to tidy up, so the next run must get the profile
    // without its help. Waiting here makes sure the process has ended before that run starts.
    int status = 0;
    waitpid(first, &status, 0);
    const Outcome after = RunPaddock(Scene(profile_, 1));
    EXPECT_EQ(after.exitCode, 0) << after.output;
    SqliteStore store(profile_);
    // The money was stored before the first copy ran, and the control type comes from the scene's
    // component.
    EXPECT_EQ(store.GetInt("Currency"), 250000);
    EXPECT_EQ(store.GetString("MobileControlType"), "Touch");
}

TEST_F(ProfileProcessTest, AHeadlessRunWhoseChangesCannotBeSavedExitsNonZeroAndSaysWhy) {
    const std::string blocker = dir_.File("blocker");
    // A plain file in the place of a folder makes creating the folder fail whatever rights the
    // user running the test has.
    TempDir::WriteBytes(blocker, "a file where the profile's folder would be");
    const std::string nowhere = blocker + "/paddock/profile.sqlite";
    // A profile of today, which opening does not write to.
    const std::string locked = dir_.File("locked.sqlite");
    { SqliteStore store(locked); }

    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Set when a WriteLock must be held on the profile during the run.
        bool lockedByAnotherProgram;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"a writable profile", Scene(profile_, 3), false, 0, nullptr},
        {"no folder for the profile", Scene(nowhere, 3), false, 5,
         "Saving is off: the profile's folder cannot be made"},
        {"a race on a profile with no folder",
         {"--headless", "--scene", "speedway", "--race-type", "circuit", "--laps", "1",
          "--opponents", "1", "--frames", "30", "--profile", nowhere},
         false,
         5,
         "Saving is off: the profile's folder cannot be made"},
        {"another program holds the write lock until after quitting", Scene(locked, 3), true, 5,
         "Saving failed: another program is using the profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome run;
        if (c.lockedByAnotherProgram) {
            // Lives until the end of this block, so the lock outlasts the game's last attempt to
            // save.
            WriteLock lock(locked);
            run = RunPaddock(c.args);
        } else {
            run = RunPaddock(c.args);
        }
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        // A null message marks the run that is expected to succeed.
        if (c.message) {
            EXPECT_NE(run.output.find("the changes of this run were not saved"), std::string::npos)
                << run.output;
            EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        }
    }
    EXPECT_EQ(TempDir::ReadBytes(blocker), "a file where the profile's folder would be");
    SqliteStore store(locked);
    EXPECT_FALSE(store.HasKey("MobileControlType")) << "nothing was written past the lock";
}

// Pixels of the top line in the notice's orange, on a screenshot of the run.
int NoticePixels(const std::string& png) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    // An unreadable screenshot gives -1, which fails both checks of the caller, the one for more
    // than 300 and the one for exactly 0.
    if (!px) return -1;
    int hits = 0;
    for (int y = 0; y < 30 && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Three bytes a pixel, as asked of stbi_load: at a width of 800, x = 5 in row 2 starts
            // at byte (1600 + 5) * 3 = 4815.
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
            // Accepts red from 216, green from 114 to 192 and blue below 70, which leaves room for
            // blended edges of the letters.
            hits += std::abs(p[0] - 255) < 40 && std::abs(p[1] - 153) < 40 && p[2] < 70;
        }
    }
    stbi_image_free(px);
    return hits;
}

TEST_F(ProfileProcessTest, TheScreenSaysSavingIsOffWhileTheProfileCannotBeWritten) {
    // Without a display named in the environment, SDL draws offscreen. The game inherits the
    // variable through fork and execv.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    const std::string blocker = dir_.File("blocker");
    TempDir::WriteBytes(blocker, "a file where the profile's folder would be");
    const std::string failing = dir_.File("failing.png");
    const std::string saving = dir_.File("saving.png");

    // Both shots use the same scene and frame count, so the profile is what sets them apart.
    auto shot = [&](const std::string& profile, const std::string& png) {
        std::vector<std::string> args = Scene(profile, 3);
        args.insert(args.end(), {"--screenshot", png});
        return RunPaddock(args);
    };
    // The path leads through a plain file, so no profile can be made there.
    const Outcome off = shot(blocker + "/profile.sqlite", failing);
    EXPECT_NE(off.output.find("Saving is off"), std::string::npos) << off.output;
    const Outcome on = shot(profile_, saving);
    EXPECT_EQ(on.exitCode, 0) << on.output;

    // Checking both shots shows that the orange comes from the notice and not from the scene.
    EXPECT_GT(NoticePixels(failing), 300) << "the notice is drawn over the scene";
    EXPECT_EQ(NoticePixels(saving), 0) << "and only while saving is off";
}

}  // namespace
}  // namespace paddock

// A game killed mid-frame (crash, task killer, power button) keeps the last complete frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "TempDir.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Debug.h"

namespace paddock {
namespace {

// Every frame writes the frame number into several keys of each type and adds or removes a
// key, then flushes and reports the frame number on `report`.
[[noreturn]] void RunFrames(const std::string& path, int report) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    Debug::SetPrintEnabled(false);
    SqliteStore store(path);
    const int32_t first = store.GetInt("frame").value_or(0) + 1;
    for (int32_t n = first; n < first + 10000000; ++n) {
        store.SetInt("frame", n);
        store.SetInt("Currency", -n);
        store.SetFloat("BestTimeFloat", static_cast<float>(n) * 0.25f);
        store.SetString("BestTime", "frame " + std::to_string(n));
        if (n % 2) {
            store.SetInt("odd", 1);
        } else {
            store.DeleteKey("odd");
        }
        store.Flush();
        if (write(report, &n, sizeof n) != sizeof n) _exit(2);
    }
    _exit(0);
}

TEST(SqliteStoreCrashTest, KilledMidRunKeepsTheLastCompleteFrame) {
    test::TempDir dir;
    const std::string path = dir.File("profile.sqlite");
    // How many frames each run reports before it is killed; the kill lands wherever the
    // child is by then.
    const int framesBeforeKill[] = {1, 40, 300, 7, 1000, 150, 2, 600};
    int32_t expectedAtLeast = 0;

    for (int frames : framesBeforeKill) {
        SCOPED_TRACE("kill after " + std::to_string(frames) + " frames");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunFrames(path, fds[1]);
        }
        close(fds[1]);

        int32_t lastReported = expectedAtLeast;
        for (int i = 0; i < frames; ++i) {
            ASSERT_EQ(read(fds[0], &lastReported, sizeof lastReported),
                      static_cast<ssize_t>(sizeof lastReported));
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Frames reported after our last read were committed too.
        int32_t n = 0;
        while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) lastReported = n;
        close(fds[0]);

        LogCapture log;
        SqliteStore store(path);
        EXPECT_TRUE(log.entries().empty());
        const int32_t frame = store.GetInt("frame").value_or(-1);
        // Reported frames were committed; only the frame in flight may be there or not.
        EXPECT_GE(frame, lastReported);
        EXPECT_LE(frame, lastReported + 1);
        EXPECT_EQ(store.GetInt("Currency"), -frame);
        EXPECT_EQ(store.GetFloat("BestTimeFloat"), static_cast<float>(frame) * 0.25f);
        EXPECT_EQ(store.GetString("BestTime"), "frame " + std::to_string(frame));
        EXPECT_EQ(store.HasKey("odd"), frame % 2 == 1);
        expectedAtLeast = frame;
    }
}

}  // namespace
}  // namespace paddock

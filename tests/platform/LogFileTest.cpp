/*
 * Checks a log file from both ends: written through Debug with a lowest level, and written
 * directly to see it rotate by size. The fixture gives each of its tests a scratch folder and, at
 * the end, detaches whatever file Debug still holds, since that setting is shared by the tests. A
 * test opens its LogFile, hands Debug the address, logs, and reads the text back from disk. The
 * default-path test needs no folder and works on environment variables alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Debug.h"
#include "platform/LogFile.h"

namespace paddock {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time apart, and the test name keeps
        // the tests of one run apart.
        dir_ = fs::temp_directory_path() /
               ("paddock-logfile-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers but does not create the folder: a test either makes it or leaves that
        // to LogFile::Open.
        fs::remove_all(dir_);
    }
    void TearDown() override {
        // The LogFile is a local of the test body and already destroyed here, so a pointer left in
        // Debug must go before anything logs again.
        Debug::SetLogFile(nullptr, LogLevel::Info);
        fs::remove_all(dir_);
    }
    static std::string Read(const fs::path& p) {
        // A missing file reads as an empty string, so a check that some text is absent means
        // something only beside one that finds text.
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(LogFileTest, MakesItsFolderAndKeepsTheMessagesAtItsLevelAndAbove) {
    const fs::path path = dir_ / "state" / "paddock" / "paddock.log";
    LogFile log;
    std::string error;
    ASSERT_TRUE(log.Open(path.string(), error)) << error;
    Debug::SetLogFile(&log, LogLevel::Warning);
    Debug::LogDebug("detail");
    Debug::Log("lap done");
    Debug::LogWarning("Please add a player car!");
    Debug::LogError("Scene refused");
    // The next message is an error, above the Warning threshold, so only the detaching can keep it
    // out of the file.
    Debug::SetLogFile(nullptr, LogLevel::Info);
    Debug::LogError("after the file was let go");

    const std::string text = Read(path);
    EXPECT_EQ(text.find("detail"), std::string::npos);
    EXPECT_EQ(text.find("lap done"), std::string::npos);
    // The Z is the end of the time stamp. In the form YYYY-MM-DDThh:mm:ssZ the characters at 4,
    // 10, 19 and 20 are '-', 'T', 'Z' and a space, which the last check joins to "-TZ ".
    EXPECT_NE(text.find("Z [warning] Please add a player car!\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Z [error] Scene refused\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("let go"), std::string::npos);
    // Every line starts with its UTC time.
    EXPECT_EQ(text.size() > 21 ? text.substr(4, 1) + text.substr(10, 1) + text.substr(19, 2) : "",
              "-TZ ");
}

TEST_F(LogFileTest, DebugLevelKeepsEverything) {
    const fs::path path = dir_ / "paddock.log";
    LogFile log;
    std::string error;
    ASSERT_TRUE(log.Open(path.string(), error)) << error;
    Debug::SetLogFile(&log, LogLevel::Debug);
    Debug::LogDebug("Content from here");
    Debug::Log("info line");
    const std::string text = Read(path);
    EXPECT_NE(text.find("[debug] Content from here"), std::string::npos);
    EXPECT_NE(text.find("[info] info line"), std::string::npos);
}

// Bounded: past the limit the file moves to .1, the older ones along, the oldest is dropped,
// while the game runs and when it starts with a full file.
TEST_F(LogFileTest, RotatesPastItsLimitAndKeepsThreeOldFiles) {
    fs::create_directories(dir_);
    const fs::path path = dir_ / "paddock.log";
    const std::string line(100, 'x');
    {
        LogFile log;
        std::string error;
        ASSERT_TRUE(log.Open(path.string(), error, 1000, 3)) << error;
        // Each message has over 100 characters, so 100 of them exceed 10000 bytes, while four
        // files of 1000 hold 4000: the oldest must be dropped.
        for (int i = 0; i < 100; ++i) log.Write(std::to_string(i) + " " + line);
    }
    for (const char* name : {"paddock.log", "paddock.log.1", "paddock.log.2", "paddock.log.3"}) {
        ASSERT_TRUE(fs::exists(dir_ / name)) << name;
        EXPECT_LE(fs::file_size(dir_ / name), 1000u) << name;
    }
    EXPECT_FALSE(fs::exists(dir_ / "paddock.log.4"));
    EXPECT_NE(Read(path).find("99 x"), std::string::npos) << "the newest line is in the live file";
    EXPECT_NE(Read(dir_ / "paddock.log.1").find("x\n"), std::string::npos);

    // A full file left by an earlier run is rotated when the game opens it.
    std::ofstream(path, std::ios::app) << std::string(1000, 'y') << "\n";
    // The 1001 bytes just appended put the live file over its limit before it is opened.
    LogFile again;
    std::string error;
    ASSERT_TRUE(again.Open(path.string(), error, 1000, 3)) << error;
    again.Write("fresh");
    EXPECT_EQ(Read(path).find('y'), std::string::npos);
    EXPECT_NE(Read(dir_ / "paddock.log.1").find("yyyy"), std::string::npos);
}

TEST_F(LogFileTest, APlaceThatCannotBeWrittenIsRefusedWithTheReason) {
    fs::create_directories(dir_ / "paddock.log");
    LogFile log;
    std::string error;
    EXPECT_FALSE(log.Open((dir_ / "paddock.log").string(), error));
    EXPECT_NE(error.find("a folder is in the log file's place"), std::string::npos) << error;
    log.Write("goes nowhere");  // and does not crash
    EXPECT_FALSE(log.Open("", error));
    EXPECT_FALSE(error.empty());
}

TEST(LogFilePlace, FollowsXdgStateHomeThenHome) {
    const char* oldState = std::getenv("XDG_STATE_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned; afterwards the old pointers only
    // tell whether the variable was set.
    const std::string savedState = oldState ? oldState : "", savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", "/home/racer", 1);
    ::setenv("XDG_STATE_HOME", "/tmp/state", 1);
    EXPECT_EQ(LogFile::DefaultPath(), "/tmp/state/paddock/paddock.log");
    ::setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored
    EXPECT_EQ(LogFile::DefaultPath(), "/home/racer/.local/state/paddock/paddock.log");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(LogFile::DefaultPath(), "/home/racer/.local/state/paddock/paddock.log");
    if (oldState) ::setenv("XDG_STATE_HOME", savedState.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

}  // namespace
}  // namespace paddock

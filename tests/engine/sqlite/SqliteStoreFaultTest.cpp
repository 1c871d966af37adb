// A profile that cannot be written for a while (read-only file, full disk) is kept exactly as it
// was: the session runs in memory and says saving is off, or keeps its changes until the disk
// takes them again. Each case runs in a child process that meets the fault for real: a user
// that may not write the file (root writes anything, so the child gives up root), or a file
// size limit of 0 bytes, which fails every write that would reach the disk.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RawExec.h"
#include "TempDir.h"
#include "engine/sqlite/SqliteStore.h"
#include "platform/Debug.h"

namespace paddock {
namespace {

namespace fs = std::filesystem;
using test::RawExec;
using test::TempDir;

using Facts = std::map<std::string, std::string>;

// Runs `body` in a child process after `fault`; the child's facts come back as lines of
// "name=value". Nothing the child does can make the test pass: only the parent asserts.
Facts InChild(const std::function<void()>& fault, const std::function<Facts()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {{"error", "no pipe"}};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        Debug::SetPrintEnabled(false);
        fault();
        std::string text;
        for (const auto& [name, value] : body()) text += name + "=" + value + "\n";
        const ssize_t written = write(fds[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Facts facts;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) facts["error"] = "the child failed";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return facts;
}

// Root may write any file whatever its mode bits, so a read-only file needs another user.
void AsUserWithoutWriteAccess() {
    if (geteuid() != 0) return;  // the mode bits already stop this user
    constexpr uid_t kNobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
}

// The disk takes no more bytes: every write past 0 bytes fails as on a full disk.
void WithAFullDisk() {
    signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
}

void DiskTakesBytesAgain() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// A played career as the game writes it today (log journal, format stamped).
void CurrentProfile(const std::string& path) {
    SqliteStore store(path);
    store.SetInt("Currency", 250000);
    store.SetInt("TRACK1PLAYED", 1);
}

// A profile from before the log journal and the format stamp.
void OlderProfile(const std::string& path) {
    RawExec(path,
            "PRAGMA journal_mode=DELETE;"
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
            "WITHOUT ROWID;"
            "INSERT INTO prefs VALUES ('Currency', 'int', 250000), ('TRACK1PLAYED', 'int', 1);");
}

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct OpenFault {
    const char* name;
    void (*profile)(const std::string& path);
    bool readOnly;  // else the disk is full
    const char* reason;
    bool valuesRead;  // the file could still be read the ordinary way
};

const OpenFault kOpenFaults[] = {
    {"read-only file, older journal", OlderProfile, true, "the profile file is read-only", true},
    {"read-only file, log journal", CurrentProfile, true, "the profile file is read-only", false},
    {"full disk, older journal", OlderProfile, false, "the disk could not be written", true},
    {"full disk, log journal", CurrentProfile, false, "the disk could not be written", false},
};

TEST(SqliteStoreFault, AProfileThatCannotBeWrittenIsKeptByteForByteAndTheSessionSaysSavingIsOff) {
    for (const OpenFault& c : kOpenFaults) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("profile.sqlite");
        c.profile(path);
        const std::string before = TempDir::ReadBytes(path);
        if (c.readOnly) {
            chmod(path.c_str(), 0444);
            chmod(dir.path().c_str(), 0555);
        }

        auto play = [&] {
            LogCapture log;
            SqliteStore store(path);
            Facts f;
            f["persistent"] = std::to_string(store.IsPersistent());
            f["problem"] = store.SavingProblem();
            f["money"] = std::to_string(store.GetInt("Currency").value_or(-1));
            f["kept"] = std::to_string(log.ContainsSubstring("the file is left as it is"));
            // The game goes on and saves; none of it may reach the file.
            store.SetInt("Currency", 1);
            store.Flush();
            store.Save();
            f["unsaved"] = std::to_string(store.HasUnsavedChanges());
            return f;
        };
        const Facts facts = InChild(c.readOnly ? AsUserWithoutWriteAccess : WithAFullDisk, play);
        chmod(dir.path().c_str(), 0755);
        chmod(path.c_str(), 0644);

        ASSERT_EQ(facts.count("error"), 0u) << facts.at("error");
        EXPECT_EQ(facts.at("persistent"), "0");
        EXPECT_EQ(facts.at("problem").rfind(std::string("Saving is off: ") + c.reason, 0), 0u)
            << facts.at("problem");
        EXPECT_EQ(facts.at("kept"), "1");
        EXPECT_EQ(facts.at("money"), c.valuesRead ? "250000" : "-1");
        EXPECT_EQ(facts.at("unsaved"), "1");
        EXPECT_EQ(TempDir::ReadBytes(path), before) << "the profile is kept byte for byte";
        for (const std::string& name : FilesIn(dir.path())) {
            EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name << " was moved aside";
        }

        // Once the fault is gone the profile is the player's again.
        SqliteStore store(path);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("Currency"), 250000);
        EXPECT_EQ(store.GetInt("TRACK1PLAYED"), 1);
    }
}

TEST(SqliteStoreFault, ADiskFullForAMomentDelaysTheSettlementAndThenWritesAllOfIt) {
    TempDir dir;
    const std::string path = dir.File("profile.sqlite");
    CurrentProfile(path);

    auto settle = [&] {
        Facts f;
        SqliteStore store(path);
        WithAFullDisk();
        store.SetInt("Currency", 262500);
        store.SetInt("TRACK2PLAYED", 1);
        store.Flush();
        f["pending while full"] = std::to_string(store.HasPendingChanges());
        f["problem while full"] = store.SavingProblem();
        for (int frame = 0; frame < 30; ++frame) store.Flush();
        DiskTakesBytesAgain();
        for (int frame = 0; frame < 64 && store.HasPendingChanges(); ++frame) store.Flush();
        f["pending after"] = std::to_string(store.HasPendingChanges());
        f["problem after"] = store.SavingProblem();
        return f;
    };
    const Facts facts = InChild([] {}, settle);
    ASSERT_EQ(facts.count("error"), 0u) << facts.at("error");
    EXPECT_EQ(facts.at("pending while full"), "1");
    EXPECT_EQ(facts.at("problem while full").rfind("Saving is failing: the disk", 0), 0u)
        << facts.at("problem while full");
    EXPECT_EQ(facts.at("pending after"), "0");
    EXPECT_EQ(facts.at("problem after"), "");

    SqliteStore store(path);
    EXPECT_EQ(store.GetInt("Currency"), 262500);
    EXPECT_EQ(store.GetInt("TRACK2PLAYED"), 1);
    EXPECT_EQ(store.GetInt("TRACK1PLAYED"), 1);
}

}  // namespace
}  // namespace paddock

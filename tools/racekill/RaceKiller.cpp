/*
 * Runs the game as a child process over and over, ends it with SIGKILL at drawn moments and sorts
 * the profile each run leaves into one of three allowed states. The constructor writes one
 * starting profile, which each run copies into a directory of its own. RunReference has to come
 * first: its uncut run gives the times and the write count that bound the drawn moments, and the
 * end state that killed runs are compared with. RunKills then draws the moments from a generator
 * seeded with killSeed, and RunGame carries each one out while it polls the child's standard error
 * and log file.
 */
#include "RaceKiller.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

extern char** environ;

namespace paddock {

namespace fs = std::filesystem;

namespace {

// A race that has not ended by then is stuck; it is killed and reported.
constexpr double kGiveUpSeconds = 300;

// The names stand in the order of the Moment enumerators, because RunKills passes the enumerator's
// value as the index.
const char* MomentName(int moment) {
    static const char* names[] = {"anytime", "in the settlement", "after write"};
    return names[moment];
}

// The profile's log file as it stands: every commit of the game changes its size or its time.
struct LogStamp {
    bool exists = false;
    off_t size = 0;
    long seconds = 0;
    long nanoseconds = 0;
    bool operator==(const LogStamp&) const = default;

    // A missing file gives the default stamp, so the log's first appearance counts as a change
    // too. The times are needed beside the size because SQLite can overwrite a log from its start
    // without making it longer.
    static LogStamp Of(const std::string& path) {
        struct stat st;
        LogStamp s;
        if (::stat(path.c_str(), &st) != 0) return s;
        s.exists = true;
        s.size = st.st_size;
        s.seconds = st.st_mtim.tv_sec;
        s.nanoseconds = st.st_mtim.tv_nsec;
        return s;
    }
};

}  // namespace

// An old starting profile is removed first, since WriteNew needs a path that does not exist yet.
RaceKiller::RaceKiller(Options options) : o_(std::move(options)) {
    start_ = (fs::path(o_.workDir) / "start.sqlite").string();
    fs::remove(start_);
    StartingProfile().WriteNew(start_, o_.trackNumber);
}

// Racer n gets 3n + 1 points, so all eighteen values differ: 4 and 7 for the first two, 52 and 55
// for the last two. Each team holds the sum of its pair, 11 for team 1 and 107 for team 9.
SettlementSnapshot RaceKiller::StartingProfile() {
    SettlementSnapshot s;
    s.currency = 250000;
    s.played = 0;
    for (int n = 1; n <= 18; ++n) s.racerPoints[n - 1] = 3 * n + 1;
    for (int k = 1; k <= 9; ++k)
        s.teamPoints[k - 1] = s.racerPoints[2 * k - 2] + s.racerPoints[2 * k - 1];
    return s;
}

// The whole directory is cleared, not just the profile: SQLite would pair a log left by an earlier
// run with the new copy.
std::string RaceKiller::FreshProfile(const std::string& name) const {
    const fs::path dir = fs::path(o_.workDir) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path profile = dir / "profile.sqlite";
    fs::copy_file(start_, profile);
    return profile.string();
}

RaceKiller::Run RaceKiller::RunGame(const std::string& profile, const std::string& report,
                                    Moment moment, double at) {
    Run run;
    int pipeFds[2];
    // With O_CLOEXEC the child inherits neither pipe end as such; it keeps only the duplicate made
    // below as its descriptor 2.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.log = "no pipe";
        return run;
    }
    const std::vector<std::string> args = {o_.paddock,
                                           "--headless",
                                           "--profile",
                                           profile,
                                           "--report",
                                           report,
                                           "--scene",
                                           o_.scene,
                                           "--race-type",
                                           "circuit",
                                           "--laps",
                                           std::to_string(o_.laps),
                                           "--opponents",
                                           std::to_string(o_.opponents),
                                           "--autopilot",
                                           "--seed",
                                           std::to_string(o_.raceSeed),
                                           "--until-finish"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // No sound card is needed, nor wanted, for a race nobody hears.
    std::vector<std::string> env = {"ALSOFT_DRIVERS=null"};
    for (char** e = environ; *e; ++e) {
        // An inherited value is left out so that the entry set above is the only one of that name.
        if (std::string(*e).rfind("ALSOFT_DRIVERS=", 0) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, o_.paddock.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        run.log = "cannot start " + o_.paddock;
        return run;
    }
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);

    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The read end does not block, so the loop stops as soon as the pipe is empty. Draining on
    // every poll also keeps the child from stalling on a full pipe.
    auto drain = [&] {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) run.log.append(buf, n);
    };
    const std::string logFile = profile + "-wal";
    LogStamp stamp = LogStamp::Of(logFile);
    int status = 0;
    bool reaped = false;
    while (true) {
        drain();
        const double now = elapsed();
        // The search covers everything logged so far, so a message split over two reads is still
        // found. Only the first sighting sets the time.
        if (run.finishSeconds < 0 && run.log.find("You finished") != std::string::npos) {
            run.finishSeconds = now;
        }
        // This counts changes between polls: several commits within one gap add one.
        const LogStamp seen = LogStamp::Of(logFile);
        if (!(seen == stamp)) {
            ++run.writes;
            stamp = seen;
        }
        // The time bound holds for every run, the uncut reference with its negative `at` included.
        bool kill = now > kGiveUpSeconds;
        if (at >= 0) {
            switch (moment) {
                case Moment::Anytime:
                    kill = kill || now >= at;
                    break;
                case Moment::InSettlement:
                    // Here `at` counts from the logged finish: with the finish seen at 40 s and
                    // `at` 0.05, the kill falls due at 40.05 s. Before the finish is seen nothing
                    // is due.
                    kill = kill || (run.finishSeconds >= 0 && now - run.finishSeconds >= at);
                    break;
                case Moment::AfterWrite:
                    // The count is a whole number carried in a double; 3 kills on the poll that
                    // sees the third change.
                    kill = kill || run.writes >= static_cast<int>(at);
                    break;
            }
        }
        // The child has not been reaped at this point, so its process id cannot have passed to
        // another process.
        if (kill) {
            ::kill(pid, SIGKILL);
            break;
        }
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            reaped = true;
            break;
        }
        // The pause bounds how closely a kill can follow the moment it was meant for.
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    // After a kill this waits until the child is really gone, so nobody reads the profile while
    // its writer lives. The last drain then picks up what was still in the pipe.
    if (!reaped) ::waitpid(pid, &status, 0);
    run.exitSeconds = elapsed();
    drain();
    ::close(pipeFds[0]);
    // A run may end on its own just before its kill: then it counts as run to the end.
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (run.killed && elapsed() > kGiveUpSeconds)
        run.log += "\n(stuck: killed after the time bound)";
    return run;
}

RaceKiller::Reference RaceKiller::RunReference() {
    Reference ref;
    const std::string profile = FreshProfile("reference");
    const std::string report = (fs::path(profile).parent_path() / "report.json").string();
    const Run run = RunGame(profile, report, Moment::Anytime, -1);
    ref.finishSeconds = run.finishSeconds;
    ref.exitSeconds = run.exitSeconds;
    ref.writes = run.writes;
    if (run.killed || run.exitCode != 0) {
        ref.failure = "the race did not run to its end (exit " + std::to_string(run.exitCode) +
                      "): " + run.log;
        return ref;
    }
    if (run.finishSeconds < 0) {
        ref.failure = "the player's finish was never logged: " + run.log;
        return ref;
    }
    std::ifstream in(report);
    // Exceptions are switched off: a missing or broken report gives a discarded value, which is no
    // object and fails the next check.
    const nlohmann::json rep = nlohmann::json::parse(in, nullptr, false);
    if (!rep.is_object() || !rep.contains("finance")) {
        ref.failure = "the report holds no finance";
        return ref;
    }
    ref.totalAmount = rep["finance"].value("totalAmount", 0);
    ref.reportedMoney = rep["finance"].value("money", 0);
    std::string error;
    const auto end = SettlementSnapshot::Read(profile, o_.trackNumber, error);
    if (!end) {
        ref.failure = "the profile after the race: " + error;
        return ref;
    }
    ref.end = *end;
    // Set last, so each early return leaves it false and RunKills refuses to start.
    ref.ran = true;
    return ref;
}

RaceKiller::Tally RaceKiller::RunKills(const Reference& ref) {
    Tally tally;
    if (!ref.ran) {
        tally.faults.push_back("no reference race: " + ref.failure);
        return tally;
    }
    const SettlementSnapshot before = StartingProfile();
    // The state between the two steps is put together from both ends: money and played flag from
    // the reference, points still as in the starting profile.
    SettlementSnapshot finished = before;
    finished.currency = ref.end.currency;
    finished.played = ref.end.played;
    const SettlementSnapshot& awarded = ref.end;

    std::mt19937_64 rng(o_.killSeed);
    // The lower bound keeps the range below from being empty when finish and exit were seen
    // together.
    const double settlement = std::max(ref.exitSeconds - ref.finishSeconds, 0.001);
    for (int i = 0; i < o_.kills; ++i) {
        // The moments take turns: runs 0, 1 and 2 are Anytime, InSettlement and AfterWrite, and
        // run 3 is Anytime again.
        const Moment moment = static_cast<Moment>(i % 3);
        double at = 0;
        switch (moment) {
            case Moment::Anytime:
                // The range reaches 5 % past the reference's exit, 63 s for a 60 s run, so late
                // kills are tried as well; a run that ends first is counted in ranOut.
                at = std::uniform_real_distribution<double>(0, ref.exitSeconds * 1.05)(rng);
                break;
            case Moment::InSettlement:
                at = std::uniform_real_distribution<double>(0, settlement * 1.2)(rng);
                break;
            case Moment::AfterWrite:
                // At least 1, because the distribution needs an upper bound no smaller than its
                // lower one.
                at = std::uniform_int_distribution<int>(1, std::max(ref.writes, 1))(rng);
                break;
        }
        const std::string name = "kill" + std::to_string(i);
        const std::string profile = FreshProfile(name);
        const std::string report = (fs::path(profile).parent_path() / "report.json").string();
        const Run run = RunGame(profile, report, moment, at);
        ++tally.runs;

        char what[160];
        std::snprintf(what, sizeof what, "run %d, killed %s at %.4g", i,
                      MomentName(static_cast<int>(moment)), at);
        std::string line = what;
        std::string error;
        const auto left = SettlementSnapshot::Read(profile, o_.trackNumber, error);
        bool fault = false;
        if (!run.killed) {
            ++tally.ranOut;
            line += ", ran to its end";
            if (run.exitCode != 0) {
                fault = true;
                line += " with exit " + std::to_string(run.exitCode) + ": " + run.log;
            }
        }
        if (!left) {
            fault = true;
            line += ": " + error;
        } else if (*left == before) {
            ++tally.before;
            line += ": before the race";
        } else if (*left == finished) {
            ++tally.finished;
            line += ": after the finish";
        } else if (*left == awarded) {
            ++tally.awarded;
            line += ": after the award";
        } else {
            fault = true;
            line += ": a state no step leaves (" + left->Describe() + ")";
        }
        // A run that was not killed must have reached the award. An earlier state is then a fault,
        // although it has been tallied above.
        if (!run.killed && left && !(*left == awarded)) fault = true;
        if (fault) {
            // A faulty run keeps its directory for inspection; the others are deleted to save
            // space.
            tally.faults.push_back(line + " [kept in " + fs::path(profile).parent_path().string() +
                                   "]");
        } else {
            fs::remove_all(fs::path(profile).parent_path());
        }
        if (o_.progress) o_.progress(i, line);
    }
    return tally;
}

}  // namespace paddock

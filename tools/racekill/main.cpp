// racekill: kills headless championship races at random moments and checks every profile they
// leave (see RaceKiller.h). The suite runs a short version of this; run this one for longer:
//
//     racekill [--kills N] [--seed N] [--scene NAME --track N] [--laps N] [--opponents N]
//              [--race-seed N] [--paddock PATH] [--work DIR] [--quiet]
//
// Exits 0 when every profile was sound and in an allowed state, 1 when one was not (the faulty
// profiles are kept in the work folder), 2 on bad options or when the race itself cannot run.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RaceKiller.h"

namespace {

bool Number(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv) {
    paddock::RaceKiller::Options o;
    o.paddock = PADDOCK_EXE;
    o.kills = 500;
    std::string work;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quiet") {
            quiet = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "racekill: %s needs a value\n", arg.c_str());
            return 2;
        }
        const char* value = argv[++i];
        long long n = 0;
        const bool numeric = Number(value, n);
        if (arg == "--paddock") {
            o.paddock = value;
        } else if (arg == "--work") {
            work = value;
        } else if (arg == "--scene") {
            o.scene = value;
        } else if (!numeric || n < 0) {
            std::fprintf(stderr, "racekill: %s needs a whole number, not '%s'\n", arg.c_str(),
                         value);
            return 2;
        } else if (arg == "--kills") {
            o.kills = static_cast<int>(n);
        } else if (arg == "--seed") {
            o.killSeed = static_cast<uint64_t>(n);
        } else if (arg == "--race-seed") {
            o.raceSeed = static_cast<uint64_t>(n);
        } else if (arg == "--track") {
            o.trackNumber = static_cast<int>(n);
        } else if (arg == "--laps") {
            o.laps = static_cast<int>(n);
        } else if (arg == "--opponents") {
            o.opponents = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "racekill: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    namespace fs = std::filesystem;
    if (work.empty()) {
        std::string pattern = (fs::temp_directory_path() / "racekill-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "racekill: cannot make a work folder\n");
            return 2;
        }
        work = pattern;
    }
    fs::create_directories(work);
    o.workDir = work;
    if (!quiet) {
        o.progress = [](int, const std::string& line) { std::printf("%s\n", line.c_str()); };
    }

    paddock::RaceKiller killer(o);
    const paddock::RaceKiller::Reference ref = killer.RunReference();
    if (!ref.ran) {
        std::fprintf(stderr, "racekill: %s\n", ref.failure.c_str());
        return 2;
    }
    std::printf("reference: %s; finish at %.3f s, end at %.3f s, %d profile writes\n",
                ref.end.Describe().c_str(), ref.finishSeconds, ref.exitSeconds, ref.writes);
    const paddock::RaceKiller::Tally t = killer.RunKills(ref);
    std::printf(
        "%d kills: %d before the race, %d after the finish, %d after the award, "
        "%d ran to the end; %zu faults\n",
        t.runs, t.before, t.finished, t.awarded, t.ranOut, t.faults.size());
    for (const std::string& f : t.faults) std::printf("FAULT %s\n", f.c_str());
    if (t.faults.empty()) fs::remove_all(work);
    return t.faults.empty() ? 0 : 1;
}

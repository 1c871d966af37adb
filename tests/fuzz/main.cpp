// paddock_fuzz: the content fuzz harness. It takes the game's content files and the test
// fixtures as seeds, changes them (Mutator) and has the game read each changed file where it
// reads it (FuzzTargets), under the sanitizers in CI. Bad input must be refused with a
// message; a crash, a sanitizer report, an uncaught exception or a hang stops the run, prints
// the case and saves it for replay.
//
//   paddock_fuzz --kind KIND [--seconds S] [--seed N] [--crashes DIR] [--scratch DIR]
//       KIND: scene, template, track, input or resource; runs cases for S seconds (60)
//   paddock_fuzz [--kind KIND] --run FILE...
//       replays saved cases, with the game's log shown (with KIND, libFuzzer's raw inputs too)
//   paddock_fuzz --kind KIND --corpus DIR
//       writes the seeds of KIND as cases into DIR (a starting corpus for libFuzzer)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "CrashReporter.h"
#include "FuzzCase.h"
#include "FuzzTargets.h"
#include "Mutator.h"
#include "platform/ContentFile.h"
#include "platform/Debug.h"

using namespace paddock;
using namespace paddock::fuzz;
namespace fs = std::filesystem;

namespace {

int Usage() {
    std::cerr << "usage: paddock_fuzz --kind KIND [--seconds S] [--seed N] [--crashes DIR] "
                 "[--scratch DIR]\n"
                 "       paddock_fuzz [--kind KIND] --run FILE...\n"
                 "       paddock_fuzz --kind KIND --corpus DIR\n"
                 "KIND: scene, template, track, input, resource\n";
    return 2;
}

std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int Replay(FuzzTargets& targets, const std::string& kind, const std::vector<std::string>& files) {
    int bad = 0;
    for (const std::string& file : files) {
        const std::string text = ReadFile(file);
        std::optional<FuzzCase> c = FuzzCase::Parse(text);
        // libFuzzer's inputs may have lost their header: with --kind they replay as it ran them.
        if (!kind.empty()) c = targets.CaseOf(kind, text);
        std::string error;
        if (!c) {
            std::cerr << "paddock_fuzz: " << file << ": not a saved fuzz case (give its --kind)\n";
            ++bad;
            continue;
        }
        std::cout << "paddock_fuzz: " << file << ": " << c->kind << " " << c->root << " " << c->path
                  << " (" << c->bytes.size() << " bytes)" << std::endl;
        CrashReporter::SetCurrent(&*c);
        if (!targets.Run(*c, error)) {
            std::cerr << "paddock_fuzz: " << file << ": " << error << "\n";
            ++bad;
        }
        CrashReporter::SetCurrent(nullptr);
    }
    std::cout << "paddock_fuzz: replayed " << files.size() - bad << " of " << files.size()
              << " cases without a crash" << std::endl;
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string kind, crashes = ".", scratch, corpus;
    double seconds = 60;
    uint64_t seed = 1;
    std::vector<std::string> replay;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--kind") {
            kind = next();
        } else if (a == "--seconds") {
            seconds = std::atof(next().c_str());
        } else if (a == "--seed") {
            seed = std::strtoull(next().c_str(), nullptr, 10);
        } else if (a == "--crashes") {
            crashes = next();
        } else if (a == "--scratch") {
            scratch = next();
        } else if (a == "--corpus") {
            corpus = next();
        } else if (a == "--run") {
            while (i + 1 < argc) replay.push_back(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (replay.empty() && kind.empty()) return Usage();
    if (scratch.empty())
        scratch =
            (fs::temp_directory_path() / ("paddock-fuzz-" + std::to_string(::getpid()))).string();
    fs::create_directories(crashes);
    // A case that runs this long is stuck: the slowest real ones take a few seconds under the
    // sanitizers.
    CrashReporter::Install(fs::absolute(crashes).string(), 120);
    FuzzTargets targets(scratch);
    if (!replay.empty()) return Replay(targets, kind, replay);

    const std::vector<FuzzSlot> slots = targets.Slots(kind);
    if (slots.empty()) {
        std::cerr << "paddock_fuzz: no seed files for kind '" << kind << "'\n";
        return Usage();
    }
    std::vector<std::string> seeds;
    std::vector<std::optional<nlohmann::json>> docs;
    for (const FuzzSlot& s : slots) {
        seeds.push_back(targets.SeedBytes(s));
        nlohmann::json doc;
        std::string error;
        docs.push_back(!s.binary && ContentFile::ParseJson(seeds.back(), s.path, doc, error)
                           ? std::optional<nlohmann::json>(std::move(doc))
                           : std::nullopt);
    }
    if (!corpus.empty()) {
        fs::create_directories(corpus);
        for (size_t i = 0; i < slots.size(); ++i) {
            FuzzCase c{kind, slots[i].root, slots[i].path, FileForm::File, seeds[i]};
            std::ofstream(fs::path(corpus) / (c.Name() + ".case"), std::ios::binary) << c.Format();
        }
        std::cout << "paddock_fuzz: " << slots.size() << " seed cases of kind " << kind << " in "
                  << corpus << std::endl;
        return 0;
    }

    // The game's messages for refused files would be most of the output; refusing is the
    // expected outcome here. PADDOCK_FUZZ_VERBOSE=1 shows them, to see why a seed is refused.
    Debug::SetPrintEnabled(std::getenv("PADDOCK_FUZZ_VERBOSE") != nullptr);
    Mutator mutator(seed);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    size_t cases = 0;
    std::string error;
    std::vector<size_t> perSlot(slots.size(), 0), taken(slots.size(), 0);
    // Every seed as it is first: the committed content must itself run clean.
    for (size_t i = 0; i < slots.size(); ++i) {
        FuzzCase c{kind, slots[i].root, slots[i].path, FileForm::File, seeds[i]};
        CrashReporter::SetCurrent(&c);
        targets.Run(c, error);
        CrashReporter::SetCurrent(nullptr);
        if (!targets.lastAccepted()) {
            std::cerr << "paddock_fuzz: the seed " << c.root << ":" << c.path
                      << " itself is refused\n";
            return 1;
        }
        ++cases;
        ++perSlot[i];
        ++taken[i];
    }
    while (elapsed() < seconds) {
        // A few cases on one file in a row: the rest of its content stays loaded.
        const size_t i = mutator.Below(slots.size());
        const size_t run = 1 + mutator.Below(6);
        for (size_t k = 0; k < run && elapsed() < seconds; ++k) {
            FuzzCase c{kind, slots[i].root, slots[i].path, mutator.Form(), {}};
            if (c.form == FileForm::File) {
                c.bytes = mutator.Mutate(seeds[i], docs[i] ? &*docs[i] : nullptr, slots[i].binary);
            }
            CrashReporter::SetCurrent(&c);
            targets.Run(c, error);
            CrashReporter::SetCurrent(nullptr);
            ++cases;
            ++perSlot[i];
            taken[i] += targets.lastAccepted() ? 1 : 0;
        }
    }
    std::printf("paddock_fuzz %s: %zu cases over %zu seed files in %.0f s (seed %llu), no crash\n",
                kind.c_str(), cases, slots.size(), elapsed(),
                static_cast<unsigned long long>(seed));
    for (size_t i = 0; i < slots.size(); ++i) {
        std::printf("  %6zu cases, %6zu taken  %s:%s\n", perSlot[i], taken[i],
                    slots[i].root.c_str(), slots[i].path.c_str());
    }
    return 0;
}

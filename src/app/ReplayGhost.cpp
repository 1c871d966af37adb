/*
 * Gets one lap of a saved replay as a ghost by having a separate process of the game play it and
 * reading the file that process writes. Take first runs the checks that need no playing, in order:
 * the replay loads, its version matches, its content hash matches. Only then does it spawn the
 * child, block until the child ends, and turn its output file or its log into a choice or an
 * error.
 */
#include "app/ReplayGhost.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/ContentHash.h"
#include "app/ReplayLapTaker.h"
#include "app/Version.h"

namespace paddock {

std::string ReplayGhost::VersionRefusal(const ReplayFile& replay, const std::string& file) {
    return "the replay '" + file + "' was recorded by paddock " + replay.gameVersion +
           "; this is paddock " + kPaddockVersion + ", which cannot play it the same";
}

std::string ReplayGhost::ContentRefusal(const std::string& file) {
    return "the replay '" + file +
           "' was recorded on other content than this game's (its tracks, cars or scenes "
           "differ); it cannot be played the same";
}

namespace {

// The last line the copy of the game gave as its reason ("paddock: ..." or a logged error).
std::string ReasonIn(const std::string& path) {
    // A "paddock: " line always replaces what was found before, while an "[error] " line counts
    // only as long as nothing has been found. So "[error] a", "[error] b", "paddock: c" gives "c",
    // and without the last line gives "a". A log that is missing or has neither gives an empty
    // string.
    std::ifstream in(path);
    std::string line, reason;
    while (std::getline(in, line)) {
        if (line.rfind("paddock: ", 0) == 0) {
            reason = line.substr(9);
        } else if (reason.empty() && line.rfind("[error] ", 0) == 0) {
            reason = line.substr(8);
        }
    }
    return reason;
}

}  // namespace

std::optional<ChosenGhost::Choice> ReplayGhost::Take(const std::string& file, int lap,
                                                     const std::string& executable,
                                                     const std::string& content,
                                                     std::string& error) {
    std::string why;
    const std::optional<ReplayFile> replay = ReplayFile::Load(file, why);
    if (!replay) {
        error = "the replay " + why;
        return std::nullopt;
    }
    if (replay->gameVersion != kPaddockVersion) {
        error = VersionRefusal(*replay, file);
        return std::nullopt;
    }
    // An empty hash means the content could not be hashed, with the reason in why.
    const std::string hash = ContentHash::Of(content, why);
    if (hash.empty()) {
        error = why;
        return std::nullopt;
    }
    if (replay->contentHash != hash) {
        error = ContentRefusal(file);
        return std::nullopt;
    }

    namespace fs = std::filesystem;
    std::error_code ec;
    // The process id keeps two running games apart, and the address of the caller's error string
    // keeps apart calls that overlap within one game.
    const fs::path base =
        fs::temp_directory_path(ec) / ("paddock-ghost-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(reinterpret_cast<uintptr_t>(&error)));
    const std::string out = base.string() + ".json", log = base.string() + ".log";
    std::vector<std::string> args = {executable,  "--headless", "--replay",    file,
                                     "--content", content,      "--ghost-out", out};
    // For lap 0 no flag is passed and the child chooses; Take learns the number from the file.
    if (lap > 0) {
        args.push_back("--ghost-lap");
        args.push_back(std::to_string(lap));
    }
    // These pointers reach into the strings of args, so args must not change from here until the
    // spawn. The closing null ends the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The child's error output goes to the log, where ReasonIn looks if the child fails.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    // posix_spawn returns the error number itself, hence strerror(spawned) below and not errno. It
    // takes executable as a path and does not search PATH.
    const int spawned =
        posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0) {
        error =
            "the replay '" + file + "' cannot be played to take its lap: " + std::strerror(spawned);
        return std::nullopt;
    }
    // A signal can interrupt the wait. Without the retry the child would not be reaped and status
    // would still be 0, which reads as a successful exit.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::optional<ChosenGhost::Choice> choice;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::optional<ReplayLapTaker::Read> read = ReplayLapTaker::ReadFile(out, why);
        if (read) {
            // The lap number comes from the file, so a request for lap 0 ends up with the real
            // number of the lap chosen.
            choice = ChosenGhost::Choice{read->track, fs::path(file).filename().string(), read->lap,
                                         std::move(read->ghost)};
        } else {
            error = why;
        }
    } else {
        const std::string reason = ReasonIn(log);
        error = "no lap of the replay '" + file +
                "' can be raced: " + (reason.empty() ? "playing it failed" : reason);
    }
    // Both files go whether or not a lap came out; ec keeps a failed removal from throwing.
    fs::remove(out, ec);
    fs::remove(log, ec);
    return choice;
}

}  // namespace paddock

/*
 * Picks the content folder and notes each place it tries, so a failed search can list them. The
 * three sources form one else-if chain: the first one present decides alone, and a failure there
 * leads to the error text, not to the next source. ExecutablePath supplies the path from which
 * Find works out the folders beside the game.
 */
#include "app/ContentLocator.h"

#include <filesystem>
#include <system_error>

namespace paddock {

namespace fs = std::filesystem;

namespace {
bool HoldsContent(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "scenes" / "build.json", ec);
}
}  // namespace

ContentLocator::Result ContentLocator::Find(const std::string& asked, const char* variable,
                                            const std::string& executable,
                                            const std::string& buildRelative) {
    Result r;
    auto tryFolder = [&](const fs::path& dir, const std::string& why, bool named = false) {
        // Noted before the test, so that refused folders are listed too.
        r.looked.push_back(dir.string() + " (" + why + ")");
        std::error_code ec;
        // A folder named by the player is read as it is, and the game says what it lacks.
        if (named ? !fs::is_directory(dir, ec) : !HoldsContent(dir)) return false;
        r.folder = dir.lexically_normal().string();
        return true;
    };
    // A folder the player names is the one used: falling back to another would hide the typo.
    if (!asked.empty()) {
        if (tryFolder(asked, "--content", true)) return r;
    } else if (variable && *variable) {
        // Reached only with a non-empty variable; an empty one counts as unset.
        if (tryFolder(variable, "PADDOCK_CONTENT", true)) return r;
    } else if (!executable.empty()) {
        // For /opt/x/bin/paddock the first place tried is /opt/x/bin/../share/paddock/content,
        // returned as /opt/x/share/paddock/content.
        const fs::path bin = fs::path(executable).parent_path();
        if (tryFolder(bin / ".." / "share" / "paddock" / "content", "installed with the game"))
            return r;
        if (!buildRelative.empty() && tryFolder(bin / buildRelative, "the build's content"))
            return r;
    }
    r.error = "No content folder (one holding scenes/build.json) was found. Looked in:";
    for (const std::string& place : r.looked) r.error += "\n  " + place;
    if (r.looked.empty()) r.error += "\n  nowhere: the game's own path is unknown";
    r.error += "\nName one with --content DIR or the PADDOCK_CONTENT variable.";
    return r;
}

// When the link cannot be read the result is empty, and Find then skips the folders beside the
// game.
std::string ContentLocator::ExecutablePath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

}  // namespace paddock

/*
 * Judges include directives by their text alone, line by line and without preprocessing, so those
 * in an inactive #if branch count too. Check isolates each directive's target and asks Objection,
 * which picks the rules from the first folder of the including file and hands game folders on to
 * GameObjection. Both answer with the reason for a refusal, and an empty string means the include
 * is allowed. The table given to the constructor decides which folders are game folders and which
 * of them their sources may use.
 */
#include "IncludeRules.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

namespace paddock::test {
namespace {

// race/A.cpp gives race; a name without a slash gives an empty string, which callers treat as no
// folder named.
std::string FirstFolder(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsHeader(const std::string& path) {
    for (const char* ext : {".h", ".hpp", ".hh", ".inl"}) {
        const std::string e(ext);
        if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0)
            return true;
    }
    return false;
}

bool IsRelative(const std::string& target) {
    return target.starts_with('/') || target.starts_with("./") ||
           target.find("..") != std::string::npos;
}

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// <vector>, <cstdint>: the C++ standard library names its headers without an extension.
bool IsStandardLibrary(const std::string& target) {
    // Goes by the shape of the name, not by a list: a dot, a slash or a capital rules it out, so
    // <unistd.h> and <math.h> are not accepted.
    return !target.empty() && std::all_of(target.begin(), target.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The libraries the backends wrap, as their headers are written: <SDL.h>, <SDL2/...>,
// <sqlite3.h>, <AL/al.h>, <GL/gl.h>, <GLES2/...>, <btBulletDynamicsCommon.h>,
// <BulletCollision/...>, <LinearMath/...>.
bool IsBackendLibrary(const std::string& target) {
    for (const char* prefix :
         {"SDL", "sqlite3", "Bullet", "LinearMath/", "bullet/", "AL/", "GL/", "EGL/", "KHR/"})
        if (target.starts_with(prefix)) return true;
    // The capital after bt is what marks Bullet: btBulletDynamicsCommon.h matches, btrfs.h does
    // not.
    if (target.size() > 2 && target.starts_with("bt") &&
        std::isupper(static_cast<unsigned char>(target[2])))
        return true;
    // The GL/ prefix does not cover these folders. Any digits after GLES are skipped and a slash
    // must follow, so GLES/ and GLES2/ both match.
    if (target.starts_with("GLES")) {
        size_t i = 4;
        while (i < target.size() && std::isdigit(static_cast<unsigned char>(target[i]))) ++i;
        return i < target.size() && target[i] == '/';
    }
    return false;
}

// The rest of a line that is an include directive (`#include`, `#include_next`, `#import`, with
// any spaces), trimmed; false for any other line.
bool IncludeDirective(const std::string& line, std::string& rest) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos) return false;
    size_t end = i;
    while (end < line.size() && IsIdentifierChar(line[end])) ++end;
    // The whole word is compared, so a longer one such as #included is no directive.
    const std::string word = line.substr(i, end - i);
    if (word != "include" && word != "include_next" && word != "import") return false;
    const size_t from = line.find_first_not_of(" \t", end);
    const size_t to = line.find_last_not_of(" \t\r");
    // A directive with nothing behind it still returns true, with an empty `rest`, and Check then
    // treats it like a computed include.
    rest = from == std::string::npos ? std::string() : line.substr(from, to + 1 - from);
    return true;
}

std::string Joined(const std::vector<std::string>& folders) {
    std::string out;
    for (const std::string& f : folders) out += (out.empty() ? "" : " ") + f + "/";
    return out.empty() ? "none" : out;
}

}  // namespace

// A folder that uses no other still needs an entry with an empty list; without one its files
// belong to no layer and go unjudged by the game rules.
IncludeRules::IncludeRules(FolderUses uses) : uses_(std::move(uses)) {}

bool IncludeRules::IsGameFolder(const std::string& folder) const {
    return uses_.contains(folder);
}

std::vector<std::string> IncludeRules::Check(const std::string& path,
                                             const std::string& text) const {
    std::vector<std::string> found;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string rest;
        if (!IncludeDirective(line, rest)) continue;
        std::string why;
        const char open = rest.empty() ? '\0' : rest.front();
        // The search starts at 1 to pass the opening mark; a target that is never closed gives
        // npos and falls to the branch for computed includes.
        const size_t close = open == '"' ? rest.find('"', 1) : open == '<' ? rest.find('>', 1) : 0;
        if ((open == '"' || open == '<') && close != std::string::npos) {
            // For "hud/B.h" the closing quote is at index 8, so 7 characters from index 1 give
            // hud/B.h; whatever follows the quote is ignored.
            why = Objection(path, rest.substr(1, close - 1), open == '"');
        } else {
            const std::string layer = FirstFolder(path);
            // Computed includes are reported for platform/ and the game folders only; engine/ and
            // files outside the layers may use them.
            if (layer == "platform" || IsGameFolder(layer))
                why = "an include computed by a macro cannot be checked against the layers";
        }
        if (!why.empty())
            found.push_back("src/" + path + ":" + std::to_string(number) + ": " + line + ": " +
                            why);
    }
    return found;
}

std::string IncludeRules::Objection(const std::string& path, const std::string& target,
                                    bool quoted) const {
    const std::string layer = FirstFolder(path);
    // Tested before the layer is considered, so it holds for files of every folder.
    if (quoted && IsRelative(target))
        return "name the header from src/ (\"folder/Name.h\"); a relative path gets past the "
               "layers";
    const std::string to = FirstFolder(target);
    if (IsGameFolder(layer)) return GameObjection(layer, IsHeader(path), target, quoted);
    if (layer == "platform") {
        if (!quoted)
            return IsBackendLibrary(target) ? "platform/ is what the game sees: the libraries the "
                                              "backends wrap stay in engine/"
                                            : "";
        if (to == "platform") return "";
        if (to == "engine") return "platform/ is beneath the backends: engine/ implements it";
        if (IsGameFolder(to)) return "platform/ knows no game logic";
        return "platform/ includes platform/ headers only";
    }
    if (layer == "engine") {
        // Anything in angle brackets is open to a backend, its own library included.
        if (!quoted || to == "platform" || to == "engine") return "";
        if (IsGameFolder(to)) return "backends never include game logic";
        return "backends include platform/ and engine/ headers only";
    }
    return "";
}

std::string IncludeRules::GameObjection(const std::string& folder, bool header,
                                        const std::string& target, bool quoted) const {
    if (!quoted) {
        if (IsStandardLibrary(target) || target.starts_with("nlohmann/")) return "";
        // Such a header would be refused below anyway; this branch only gives the more helpful
        // reason.
        if (IsBackendLibrary(target))
            return "a backend's library (SDL, GL, Bullet, OpenAL, SQLite): game logic reaches it "
                   "through platform/";
        return "game logic includes the standard library and nlohmann/json only; the system is "
               "reached through platform/";
    }
    const std::string to = FirstFolder(target);
    if (to.empty()) return "name the folder: \"" + folder + "/" + target + "\"";
    if (to == "platform" || to == folder) return "";
    if (to == "engine") return "engine/ is the backends: game logic reaches them through platform/";
    if (!IsGameFolder(to)) return "game logic includes platform/ and the game folders only";
    // Stricter than for sources, even where the table lists the pair: no chain of headers leads
    // from one game folder into another.
    if (header)
        return "a header of " + folder + "/ includes platform/ and " + folder +
               "/ only: declare the class it names, or move what both folders need to platform/";
    // `at` finds its key because Objection calls here only for folders in the table. The list is
    // not followed further: if camera uses race and race uses hud, camera still may not include
    // hud/.
    const std::vector<std::string>& uses = uses_.at(folder);
    if (std::find(uses.begin(), uses.end(), to) != uses.end()) return "";
    return folder + "/ does not use " + to + "/ (it uses " + Joined(uses) +
           "; the pairs are PADDOCK_GAME_USES_" + folder + " in the top CMakeLists.txt)";
}

}  // namespace paddock::test

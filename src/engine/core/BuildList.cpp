/*
 * Turns a JSON list of scene names into a two-way lookup between name and build index, the index
 * being the position in the file's array. Load() takes the whole list or nothing: each name must
 * pass PlainName(), and the first bad entry empties the list again.
 */
#include "engine/core/BuildList.h"

#include "engine/core/SceneLoader.h"
#include "platform/Debug.h"

namespace paddock {

namespace {
// A scene is read from <content>/scenes/<name>.json: a name is one file name there, never a
// way out of the folder.
bool PlainName(const std::string& name) {
    // Only the whole names "." and ".." are refused; dots inside a name, as in "a..b", are fine.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters, refusing UTF-8 names.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

// Keeps control characters of a refused name out of the log.
std::string Printable(const std::string& name) {
    std::string out;
    for (char c : name) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return out;
}
}  // namespace

bool BuildList::Load(const std::string& file) {
    names_.clear();
    nlohmann::json doc;
    std::string err;
    if (!SceneLoader::ReadJson(file, doc, err)) {
        Debug::LogError("Build list not loaded: " + err);
        return false;
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        Debug::LogError(file + ": expected {\"scenes\": [names in build order]}");
        return false;
    }
    for (const auto& n : doc["scenes"]) {
        if (!n.is_string()) {
            Debug::LogError(file + ": /scenes: scene names are strings");
            names_.clear();
            return false;
        }
        const std::string name = n.get<std::string>();
        if (!PlainName(name)) {
            Debug::LogError(file + ": /scenes: '" + Printable(name) +
                            "' is not a scene name (a file name in the scenes folder, without "
                            "'/', '\\' or control characters)");
            names_.clear();
            return false;
        }
        names_.push_back(name);
    }
    return true;
}

// A linear search; for a name listed twice the first index wins.
int BuildList::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into names_ and holds only until the next Load().
const std::string* BuildList::NameAt(int index) const {
    if (index < 0 || index >= static_cast<int>(names_.size())) return nullptr;
    return &names_[index];
}

}  // namespace paddock

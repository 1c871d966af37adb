/*
 * Reads a JSON list of scene names into a vector, so that a scene's position in the file is its
 * build index.
 */
#include "engine/core/BuildList.h"

#include "engine/core/SceneLoader.h"
#include "platform/Debug.h"

namespace paddock {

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
    // A single entry that is not a string drops the names already read, so a failed load never
    // leaves a partial list.
    for (const auto& n : doc["scenes"]) {
        if (!n.is_string()) {
            Debug::LogError(file + ": /scenes: scene names are strings");
            names_.clear();
            return false;
        }
        names_.push_back(n.get<std::string>());
    }
    return true;
}

// With a duplicated name the lowest index wins; -1 means not listed.
int BuildList::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into names_, so a later Load() invalidates it.
const std::string* BuildList::NameAt(int index) const {
    if (index < 0 || index >= static_cast<int>(names_.size())) return nullptr;
    return &names_[index];
}

}  // namespace paddock

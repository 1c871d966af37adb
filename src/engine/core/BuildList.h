#pragma once
// The scenes of the game in build order (content/scenes/build.json): index ↔ name.
#include <string>
#include <vector>

namespace paddock {

class BuildList {
public:
    /// Reads the list; a missing or malformed file logs why and leaves the list empty.
    bool Load(const std::string& file);
    int IndexOf(const std::string& name) const;
    const std::string* NameAt(int index) const;
    const std::vector<std::string>& names() const { return names_; }

private:
    std::vector<std::string> names_;
};

}  // namespace paddock

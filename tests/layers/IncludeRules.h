#pragma once
// What each layer of src/ may include. Game folders: platform/, their own folder, in their
// sources the game folders they use, the standard library and nlohmann/json. platform/: itself
// and the system, no backend library. Backends (engine/): platform/, engine/ and any library,
// never the game. Includes name their folder from src/; nothing is reached by a relative path.
#include <map>
#include <string>
#include <vector>

namespace paddock::test {

class IncludeRules {
  public:
    /// Game folder -> the game folders its sources include.
    using FolderUses = std::map<std::string, std::vector<std::string>>;

    explicit IncludeRules(FolderUses uses);

    /// The includes of `text` that break the rules, one "src/<path>:<line>: <include>: <why>"
    /// each. `path` is relative to src/ ("race/RaceManager.cpp"); files of no layer (app/) have
    /// no rules.
    std::vector<std::string> Check(const std::string& path, const std::string& text) const;

    bool IsGameFolder(const std::string& folder) const;

  private:
    /// Why the file `path` may not include `target` (quoted or in angle brackets); empty if it may.
    std::string Objection(const std::string& path, const std::string& target, bool quoted) const;
    std::string GameObjection(const std::string& folder, bool header, const std::string& target,
                              bool quoted) const;

    FolderUses uses_;
};

}  // namespace paddock::test

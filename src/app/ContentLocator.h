#pragma once
// Where the game's content folder is. In order: --content, the PADDOCK_CONTENT variable, then
// beside the executable: ../share/paddock/content for an installed game (wherever its prefix
// was moved to), and the build tree's content folder for a game run from its build. A folder
// found beside the game counts when it holds scenes/build.json; a named one when it exists.
// When none does, the message names every place that was looked at.
#include <string>
#include <vector>

namespace paddock {

class ContentLocator {
  public:
    struct Result {
        std::string folder;               // empty when none was found
        std::vector<std::string> looked;  // the places looked at, in order
        std::string error;                // the message when none was found
    };

    /// `asked` is --content (or empty), `variable` PADDOCK_CONTENT's value (or null),
    /// `executable` the game's own path (or empty when it cannot be known), and
    /// `buildRelative` the build tree's content folder relative to the executable's folder.
    static Result Find(const std::string& asked, const char* variable,
                       const std::string& executable, const std::string& buildRelative);
    /// The running program's own file (/proc/self/exe), or empty.
    static std::string ExecutablePath();
};

}  // namespace paddock

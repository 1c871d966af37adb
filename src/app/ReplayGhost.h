#pragma once
// A lap of a saved replay, to be raced as the ghost of a time trial. The replay is played again
// headless in a copy of the game of its own (the lap's poses come out bit for bit as they were
// driven), so that a running game, menu and all, is left as it stands.
#include <optional>
#include <string>

#include "app/ReplayFile.h"
#include "race/ChosenGhost.h"

namespace paddock {

class ReplayGhost {
  public:
    /// Lap `lap` (0: the best) of the replay `file`, played by the game at `executable` on
    /// `content`; null with the reason, worded to follow "paddock: ".
    static std::optional<ChosenGhost::Choice> Take(const std::string& file, int lap,
                                                   const std::string& executable,
                                                   const std::string& content, std::string& error);

    /// Why a replay recorded by another version of the game is refused.
    static std::string VersionRefusal(const ReplayFile& replay, const std::string& file);
    /// Why a replay recorded on other content is refused.
    static std::string ContentRefusal(const std::string& file);
};

}  // namespace paddock

#pragma once
// Takes the player's laps out of a replay while it plays: each completed lap's time and the
// car's poses as its ghost recorder kept them, so that any lap of a saved race can be raced as
// a ghost. The ghost file it writes holds the chosen lap (a ghost as the profile keeps one, so
// it carries its own checksum), the track and every lap's time.
#include <optional>
#include <string>
#include <vector>

#include "race/GhostRecording.h"

namespace paddock {

class ReplayLapTaker {
  public:
    /// Listens to the player's laps from now until it is destroyed.
    ReplayLapTaker();
    ~ReplayLapTaker();
    ReplayLapTaker(const ReplayLapTaker&) = delete;
    ReplayLapTaker& operator=(const ReplayLapTaker&) = delete;

    const std::vector<GhostRecording::Lap>& laps() const { return laps_; }
    /// Lap `lap` (from 1), or for 0 the fastest; null with the reason.
    const GhostRecording::Lap* Pick(int lap, std::string& error) const;
    /// Writes lap `lap` (0: the fastest) to `path`.
    bool Write(const std::string& path, int lap, std::string& error) const;

    struct Read {
        std::string track;
        int lap = 0;
        GhostRecording::Lap ghost;
    };
    static std::optional<Read> ReadFile(const std::string& path, std::string& error);

  private:
    std::vector<GhostRecording::Lap> laps_;
    std::string track_;  // the scene the laps were driven on
    size_t cut_ = 0;     // where the recorder's next lap begins, in a race that never empties it
};

}  // namespace paddock

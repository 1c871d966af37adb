#pragma once
// What a race settles in a profile: the money, the track's played flag, the drivers' and the
// teams' championship points, read from a profile file after its writer is gone.
#include <array>
#include <optional>
#include <string>

namespace paddock {

class SettlementSnapshot {
  public:
    int currency = 0;
    int played = 0;                     ///< "TRACK" + N + "PLAYED" of the raced track
    std::array<int, 18> racerPoints{};  ///< racer N at entry N - 1
    std::array<int, 9> teamPoints{};    ///< team K at entry K - 1

    /// Checks the file with SQLite's integrity check, then reads the values as the game would.
    /// Nothing, with `error` saying why, when the file is not sound.
    static std::optional<SettlementSnapshot> Read(const std::string& path, int trackNumber,
                                                  std::string& error);
    /// Writes these values into a new profile at `path` (which must not exist yet).
    void WriteNew(const std::string& path, int trackNumber) const;

    bool operator==(const SettlementSnapshot&) const = default;
    /// Every team total is the sum of its two drivers.
    bool TeamsMatchDrivers() const;
    std::string Describe() const;
};

}  // namespace paddock

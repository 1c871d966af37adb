#pragma once
// The game's version as replays carry it: a replay plays back the same only on the game that
// recorded it. Moved on with every release, and whenever a change makes races play otherwise.
namespace paddock {

inline constexpr const char* kGameVersion = "0.18.0";

}  // namespace paddock

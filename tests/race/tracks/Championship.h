#pragma once
// The championship's track scenes in season order: track number N is entry N - 1.
#include <array>
#include <ostream>

namespace paddock::test {

struct ChampionshipTrack {
    int number;
    const char* scene;
};

// Parametrised tests print a track by its scene.
inline void PrintTo(const ChampionshipTrack& t, std::ostream* os) {
    *os << t.scene;
}

inline constexpr std::array<ChampionshipTrack, 10> kChampionship{{
    {1, "solenne_bowl"},
    {2, "kestrel_docks"},
    {3, "ashgrove_hills"},
    {4, "dunmore_flats"},
    {5, "marwick_park"},
    {6, "coral_bay"},
    {7, "ironvale_ring"},
    {8, "glenmoor_downs"},
    {9, "redcliff_canyon"},
    {10, "crownpoint"},
}};

}  // namespace paddock::test

#pragma once
// How often each part of the fast ray path's cache served, since the physics system began:
// for the tests that hold the fast path to the plain one, and for diagnostics.
#include <cstdint>

namespace paddock {

struct RayQueryCounts {
    uint64_t rays = 0;          // asked of the fast path
    uint64_t answersFound = 0;  // answered from a kept answer
    uint64_t answersKept = 0;
    uint64_t reachGathered = 0, raysInReach = 0;
    uint64_t neighboursGathered = 0, raysInNeighbours = 0;
    uint64_t passedOverGround = 0;  // height fields left untested under a reach or neighbours
};

}  // namespace paddock

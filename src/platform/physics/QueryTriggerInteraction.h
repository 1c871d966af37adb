#pragma once
// Whether a ray cast reports trigger volumes.
namespace paddock {

enum class QueryTriggerInteraction {
    UseGlobal = 0,  ///< follow Physics::queriesHitTriggers
    Ignore = 1,
    Collide = 2,
};

}  // namespace paddock

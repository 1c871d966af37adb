#pragma once
// Bullet's island manager, numbering and filing only the objects a DynamicsWorld can move.
// Bullet's own passes give every static object island -1 and no solver body each step; those
// asleep keep the marks they came with (the same, to the solver), so they are left out.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace paddock {

class DynamicsWorld;

class SimulationIslands : public btSimulationIslandManager {
  public:
    explicit SimulationIslands(DynamicsWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

  private:
    DynamicsWorld& world_;
};

}  // namespace paddock

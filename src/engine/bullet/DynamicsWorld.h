#pragma once
// Bullet's discrete world, with the passes of a step that visit every object made to visit
// only the ones that can move. A track holds hundreds of static objects, placed asleep: the
// box update, the kinematic save and the island passes leave each of them as it was, yet walk
// past all of them every step.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace paddock {

class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration);

    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                            int mask = btBroadphaseProxy::AllFilter ^
                                       btBroadphaseProxy::StaticFilter) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    void updateAabbs() override;

    /// Every object but the static ones that were asleep when they came in (they stay so: only
    /// a forced activation wakes a static object), in the world's order.
    const std::vector<btCollisionObject*>& movingObjects();

  protected:
    void saveKinematicState(btScalar timeStep) override;

  private:
    std::vector<btCollisionObject*> moving_;
    bool movingDirty_ = true;  // the world's objects or their order changed
};

}  // namespace paddock

#include "engine/bullet/SimulationIslands.h"

#include <btBulletDynamicsCommon.h>

#include "engine/bullet/DynamicsWorld.h"

namespace paddock {

void SimulationIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    if (world != &world_) {
        btSimulationIslandManager::updateActivationState(world, dispatcher);
        return;
    }
    // Bullet's pass, over the objects that can move: the ones that are neither static nor
    // kinematic are numbered in the world's order.
    int index = 0;
    for (btCollisionObject* o : world_.movingObjects()) {
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void SimulationIslands::storeIslandActivationState(btCollisionWorld* world) {
    if (world != &world_) {
        btSimulationIslandManager::storeIslandActivationState(world);
        return;
    }
    int index = 0;
    for (btCollisionObject* o : world_.movingObjects()) {
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(getUnionFind().find(index));
            // Where the object stands in the world's array, as the islands are built from it.
            getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }
}

}  // namespace paddock

/*
 * Keeps a cached list of the objects that a step has to visit and runs the box update and the
 * kinematic save over it instead of over the whole world. Every add or remove marks the list
 * stale, and the next call to movingObjects() rebuilds it. The constructor also swaps in an island
 * manager that is given this world.
 */
#include "engine/bullet/DynamicsWorld.h"

#include <new>

#include "engine/bullet/SimulationIslands.h"

namespace paddock {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // The world made its own island manager and frees whichever it holds at the end.
    m_islandManager->~btSimulationIslandManager();
    // Bullet allocates the manager with its aligned allocator and later frees it the same way, so
    // the old one is destroyed and freed in two steps and the new one is placed in memory from
    // that allocator.
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(SimulationIslands), 16)) SimulationIslands(*this);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    movingDirty_ = true;
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}
void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    // The list holds plain pointers, so a removed object must not stay in it once its owner
    // deletes it.
    movingDirty_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}
void DynamicsWorld::addRigidBody(btRigidBody* body) {
    movingDirty_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body);
}
void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    movingDirty_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}
void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    movingDirty_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

// The returned reference is to the cached list itself, so adding or removing objects and then
// calling this again changes what a caller sees.
const std::vector<btCollisionObject*>& DynamicsWorld::movingObjects() {
    if (movingDirty_) {
        moving_.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            // Rigid bodies are always kept, even static and sleeping ones. The test runs only
            // during a rebuild, so a later change of flags or activation alone does not move an
            // object in or out of the list.
            const bool asleepStatic = !btRigidBody::upcast(o) && o->isStaticObject() &&
                                      o->getActivationState() == ISLAND_SLEEPING;
            if (!asleepStatic) moving_.push_back(o);
        }
        movingDirty_ = false;
    }
    return moving_;
}

void DynamicsWorld::updateAabbs() {
    // When forced, Bullet also refreshes the boxes of sleeping objects, which the short list
    // leaves out, so the full pass has to run.
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // As Bullet's, which passes over every object that is not active.
    for (btCollisionObject* o : movingObjects()) {
        if (o->isActive()) updateSingleAabb(o);
    }
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    // As Bullet's: only kinematic bodies that are awake have a state to keep.
    for (btCollisionObject* o : movingObjects()) {
        // The cast gives null for collision objects that are not rigid bodies, and these are
        // passed over.
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

}  // namespace paddock

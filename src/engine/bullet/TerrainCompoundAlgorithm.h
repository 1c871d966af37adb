#pragma once
// Bullet's pair of a body's compound and a terrain, leaving out the steps in which that pair
// provably does nothing. Each step Bullet hands every solid child of every car to the terrain:
// it works out the child's box in the terrain's frame, asks for the triangles under it, finds
// none (the cars run on the road, above the ground) and has no contact to refresh or drop. When
// the body's whole box, widened beyond any rounding, reaches no block of the terrain's heights,
// no child has a contact kept, and every child stays within the terrain's box (so none of the
// children's algorithms is let go), the whole pass would leave everything as it was.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

namespace paddock {

class TerrainCompoundAlgorithm : public btCompoundCollisionAlgorithm {
  public:
    using btCompoundCollisionAlgorithm::btCompoundCollisionAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0Wrap,
                          const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo,
                          btManifoldResult* resultOut) override;

    /// How many passes were left out, and how many were Bullet's (tests, diagnostics).
    static unsigned long long skipped;
    static unsigned long long run;

    // Made in the same pool slots as Bullet's own compound algorithm.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
            const btCollisionObjectWrapper* body1Wrap) override;
    };

  private:
    bool Quiet(const btCollisionObjectWrapper* compoundWrap,
               const btCollisionObjectWrapper* terrainWrap, const btManifoldResult& result);
};

}  // namespace paddock

#pragma once
// A terrain's height field for contacts. Bullet visits every cell under a car's box and drops
// the triangles that lie wholly below it one by one; the road runs over the terrain, so that is
// nearly always all of them. The height range of each block of cells answers the same question
// for the whole box at once, and only a box that meets a block's range is handed to Bullet.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <vector>

namespace paddock {

class TerrainShape : public btHeightfieldTerrainShape {
  public:
    /// As btHeightfieldTerrainShape with float heights, y up; `heights` is kept by pointer.
    TerrainShape(int width, int length, const float* heights, btScalar minHeight,
                 btScalar maxHeight);

    void setLocalScaling(const btVector3& scaling) override;
    void setMargin(btScalar margin) override;
    /// As Bullet's, kept for the last transform: the terrain stands still, and every car's
    /// pair with it asks for its box at that same transform several times a step.
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    /// True when processAllTriangles hands out no triangle for any box inside this one (in the
    /// shape's scaled frame); false when it may, or when that cannot be told.
    bool UntouchedWithin(const btVector3& aabbMin, const btVector3& aabbMax) const;

  private:
    static constexpr int kBlock = 4;  // cells per block side
    void BuildBlocks();
    // No block of the cells under the box reaches into its height range.
    bool Untouched(const btVector3& aabbMin, const btVector3& aabbMax) const;

    // Lowest and highest vertex of each block, in the shape's scaled frame as Bullet's
    // triangles have them; a block holds the vertices of its cells, edges included.
    std::vector<btScalar> blockLo_, blockHi_;
    int blocksX_ = 0, blocksZ_ = 0;

    // The box for aabbFrom_, compared by bits; forgotten when the scaling or margin changes.
    mutable btTransform aabbFrom_;
    mutable btVector3 aabbMin_, aabbMax_;
    mutable bool aabbKnown_ = false;
};

}  // namespace paddock

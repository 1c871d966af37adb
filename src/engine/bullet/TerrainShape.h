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
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;

  private:
    static constexpr int kBlock = 4;  // cells per block side
    void BuildBlocks();

    // Lowest and highest vertex of each block, in the shape's scaled frame as Bullet's
    // triangles have them; a block holds the vertices of its cells, edges included.
    std::vector<btScalar> blockLo_, blockHi_;
    int blocksX_ = 0, blocksZ_ = 0;
};

}  // namespace paddock

#pragma once
// A flat grid over a static triangle mesh for ray casts. Tracks are long, low and mostly
// empty inside their bounds: a grid in x and z with each cell's height range lets a ray skip
// whole cells, where a tree descends from its root for every ray.
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

namespace paddock {

class TriangleGrid {
  public:
    /// `vertices` x, y, z per vertex and `indices` three per triangle, in the mesh's own frame.
    TriangleGrid(const std::vector<btScalar>& vertices, const std::vector<int>& indices);

    /// Nearest triangle along a ray (unit `dir`) within `maxT`, either side facing; `normal`
    /// faces the ray's origin.
    bool Raycast(const btVector3& from, const btVector3& dir, btScalar maxT, btScalar& t,
                 btVector3& normal, int& triangle) const;
    int cellCount() const { return nx_ * nz_; }

  private:
    struct Tri {
        btVector3 v0, e1, e2;
    };
    bool TestCell(int cell, const btVector3& from, const btVector3& dir, btScalar& best,
                  int& hit) const;

    std::vector<Tri> tris_;
    std::vector<uint32_t> cellStart_;  // nx * nz + 1 offsets into cellTris_
    std::vector<uint32_t> cellTris_;
    std::vector<float> cellLo_, cellHi_;  // height range of each cell's triangles
    float x0_ = 0, z0_ = 0, cell_ = 1;
    int nx_ = 0, nz_ = 0;
};

}  // namespace paddock

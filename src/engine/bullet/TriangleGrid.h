#pragma once
// A flat grid over a static triangle mesh for ray casts. Tracks are long, low and mostly
// empty inside their bounds: a grid in x and z with each cell's height range lets a ray skip
// whole cells, where a tree descends from its root for every ray.
#include <LinearMath/btVector3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace paddock {

class TriangleGrid {
  public:
    /// `vertices` x, y, z per vertex, `stride` floats apart, each coordinate multiplied by
    /// `scale` as it is read; `indices` three per triangle, in the mesh's own frame. The
    /// arrays are read in place (a road mesh is large): they must outlive the grid, unchanged.
    TriangleGrid(const float* vertices, size_t vertexCount, size_t stride, const btVector3& scale,
                 const int* indices, size_t indexCount);
    /// The same over two vectors (x, y, z per vertex, unscaled), kept by pointer likewise.
    TriangleGrid(const std::vector<btScalar>& vertices, const std::vector<int>& indices);

    /// Nearest triangle along a ray (unit `dir`) within `maxT`, either side facing; `normal`
    /// faces the ray's origin.
    bool Raycast(const btVector3& from, const btVector3& dir, btScalar maxT, btScalar& t,
                 btVector3& normal, int& triangle) const;
    int cellCount() const { return nx_ * nz_; }

  private:
    /// Corner `k` of triangle `tri`, scaled.
    btVector3 Corner(uint32_t tri, int k) const {
        const float* p = vertices_ + static_cast<size_t>(indices_[tri * 3 + k]) * stride_;
        return btVector3(p[0] * scale_.x(), p[1] * scale_.y(), p[2] * scale_.z());
    }
    bool TestCell(int cell, const btVector3& from, const btVector3& dir, btScalar& best,
                  int& hit) const;
    /// TestCell() for corners three floats apart and a unit scale (`kPlain`), or any.
    template <bool kPlain>
    bool TestCellAs(int cell, const btVector3& from, const btVector3& dir, btScalar& best,
                    int& hit) const;

    const float* vertices_ = nullptr;
    const int* indices_ = nullptr;
    size_t stride_ = 3;
    btVector3 scale_{1, 1, 1};
    bool plain_ = true;  // stride 3 and a unit scale: corners are read as they are
    uint32_t triangles_ = 0;
    std::vector<uint32_t> cellStart_;  // nx * nz + 1 offsets into cellTris_
    std::vector<uint32_t> cellTris_;
    std::vector<float> cellLo_, cellHi_;  // height range of each cell's triangles
    float x0_ = 0, z0_ = 0, cell_ = 1;
    float margin_ = 0;  // how far inside a cell a ray keeps for the one-cell path
    int nx_ = 0, nz_ = 0;
};

}  // namespace paddock

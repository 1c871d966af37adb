#pragma once
// Ray casts against a terrain's height field. The field is wide and mostly below the rays that
// cross it (a car's sensors run level over the whole map): the height range of each block of
// cells lets a ray pass over whole blocks, and inside a block only the cells under its path
// have their two triangles tested.
#include <LinearMath/btVector3.h>

#include <vector>

namespace paddock {

class HeightfieldGrid {
  public:
    /// `heights` (res × res, row by row along x) in metres before `heightScale`, kept by
    /// pointer (the shape owns them); cells are `cellX` × `cellZ`. Coordinates are the
    /// field's own: the minimum corner at height 0.
    HeightfieldGrid(const std::vector<float>& heights, int res, float cellX, float cellZ,
                    float heightScale);

    /// Nearest triangle along a ray (unit `dir`) within `maxT`, either side facing; `normal`
    /// faces the ray's origin. Triangles are numbered row by row along +x, two per cell: the
    /// first below the diagonal from the cell's (x + 1, z) corner to its (x, z + 1) corner.
    bool Raycast(const btVector3& from, const btVector3& dir, btScalar maxT, btScalar& t,
                 btVector3& normal, int& triangle) const;

    /// The highest vertex of the tiles under the rectangle from (x0, z0) to (x1, z1), as
    /// Raycast() finds them for a ray over that rectangle, and whether a ray whose lowest
    /// point is `y` passes over such tiles: Raycast() then misses at once. For the rays from
    /// one origin (a car's sensors), which all lie over one small rectangle.
    float HighestUnder(btScalar x0, btScalar z0, btScalar x1, btScalar z1) const;
    static bool PassesOver(btScalar y, float highest) { return y > highest + kSlack + kMargin; }

  private:
    static constexpr int kBlock = 16;  // cells per block side
    // Cells per tile side. Tiles are only looked at before the walk: a block's range holds the
    // hills beside a track, and a ray over the track passes above a tile's far more often.
    static constexpr int kTile = 8;
    static constexpr float kSlack = 1e-4f;
    // The blocks under a ray are found for its stretch widened by a margin far above the
    // rounding of the walk's own crossing points, so that every block the walk could test is
    // among them.
    static constexpr btScalar kMargin = 0.01f;
    btVector3 Vertex(int x, int z) const {
        return btVector3(x * cellX_, heights_[static_cast<size_t>(z) * res_ + x] * heightScale_,
                         z * cellZ_);
    }
    /// 1 when the ray's stretch [t0, t1] passes wholly above (or below) every tile under it:
    /// the walk would find no cell whose ground the ray meets, so it need not start; else 0,
    /// or -1 with `kOneTile` when it lies over more than one tile.
    template <bool kOneTile>
    int Clear(const btVector3& from, const btVector3& dir, btScalar t0, btScalar t1,
              float slack) const;
    /// Raycast() for a ray over more than one tile.
    [[gnu::noinline]] bool ClearThenWalk(const btVector3& from, const btVector3& dir, btScalar maxT,
                                         btScalar& t, btVector3& normal, int& triangle) const;
    /// Raycast() past the first look at the blocks under the ray.
    bool Walk(const btVector3& from, const btVector3& dir, btScalar maxT, btScalar& t,
              btVector3& normal, int& triangle) const;
    bool TestCell(int x, int z, const btVector3& from, const btVector3& dir, btScalar& best,
                  int& hit) const;

    const float* heights_;                  // the shape's own array (Bullet reads the same one)
    std::vector<float> blockLo_, blockHi_;  // scaled height range of each block's vertices
    std::vector<float> tileLo_, tileHi_;    // and of each tile's
    int res_ = 0, cells_ = 0, blocks_ = 0, tiles_ = 0;
    float cellX_ = 1, cellZ_ = 1, heightScale_ = 1;
};

}  // namespace paddock

#include "engine/bullet/TerrainShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace paddock {

TerrainShape::TerrainShape(int width, int length, const float* heights, btScalar minHeight,
                           btScalar maxHeight)
    : btHeightfieldTerrainShape(width, length, heights, minHeight, maxHeight, 1, false) {
    // The blocks come with the scaling, which every terrain collider sets.
}

void TerrainShape::setLocalScaling(const btVector3& scaling) {
    btHeightfieldTerrainShape::setLocalScaling(scaling);
    aabbKnown_ = false;
    BuildBlocks();
}

void TerrainShape::setMargin(btScalar margin) {
    btHeightfieldTerrainShape::setMargin(margin);
    aabbKnown_ = false;
}

void TerrainShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    if (!aabbKnown_ || std::memcmp(&aabbFrom_, &t, sizeof t) != 0) {
        btHeightfieldTerrainShape::getAabb(t, aabbMin_, aabbMax_);
        aabbFrom_ = t;
        aabbKnown_ = true;
    }
    aabbMin = aabbMin_;
    aabbMax = aabbMax_;
}

void TerrainShape::BuildBlocks() {
    const int cellsX = m_heightStickWidth - 1, cellsZ = m_heightStickLength - 1;
    blocksX_ = std::max(1, (cellsX + kBlock - 1) / kBlock);
    blocksZ_ = std::max(1, (cellsZ + kBlock - 1) / kBlock);
    blockLo_.assign(static_cast<size_t>(blocksX_) * blocksZ_, BT_LARGE_FLOAT);
    blockHi_.assign(blockLo_.size(), -BT_LARGE_FLOAT);
    for (int z = 0; z < m_heightStickLength; ++z) {
        for (int x = 0; x < m_heightStickWidth; ++x) {
            btVector3 v;
            getVertex(x, z, v);  // the very value Bullet's triangles are made of
            // A vertex on a block edge belongs to the blocks on both sides.
            const int bx0 = std::min((x - 1 < 0 ? 0 : (x - 1) / kBlock), blocksX_ - 1);
            const int bx1 = std::min(x / kBlock, blocksX_ - 1);
            const int bz0 = std::min((z - 1 < 0 ? 0 : (z - 1) / kBlock), blocksZ_ - 1);
            const int bz1 = std::min(z / kBlock, blocksZ_ - 1);
            for (int bz = bz0; bz <= bz1; ++bz) {
                for (int bx = bx0; bx <= bx1; ++bx) {
                    const size_t b = static_cast<size_t>(bz) * blocksX_ + bx;
                    blockLo_[b] = std::min(blockLo_[b], v.y());
                    blockHi_[b] = std::max(blockHi_[b], v.y());
                }
            }
        }
    }
}

void TerrainShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                       const btVector3& aabbMax) const {
    if (!Untouched(aabbMin, aabbMax)) {
        btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
    }
}

bool TerrainShape::Untouched(const btVector3& aabbMin, const btVector3& aabbMax) const {
    if (blockLo_.empty()) return false;
    // The cells Bullet would visit, as it works them out, one more on every side to be safe.
    btVector3 localMin =
        aabbMin * btVector3(1 / m_localScaling[0], 1 / m_localScaling[1], 1 / m_localScaling[2]) +
        m_localOrigin;
    btVector3 localMax =
        aabbMax * btVector3(1 / m_localScaling[0], 1 / m_localScaling[1], 1 / m_localScaling[2]) +
        m_localOrigin;
    int qMin[3], qMax[3];
    quantizeWithClamp(qMin, localMin, 0);
    quantizeWithClamp(qMax, localMax, 1);
    const int cellsX = m_heightStickWidth - 1, cellsZ = m_heightStickLength - 1;
    // In 64 bits: a box at infinity or NaN quantizes to the ends of int's range.
    auto cell = [](int q, int step, int cells) {
        return static_cast<int>(std::clamp<int64_t>(int64_t{q} + step, 0, cells));
    };
    const int x0 = cell(qMin[0], -2, cellsX), x1 = cell(qMax[0], 2, cellsX);
    const int z0 = cell(qMin[2], -2, cellsZ), z1 = cell(qMax[2], 2, cellsZ);
    const int bx0 = std::min(x0 / kBlock, blocksX_ - 1), bx1 = std::min(x1 / kBlock, blocksX_ - 1);
    const int bz0 = std::min(z0 / kBlock, blocksZ_ - 1), bz1 = std::min(z1 / kBlock, blocksZ_ - 1);
    const btScalar lo = aabbMin[1], hi = aabbMax[1];
    for (int bz = bz0; bz <= bz1; ++bz) {
        for (int bx = bx0; bx <= bx1; ++bx) {
            const size_t b = static_cast<size_t>(bz) * blocksX_ + bx;
            // Bullet's own test per triangle: its height range overlaps the box's.
            if (!(blockLo_[b] > hi || blockHi_[b] < lo)) return false;
        }
    }
    return true;
}

bool TerrainShape::UntouchedWithin(const btVector3& aabbMin, const btVector3& aabbMax) const {
    // Larger boxes visit no fewer cells (quantizing, clamping and scaling by positive factors
    // keep the order) and reach over no shorter height range; a NaN anywhere proves nothing.
    const bool positive = m_localScaling[0] > 0 && m_localScaling[1] > 0 && m_localScaling[2] > 0;
    return positive &&
           std::isfinite(aabbMin.x() + aabbMin.y() + aabbMin.z() + aabbMax.x() + aabbMax.y() +
                         aabbMax.z()) &&
           Untouched(aabbMin, aabbMax);
}

}  // namespace paddock

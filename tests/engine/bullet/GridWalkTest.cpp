#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/bullet/GridWalk.h"

namespace paddock::test {
namespace {

struct Visit {
    int ix, iz;
    btScalar tIn, tOut;
};

// The cells Clip() and Walk() give for a ray, as the grids use them.
std::vector<Visit> Walked(btScalar x0, btScalar z0, btScalar cell, int nx, int nz,
                          const btVector3& from, const btVector3& dir, btScalar maxT) {
    std::vector<Visit> out;
    btScalar t0, t1;
    if (!GridWalk::Clip(x0, z0, x0 + nx * cell, z0 + nz * cell, from, dir, maxT, t0, t1)) {
        return out;
    }
    GridWalk::Walk(x0, z0, cell, cell, nx, nz, from, dir, t0, t1,
                   [&](int ix, int iz, btScalar tIn, btScalar tOut) {
                       out.push_back({ix, iz, tIn, tOut});
                       return false;
                   });
    return out;
}

TEST(GridWalkTest, OneCellIsTheWalksOnlyCellWithItsBits) {
    // Grids near the origin and far from it (coarser rounding), short probes placed anywhere,
    // most of them within a few millimetres of a cell's side, and some that are not finite.
    struct Grid {
        btScalar x0, z0, cell;
        int nx, nz;
    };
    const Grid grids[] = {
        {-3.5f, 2.25f, 5, 40, 30}, {-52000, 31000, 5, 400, 300}, {0, 0, 0.5f, 8, 8}};
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(0, 1), u(-1, 1), tilt(-0.1f, 0.1f);
    int taken = 0, refused = 0;
    for (const Grid& g : grids) {
        const btScalar margin =
            GridWalk::OneCellMargin(std::max({std::fabs(g.x0), std::fabs(g.x0 + g.nx * g.cell),
                                              std::fabs(g.z0), std::fabs(g.z0 + g.nz * g.cell)}) +
                                    g.cell);
        for (int i = 0; i < 20000; ++i) {
            // A point in some cell, pulled to within a few millimetres of a side half the time,
            // and a little outside the grid now and then.
            btScalar fx = g.x0 + (unit(rng) * 1.1f - 0.05f) * g.nx * g.cell;
            btScalar fz = g.z0 + (unit(rng) * 1.1f - 0.05f) * g.nz * g.cell;
            if (i % 2 == 0) {
                fx = g.x0 + std::round((fx - g.x0) / g.cell) * g.cell + u(rng) * 4e-3f;
            }
            if (i % 3 == 0) {
                fz = g.z0 + std::round((fz - g.z0) / g.cell) * g.cell + u(rng) * 4e-3f;
            }
            btVector3 dir(tilt(rng), -1, tilt(rng));
            if (i % 5 == 0) dir = btVector3(0, -1, 0);
            if (i % 7 == 0) dir = btVector3(u(rng), u(rng) * 0.1f, u(rng));
            dir.normalize();
            btScalar maxT = i % 11 == 0 ? unit(rng) * 3 * g.cell : unit(rng) * 0.6f;
            if (i % 97 == 0) maxT = std::numeric_limits<btScalar>::infinity();
            if (i % 89 == 0) maxT = -0.5f;
            if (i % 83 == 0) dir.setX(std::numeric_limits<btScalar>::quiet_NaN());
            const btVector3 from(fx, u(rng), fz);
            int ix = -1, iz = -1;
            if (!GridWalk::OneCell(g.x0, g.z0, g.cell, g.cell, g.nx, g.nz, from, dir, maxT, margin,
                                   ix, iz)) {
                ++refused;
                continue;
            }
            ++taken;
            const std::vector<Visit> walked =
                Walked(g.x0, g.z0, g.cell, g.nx, g.nz, from, dir, maxT);
            ASSERT_EQ(walked.size(), 1u) << "ray " << i;
            EXPECT_EQ(walked[0].ix, ix) << "ray " << i;
            EXPECT_EQ(walked[0].iz, iz) << "ray " << i;
            EXPECT_EQ(walked[0].tIn, 0.0f) << "ray " << i;
            EXPECT_EQ(walked[0].tOut, maxT) << "ray " << i;
        }
    }
    EXPECT_GT(taken, 10000) << "most short probes stay in their cell";
    EXPECT_GT(refused, 10000) << "the ones near a side, outside or not finite walk";
}

}  // namespace
}  // namespace paddock::test

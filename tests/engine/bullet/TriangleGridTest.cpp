/*
 * Checks the ray casts of TriangleGrid against slower or simpler references: Bullet's own triangle
 * mesh shape, a loop over every triangle, a grid over a scaled copy, and a grid built without the
 * bad triangles. The random tests share one synthetic landscape, drawn from a seeded generator,
 * and finish its vertex and index lists before any grid or Bullet shape is built over them. Each
 * then casts a stream of rays, compares hit or miss first and the details only on a hit, and
 * finally requires a minimum number of hits, so that agreeing on misses alone cannot pass.
 */
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/bullet/RayShapes.h"
#include "engine/bullet/TriangleGrid.h"

namespace paddock::test {
namespace {

// Bumpy ground of 40 x 40 quads with a few walls standing on it and a bridge over it.
struct Scenery {
    // Flat x, y, z triples; the indices in idx count vertices, not floats, so vertex i starts at
    // v[i * 3].
    std::vector<btScalar> v;
    std::vector<int> idx;
    int Vertex(float x, float y, float z) {
        v.insert(v.end(), {x, y, z});
        return static_cast<int>(v.size() / 3 - 1);
    }
    // The corners must go round the edge of the quad, since it is split along the diagonal a to c.
    void Quad(int a, int b, int c, int d) { idx.insert(idx.end(), {a, b, c, a, c, d}); }
    // Draws the bumps from the caller's generator, so a change here also changes every ray the
    // test draws afterwards.
    explicit Scenery(std::mt19937& rng) {
        std::uniform_real_distribution<float> bump(-0.5f, 0.5f);
        int base = 0;
        for (int z = 0; z <= 40; ++z) {
            for (int x = 0; x <= 40; ++x) Vertex(x * 2.0f, bump(rng), z * 2.0f);
        }
        for (int z = 0; z < 40; ++z) {
            for (int x = 0; x < 40; ++x) {
                // A row holds 41 vertices for its 40 quads: x = 1, z = 2 gives a = 83 and the
                // corners 83, 124, 125, 84.
                int a = base + z * 41 + x;
                Quad(a, a + 41, a + 42, a + 1);
            }
        }
        for (int w = 0; w < 6; ++w) {
            // The walls' feet at -1 lie below the deepest bump, -0.5, so no ray slips under them.
            // The last wall runs from (65, 20) to (69, 40), still over the ground.
            float x = 10.0f + w * 11, z0 = 5.0f + w * 3;
            // C++ leaves the order of these Vertex calls open, so the numbering may differ between
            // compilers; each index still belongs to its own corner.
            Quad(Vertex(x, -1, z0), Vertex(x, 3, z0), Vertex(x + 4, 3, z0 + 20),
                 Vertex(x + 4, -1, z0 + 20));
        }
        Quad(Vertex(20, 5, 30), Vertex(20, 5, 50), Vertex(60, 5.5f, 50), Vertex(60, 5.5f, 30));
    }
};

TEST(TriangleGridTest, AgreesWithBulletsTreeOnRandomRays) {
    std::mt19937 rng(7);
    Scenery s(rng);
    TriangleGrid grid(s.v, s.idx);
    // Bullet keeps pointers into the scenery's vectors, not copies: they must outlive the shape
    // and must not grow while it is in use.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(s.idx.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.idx.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(s.v.size() / 3);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.v.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    btTriangleIndexVertexArray array;
    array.addIndexedMesh(part, PHY_INTEGER);
    btBvhTriangleMeshShape shape(&array, true, true);
    btCollisionObject object;
    object.setCollisionShape(&shape);

    // The ground spans 0 to 80, so some rays start outside the grid and must enter it or miss it.
    std::uniform_real_distribution<float> x(-10, 90), y(-3, 10), u(-1, 1), len(0.5f, 60);
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        btVector3 from(x(rng), y(rng), x(rng));
        btVector3 dir(u(rng), u(rng), u(rng));
        if (i % 5 == 0) dir = btVector3(0, -1, 0);  // the wheels' case
        if (i % 7 == 0) dir.setY(0);                // the sensors' case
        // Where both cases above apply (i = 0, 35, 70...) the direction becomes zero; it is
        // skipped here because it cannot be normalized.
        if (dir.length2() < 1e-4f) continue;
        dir.normalize();
        float maxT = len(rng);
        btCollisionWorld::ClosestRayResultCallback ref(from, from + dir * maxT);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), from + dir * maxT),
                                        &object, &shape, btTransform::getIdentity(), ref);
        btScalar t = 0;
        btVector3 n;
        int tri = -1;
        bool got = grid.Raycast(from, dir, maxT, t, n, tri);
        ASSERT_EQ(got, ref.hasHit()) << "ray " << i;
        if (!got) continue;
        ++hits;
        // Bullet reports a fraction of the segment; as dir has unit length, fraction times maxT is
        // the distance. The two work it out differently, hence a tolerance.
        EXPECT_NEAR(t, ref.m_closestHitFraction * maxT, 1e-3f) << "ray " << i;
        EXPECT_LE(n.dot(dir), 0.0f) << "normal faces the ray";
        EXPECT_GE(tri, 0);
    }
    EXPECT_GT(hits, 500) << "the rays met the scenery often enough to mean something";
}

TEST(TriangleGridTest, NearestHitHasTheBitsOfTheOneByOneTest) {
    // Cells test several triangles at once; the distance found must be, bit for bit, the
    // nearest that the single-triangle test gives over the whole mesh, slivers and grazing
    // rays included.
    std::mt19937 rng(11);
    Scenery s(rng);
    std::uniform_real_distribution<float> x(0, 80), y(-1, 4), u(-1, 1), nudge(-1e-3f, 1e-3f);
    for (int i = 0; i < 200; ++i) {
        const float cx = x(rng), cz = x(rng), cy = y(rng);
        const int a = s.Vertex(cx, cy, cz);
        const int b = s.Vertex(cx + u(rng) * 3, cy + u(rng), cz + u(rng) * 3);
        // Every third one a sliver: its third corner almost on the line of the first two.
        const int c = i % 3 == 0 ? s.Vertex(cx + (s.v[b * 3] - cx) * 0.5f + nudge(rng), cy,
                                            cz + (s.v[b * 3 + 2] - cz) * 0.5f)
                                 : s.Vertex(cx + u(rng) * 3, cy + u(rng), cz + u(rng) * 3);
        // Appended after the scenery's 3214 triangles and before the grid is built, so the grid
        // and the loop below number them alike.
        s.idx.insert(s.idx.end(), {a, b, c});
    }
    TriangleGrid grid(s.v, s.idx);
    auto corner = [&](int tri, int k) {
        const int j = s.idx[tri * 3 + k] * 3;
        return btVector3(s.v[j], s.v[j + 1], s.v[j + 2]);
    };
    const int triangles = static_cast<int>(s.idx.size() / 3);
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        btVector3 from(x(rng), y(rng) + 2, x(rng));
        btVector3 dir(u(rng), u(rng), u(rng));
        if (i % 4 == 0) dir = btVector3(nudge(rng), -1, nudge(rng));  // near vertical
        if (i % 6 == 0) dir.setY(nudge(rng));                         // grazing
        // Every twelfth ray is both near vertical and grazing, which leaves only components of up
        // to 0.001; its squared length is at most 3e-6, so it is dropped here.
        if (dir.length2() < 1e-4f) continue;
        dir.normalize();
        const float maxT = 40;
        // Passed as the length limit of each single test, so it shrinks with every hit and ends as
        // the smallest distance.
        btScalar nearest = maxT;
        bool any = false;
        for (int tri = 0; tri < triangles; ++tri) {
            const btVector3 v0 = corner(tri, 0);
            btScalar t;
            if (RayShapes::Triangle(v0, corner(tri, 1) - v0, corner(tri, 2) - v0, from, dir,
                                    nearest, t)) {
                nearest = t;
                any = true;
            }
        }
        btScalar t = 0;
        btVector3 n;
        int tri = -1;
        const bool got = grid.Raycast(from, dir, maxT, t, n, tri);
        ASSERT_EQ(got, any) << "ray " << i;
        if (!got) continue;
        ++hits;
        EXPECT_EQ(t, nearest) << "ray " << i;
        const btVector3 v0 = corner(tri, 0);
        btScalar own = 0;
        // The triangle is checked by its distance, not against the loop's choice: two triangles
        // sharing an edge can be hit equally far away.
        ASSERT_TRUE(RayShapes::Triangle(v0, corner(tri, 1) - v0, corner(tri, 2) - v0, from, dir,
                                        maxT, own));
        EXPECT_EQ(own, t) << "ray " << i << ": the triangle named gives that distance";
    }
    EXPECT_GT(hits, 1000);
}

TEST(TriangleGridTest, ScaledMeshReadInPlaceAnswersAsAScaledCopy) {
    // A mesh collider's grid reads the mesh's vertices and scales them as it reads them: the
    // answers must be those of a grid over a scaled copy, bit for bit.
    std::mt19937 rng(5);
    Scenery s(rng);
    // Three different factors, so that a scale applied to the wrong axis shows up.
    const btVector3 scale(1.5f, 0.75f, 2.0f);
    std::vector<btScalar> copy(s.v.size());
    // i % 3 picks the axis: element 7 is the y of vertex 2 and is multiplied by 0.75.
    for (size_t i = 0; i < s.v.size(); ++i) copy[i] = s.v[i] * scale[static_cast<int>(i % 3)];
    TriangleGrid inPlace(s.v.data(), s.v.size() / 3, 3, scale, s.idx.data(), s.idx.size());
    TriangleGrid scaled(copy, s.idx);
    std::uniform_real_distribution<float> x(-10, 130), y(-3, 10), u(-1, 1);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        btVector3 from(x(rng), y(rng), x(rng));
        btVector3 dir = i % 3 == 0 ? btVector3(0, -1, 0) : btVector3(u(rng), u(rng), u(rng));
        if (dir.length2() < 1e-4f) continue;
        dir.normalize();
        btScalar ta = 0, tb = 0;
        btVector3 na, nb;
        int a = -1, b = -1;
        const bool got = inPlace.Raycast(from, dir, 60, ta, na, a);
        ASSERT_EQ(got, scaled.Raycast(from, dir, 60, tb, nb, b)) << "ray " << i;
        if (!got) continue;
        ++hits;
        EXPECT_EQ(ta, tb) << "ray " << i;
        EXPECT_EQ(a, b) << "ray " << i;
        EXPECT_EQ(na, nb) << "ray " << i;
    }
    EXPECT_GT(hits, 500);
}

TEST(TriangleGridTest, FindsTheNearerOfTwoSurfacesInOneCell) {
    std::mt19937 rng(1);
    Scenery s(rng);
    TriangleGrid grid(s.v, s.idx);
    btScalar t;
    btVector3 n;
    int tri;
    ASSERT_TRUE(grid.Raycast({30, 20, 40}, {0, -1, 0}, 50, t, n, tri));
    // The bridge rises from 5 at x = 20 to 5.5 at x = 60, so at x = 30 it is 5 + 0.5 * 10 / 40 =
    // 5.125 high.
    EXPECT_NEAR(20 - t, 5.125f, 0.01f) << "the bridge, not the ground under it";
    ASSERT_TRUE(grid.Raycast({30, 2, 40}, {0, 1, 0}, 50, t, n, tri));
    EXPECT_NEAR(2 + t, 5.125f, 0.01f) << "the bridge's underside from below";
    // The normal is turned towards the ray's origin, so the same surface that is met from above
    // here answers with a downward one.
    EXPECT_LT(n.y(), 0.0f);
    // Ten metres down from 20 ends at 10, well above the bridge.
    EXPECT_FALSE(grid.Raycast({30, 20, 40}, {0, -1, 0}, 10, t, n, tri)) << "too short";
    EXPECT_FALSE(grid.Raycast({-50, 1, -50}, {-1, 0, 0}, 100, t, n, tri)) << "away from the grid";
}

// A mesh with corners at infinity, at NaN or at 1e30 (a vertex of 1e39 read as a float, a
// scale of 1e30): those triangles are left out, and the grid over the rest is the one the
// good triangles alone would get.
TEST(TriangleGridTest, TrianglesWithCornersOutOfRangeAreLeftOut) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<btScalar> v = {0, 0, 0, 0, 0, 10, 10, 0, 10, 10, 0, 0};  // a floor, 10 x 10 m
    std::vector<int> floor = {0, 1, 2, 0, 2, 3};
    std::vector<int> idx = floor;
    for (float bad : {inf, -inf, std::nanf(""), 1e30f}) {
        const int first = static_cast<int>(v.size() / 3);
        // Only one coordinate of two corners is bad; the first corner is good and lies over the
        // floor.
        v.insert(v.end(), {5, 1, 5, bad, 1, 5, 5, 1, bad});
        idx.insert(idx.end(), {first, first + 1, first + 2});
    }
    TriangleGrid grid(v, idx), plain(v, floor);
    // A bad corner counted into the bounds could change the number of cells.
    EXPECT_EQ(grid.cellCount(), plain.cellCount());
    btScalar t;
    btVector3 normal;
    int triangle = -1;
    ASSERT_TRUE(grid.Raycast(btVector3(4, 5, 6), btVector3(0, -1, 0), 100, t, normal, triangle));
    // The floor is at 0 and the ray starts at 5; a hit on one of the bad triangles, at height 1,
    // would give 4.
    EXPECT_FLOAT_EQ(t, 5);
    // The floor's two triangles come first in both lists, so the hit must name 0 or 1.
    EXPECT_LT(triangle, 2);
}

}  // namespace
}  // namespace paddock::test

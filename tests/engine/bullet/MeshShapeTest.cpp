// A triangle mesh shape that reads its mesh's arrays in place must hand Bullet exactly the
// triangles a shape over a copy does, in the same order, or contacts would change.
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/bullet/BulletShapeFactory.h"
#include "platform/render/Mesh.h"

namespace paddock::test {
namespace {

// Bumpy ground of 24 x 24 quads, split into `parts` sub-meshes by rows.
std::shared_ptr<Mesh> Ground(int parts) {
    // The fixed seed gives the same ground on each run with a given standard library. Every quad
    // gets four vertices of its own, so neighbouring quads do not share heights along their common
    // edge.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> bump(-0.7f, 0.7f);
    auto m = std::make_shared<Mesh>();
    std::vector<std::vector<int>> lists(parts);
    for (int z = 0; z < 24; ++z) {
        for (int x = 0; x < 24; ++x) {
            // Index of the quad's first vertex, taken before the four are added; both of its
            // triangles count from it.
            int a = static_cast<int>(m->vertices.size());
            m->vertices.push_back({x * 1.5f, bump(rng), z * 1.5f});
            m->vertices.push_back({x * 1.5f, bump(rng), z * 1.5f + 1.5f});
            m->vertices.push_back({x * 1.5f + 1.5f, bump(rng), z * 1.5f + 1.5f});
            m->vertices.push_back({x * 1.5f + 1.5f, bump(rng), z * 1.5f});
            // Integer division gives each row its sub-mesh: with 3 parts, rows 0 to 7 go to list
            // 0, 8 to 15 to list 1 and 16 to 23 to list 2.
            lists[z * parts / 24].insert(lists[z * parts / 24].end(),
                                         {a, a + 1, a + 2, a, a + 2, a + 3});
        }
    }
    for (int p = 0; p < parts; ++p) m->SetTriangles(lists[p], p);
    return m;
}

// Keeps the triangles in the order Bullet reports them, so comparing two lists checks order as
// well as content.
struct Collect : btTriangleCallback {
    std::vector<std::array<float, 11>> seen;  // 3 vertices, part, triangle
    void processTriangle(btVector3* t, int part, int index) override {
        std::array<float, 11> r{};
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < 3; ++k) r[i * 3 + k] = t[i][k];
        }
        // The numbers are small enough for a float to hold exactly (24 x 24 x 2 = 1152 triangles),
        // so they can sit beside the coordinates.
        r[9] = static_cast<float>(part);
        r[10] = static_cast<float>(index);
        seen.push_back(r);
    }
};

// The cast is unchecked: `s` must be a concave shape, as the mesh shapes built here are.
std::vector<std::array<float, 11>> Overlapping(const btCollisionShape& s, btVector3 lo,
                                               btVector3 hi) {
    Collect c;
    static_cast<const btConcaveShape&>(s).processAllTriangles(&c, lo, hi);
    return c.seen;
}

bool SameBits(const std::vector<std::array<float, 11>>& a,
              const std::vector<std::array<float, 11>>& b) {
    // Comparing bytes is stricter than comparing floats, since 0 and -0 differ. The emptiness test
    // comes first so that memcmp is not handed the pointer of an empty vector.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

TEST(MeshShapeTest, InPlaceShapeGivesTheCopysTrianglesInTheSameOrderAndKeepsItsMesh) {
    struct Case {
        int parts;
        Vector3 scale;
    };
    // One and several sub-meshes, with negative scales that mirror the mesh along y or x.
    const Case cases[] = {{1, {1, 1, 1}}, {3, {2, -0.5f, 1.3f}}, {1, {-1.1f, 3, 0.7f}}};
    // Parts of the shape's box, as fractions of it: all, a thin slab, a column, a corner.
    const float parts[][6] = {{-0.1f, -0.1f, -0.1f, 1.1f, 1.1f, 1.1f},
                              {0, 0.45f, 0, 1, 0.55f, 1},
                              {0.3f, 0, 0.6f, 0.35f, 1, 0.62f},
                              {0.8f, 0, 0, 1, 0.5f, 0.1f}};
    for (const Case& c : cases) {
        auto mesh = Ground(c.parts);
        ColliderShape d;
        d.kind = ColliderShape::Kind::Mesh;
        d.mesh = mesh.get();
        d.scale = c.scale;
        BulletShape copy, inPlace;
        std::string err;
        ASSERT_TRUE(BulletShapeFactory::Build(d, copy, err)) << err;
        // Passing the owning pointer as well is what selects reading in place; the build above
        // gets only the raw pointer in `d` and copies.
        ASSERT_TRUE(BulletShapeFactory::Build(d, inPlace, err, mesh)) << err;
        EXPECT_TRUE(inPlace.vertices.empty()) << "no copy of the vertices";
        // Three sub-meshes have three separate lists, so the shape needs a joined index array of
        // its own.
        EXPECT_EQ(inPlace.indices.empty(), c.parts == 1) << "one index list is read in place";
        btVector3 lo, hi, lo2, hi2;
        copy.shape->getAabb(btTransform::getIdentity(), lo, hi);
        inPlace.shape->getAabb(btTransform::getIdentity(), lo2, hi2);
        EXPECT_EQ(lo, lo2);
        EXPECT_EQ(hi, hi2);
        std::vector<std::array<btVector3, 2>> boxes;
        // Fractions are applied axis by axis: 0.3 to 0.35 of a 36 m side is about 10.8 to 12.6 m.
        // The first row reaches beyond the box on every side to take in all triangles.
        for (const auto& f : parts) {
            boxes.push_back({lo + (hi - lo) * btVector3(f[0], f[1], f[2]),
                             lo + (hi - lo) * btVector3(f[3], f[4], f[5])});
        }
        std::vector<std::vector<std::array<float, 11>>> before;
        for (const auto& box : boxes) {
            auto want = Overlapping(*copy.shape, box[0], box[1]);
            // Two empty lists would match without proving anything.
            EXPECT_FALSE(want.empty());
            EXPECT_TRUE(SameBits(Overlapping(*inPlace.shape, box[0], box[1]), want))
                << c.parts << " parts, scale x " << c.scale.x;
            before.push_back(want);
        }

        // The shape outlives everyone else's hold on the mesh.
        mesh.reset();
        // Asks again with the same boxes and compares with the answers stored while the test still
        // held the mesh.
        for (size_t b = 0; b < before.size(); ++b) {
            EXPECT_TRUE(SameBits(Overlapping(*inPlace.shape, boxes[b][0], boxes[b][1]), before[b]));
        }
    }
}

}  // namespace
}  // namespace paddock::test

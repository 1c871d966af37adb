/*
 * Turns one collider description into a Bullet shape, filling in the volume and every array the
 * shape will point into. Boxes, spheres, capsules and terrain use the absolute scale, while mesh
 * vertices keep its sign, so a negative scale mirrors a mesh. Mesh and terrain shapes hold raw
 * pointers into vectors of the result or into the source mesh, so those arrays are filled first
 * and must keep their storage while the shape lives. The shape is assigned only on paths that
 * return true; a failure sets the error text instead.
 */
#include "engine/bullet/BulletShapeFactory.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/bullet/TerrainShape.h"
#include "platform/Mathf.h"
#include "platform/render/Mesh.h"
#include "platform/render/TerrainData.h"

namespace paddock {

namespace {
btVector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxComponent(btVector3 v) {
    return std::max({v.x(), v.y(), v.z()});
}
}  // namespace

bool BulletShapeFactory::Build(const ColliderShape& d, BulletShape& out, std::string& error,
                               std::shared_ptr<const Mesh> meshOwner) {
    btVector3 s = Abs(d.scale);
    switch (d.kind) {
        // Bullet takes half extents: size (2, 1, 4) with scale (1, -2, 0.5) gives (1, 1, 1) and a
        // volume of 8. The floor of 0.005 keeps a flat box from having no thickness, and the
        // volume is worked out after it.
        case ColliderShape::Kind::Box: {
            btVector3 half =
                btVector3(std::fabs(d.size.x), std::fabs(d.size.y), std::fabs(d.size.z)) * s * 0.5f;
            half.setMax(btVector3(0.005f, 0.005f, 0.005f));
            out.shape = std::make_unique<btBoxShape>(half);
            out.volume = 8 * half.x() * half.y() * half.z();
            return true;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest scale component decides: radius 0.5
            // with scale (1, 3, 2) gives 1.5.
            float r = std::max(std::fabs(d.radius) * MaxComponent(s), 0.005f);
            out.shape = std::make_unique<btSphereShape>(r);
            out.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
            return true;
        }
        case ColliderShape::Kind::Capsule: {
            // A direction out of range goes to the nearest axis, which keeps the scale lookups
            // below within x, y and z.
            int axis = std::clamp(d.direction, 0, 2);
            float along = s[axis];
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(std::fabs(d.radius) * across, 0.005f);
            // Bullet wants the length between the cap centres, not the full height. Along y with
            // radius 0.5, height 2 and scale (1, 2, 3), the radius becomes 1.5 and the length 2 *
            // 2 - 3 = 1. A height shorter than the two caps gives 0, which is a sphere.
            float cyl = std::max(std::fabs(d.height) * along - 2 * r, 0.0f);
            if (axis == 0)
                out.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 1)
                out.shape = std::make_unique<btCapsuleShape>(r, cyl);
            else
                out.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            out.volume = Mathf::PI * r * r * (cyl + 4.0f / 3.0f * r);
            return true;
        }
        case ColliderShape::Kind::Mesh:
        case ColliderShape::Kind::ConvexMesh: {
            const Mesh* m = d.mesh;
            if (!m || m->vertices.empty()) {
                error = "mesh collider without a mesh";
                return false;
            }
            std::vector<btScalar> scaled;
            scaled.reserve(m->vertices.size() * 3);
            for (const Vector3& v : m->vertices) {
                // The signed scale is used here, unlike in the box, sphere and capsule cases.
                scaled.push_back(v.x * d.scale.x);
                scaled.push_back(v.y * d.scale.y);
                scaled.push_back(v.z * d.scale.z);
            }
            if (d.kind == ColliderShape::Kind::ConvexMesh) {
                // The hull copies its points, so the local array may go away afterwards.
                auto hull = std::make_unique<btConvexHullShape>(
                    scaled.data(), static_cast<int>(m->vertices.size()), 3 * sizeof(btScalar));
                hull->optimizeConvexHull();
                btVector3 lo, hi;
                hull->getAabb(btTransform::getIdentity(), lo, hi);
                btVector3 e = hi - lo;
                // The volume is that of the hull's bounding box, an upper estimate rather than the
                // hull's own volume.
                out.volume = e.x() * e.y() * e.z();
                out.shape = std::move(hull);
                return true;
            }
            // With the mesh kept alive, Bullet reads its arrays in place, scaling each vertex as
            // it reads it (the same single product as the copy); otherwise it gets a copy.
            // (Indices too when the mesh is one list: several are joined into one.)
            const bool inPlace = meshOwner.get() == m;
            // Needs the owner to hold this very mesh; a null owner or one of another mesh leads to
            // the copy.
            const bool indicesInPlace = inPlace && m->subMeshCount() == 1;
            if (!indicesInPlace) out.indices = m->triangles();
            const std::vector<int>& indices = indicesInPlace ? m->GetIndices(0) : out.indices;
            if (indices.size() < 3) {
                error = "mesh collider with a mesh without triangles";
                return false;
            }
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(indices.size() / 3);
            // Bullet stores this pointer, so the indices have to sit in the mesh or in the result,
            // not in a local vector.
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(m->vertices.size());
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            out.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
            if (inPlace) {
                static_assert(sizeof(Vector3) == 3 * sizeof(btScalar) &&
                              std::is_same_v<btScalar, float>);
                scaled = {};
                part.m_vertexBase = reinterpret_cast<const unsigned char*>(m->vertices.data());
                part.m_vertexStride = sizeof(Vector3);
                // Set before the shape is built, because the tree's bounds are computed from the
                // scaled vertices.
                out.meshInterface->setScaling(btVector3(d.scale.x, d.scale.y, d.scale.z));
                out.mesh = std::move(meshOwner);
                // The ray grid reads the same arrays, scaling as it reads, as Bullet does.
                out.grid = std::make_unique<TriangleGrid>(
                    &m->vertices.data()->x, m->vertices.size(), 3,
                    btVector3(d.scale.x, d.scale.y, d.scale.z), indices.data(), indices.size());
            } else {
                // Moved into the result before its address is taken; the vector must not grow from
                // here on. These vertices are already scaled, so neither the mesh interface nor
                // the grid is given a scale.
                out.vertices = std::move(scaled);
                part.m_vertexBase = reinterpret_cast<const unsigned char*>(out.vertices.data());
                part.m_vertexStride = 3 * sizeof(btScalar);
                out.grid = std::make_unique<TriangleGrid>(out.vertices, indices);
            }
            out.meshInterface->addIndexedMesh(part, PHY_INTEGER);
            // The two flags ask for compressed tree bounds and for the tree to be built at once,
            // so the part must already be in the mesh interface.
            out.shape =
                std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true, true);
            out.concave = true;
            return true;
        }
        case ColliderShape::Kind::Terrain: {
            const TerrainData* t = d.terrain;
            // Fewer than two samples a side make no cell, and the cell size below would divide by
            // zero.
            if (!t || t->heightmapResolution() < 2) {
                error = "terrain collider without terrain data";
                return false;
            }
            int res = t->heightmapResolution();
            out.heights.resize(t->heights().size());
            float lo = 0, hi = 0;
            for (size_t i = 0; i < out.heights.size(); ++i) {
                out.heights[i] = t->heights()[i] * t->size.y;
                // The first sample replaces the starting zeros, so a field lying wholly above or
                // below 0 gets its true range.
                if (i == 0 || out.heights[i] < lo) lo = out.heights[i];
                if (i == 0 || out.heights[i] > hi) hi = out.heights[i];
            }
            if (hi - lo < 0.01f) hi = lo + 0.01f;  // a flat field still needs a box to live in
            auto hf = std::make_unique<TerrainShape>(res, res, out.heights.data(), lo, hi);
            float cellX = t->size.x / (res - 1), cellZ = t->size.z / (res - 1);
            // Heights already include the terrain's own height, so y takes just the collider's
            // scale, while x and z also take the cell size: 1024 wide with 513 samples gives cells
            // of 2.
            hf->setLocalScaling(btVector3(cellX * s.x(), s.y(), cellZ * s.z()));
            // A zero scale would give the grid cells of no size or a field without height, so no
            // grid is made then. The grid points into the heights, which must not be resized
            // later.
            if (s.x() > 0 && s.y() > 0 && s.z() > 0) {
                out.heightGrid = std::make_unique<HeightfieldGrid>(out.heights, res, cellX * s.x(),
                                                                   cellZ * s.z(), s.y());
            }
            // Bullet centres the field on its box; our origin is the minimum x, z corner at height
            // 0.
            out.offset = btVector3(t->size.x * 0.5f * s.x(), (lo + hi) * 0.5f * s.y(),
                                   t->size.z * 0.5f * s.z());
            out.shape = std::move(hf);
            out.concave = true;
            // Triangle numbers follow (z * columns + x) * 2 + k: with 4 columns, the second
            // triangle of cell x = 1, z = 2 is 19.
            out.heightfieldColumns = res - 1;
            return true;
        }
    }
    // Reached only by a kind value outside the cases above.
    error = "unknown collider kind";
    return false;
}

}  // namespace paddock

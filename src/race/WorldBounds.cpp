/*
 * Folds the corners of fixed, solid colliders into one axis-aligned world box and tests positions
 * against it. Of gives each shape a local box and passes its eight transformed corners to Add,
 * which widens the minimum and maximum. Left only reads the result, so the box stays as the scene
 * was when Of ran.
 */
#include "race/WorldBounds.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/TerrainData.h"

namespace paddock {

namespace {

bool Finite(Vector3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

void WorldBounds::Add(Vector3 p) {
    // A broken vertex must not make the whole world infinite.
    if (!Finite(p)) return;
    if (empty_) {
        min_ = max_ = p;
        empty_ = false;
        return;
    }
    min_ = Vector3(std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z));
    max_ = Vector3(std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z));
}

WorldBounds WorldBounds::Of(const Scene& scene) {
    WorldBounds w;
    for (const Collider* c : scene.FindObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger || c->attachedRigidbody()) continue;
        const ColliderShape s = c->shape();
        // The shape's local box; the transform brings its corners into the world.
        Vector3 lo = s.center, hi = s.center;
        switch (s.kind) {
            case ColliderShape::Kind::Box: {
                const Vector3 half(std::fabs(s.size.x) * 0.5f, std::fabs(s.size.y) * 0.5f,
                                   std::fabs(s.size.z) * 0.5f);
                lo = s.center - half;
                hi = s.center + half;
                break;
            }
            case ColliderShape::Kind::Sphere:
            case ColliderShape::Kind::Capsule: {
                // One cube covers both shapes, whichever way a capsule lies: radius 0.5 and height
                // 2 give r = 1.
                const float r = std::max(std::fabs(s.radius), std::fabs(s.height) * 0.5f);
                lo = s.center - Vector3(r, r, r);
                hi = s.center + Vector3(r, r, r);
                break;
            }
            case ColliderShape::Kind::Mesh:
            case ColliderShape::Kind::ConvexMesh:
                // This continues the collider loop, so a mesh without vertices adds nothing, not
                // even its centre.
                if (!s.mesh || s.mesh->vertices.empty()) continue;
                // From the vertices: a mesh made in code may not have worked out its bounds.
                lo = hi = s.mesh->vertices.front();
                for (const Vector3& v : s.mesh->vertices) {
                    lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
                    hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
                }
                break;
            case ColliderShape::Kind::Terrain: {
                const TerrainData* t = s.terrain;
                if (!t || t->heights().empty()) continue;
                const auto [low, high] =
                    std::minmax_element(t->heights().begin(), t->heights().end());
                // The box runs from the local origin, not around the centre; heights 0.1 to 0.5
                // with size.y 100 span y 10 to 50.
                lo = Vector3(0, *low * t->size.y, 0);
                hi = Vector3(t->size.x, *high * t->size.y, t->size.z);
                break;
            }
        }
        const Transform* tr = c->transform();
        // The bits of k pick high or low per axis, so 5 is (hi.x, lo.y, hi.z). Rotation can make
        // any corner the outermost.
        for (int k = 0; k < 8; ++k) {
            w.Add(tr->TransformPoint(
                Vector3(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z)));
        }
    }
    return w;
}

bool WorldBounds::Left(Vector3 p) const {
    // Comparisons with NaN are false, so the tests below would count such a point as inside.
    if (!Finite(p)) return true;
    if (empty_) return false;
    // There is no upper limit. With min_.y at -3, y = -23 is still inside and -23.5 is out.
    return p.y < min_.y - kFallMargin || p.x < min_.x || p.x > max_.x || p.z < min_.z ||
           p.z > max_.z;
}

}  // namespace paddock

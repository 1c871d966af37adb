/*
 * Collects flat-shaded triangles in one growing mesh, with a separate index list per sub-mesh, and
 * then hands the finished mesh over. Quad, Box, Prism and Blob all come down to Tri, the one place
 * that adds vertices and settles the winding, so a caller supplies an outward normal instead of
 * minding which way the corners turn. Take puts the index lists into the mesh and empties the
 * builder, which can then start another mesh with the same number of sub-meshes.
 */
#include "MeshMaker.h"

#include <cmath>

namespace paddock::trackbuilder {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// The three corners are new vertices each time, never shared, because each face keeps its own
// normal. `n` may have any length, but `sub` must be below the constructor's count, as nothing
// checks it here.
void MeshMaker::Tri(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 n, Vector2 ua, Vector2 ub,
                    Vector2 uc) {
    const int base = static_cast<int>(m_.vertices.size());
    const Vector3 nn = n.normalized();
    for (auto [p, t] : {std::pair{a, ua}, {b, ub}, {c, uc}}) {
        m_.vertices.push_back(p);
        m_.normals.push_back(nn);
        m_.uv.push_back(t);
    }
    // Front faces turn the way the unit box's do: the edge cross product along the normal.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) >= 0) {
        idx_[sub].insert(idx_[sub].end(), {base, base + 1, base + 2});
    } else {
        idx_[sub].insert(idx_[sub].end(), {base, base + 2, base + 1});
    }
}

void MeshMaker::Quad(int sub, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n, float u,
                     float v) {
    // Both halves hang on the a-c diagonal, so the corners must go round the edge; in a crossed
    // order they would not cover the quad.
    Tri(sub, a, b, c, n, {0, 0}, {u, 0}, {u, v});
    Tri(sub, a, c, d, n, {0, 0}, {u, v}, {0, v});
}

void MeshMaker::Box(int sub, Vector3 c, Vector3 size, float yaw, float tile, bool bottom) {
    const float r = yaw * kPi / 180, cs = std::cos(r), sn = std::sin(r);
    // Takes corner signs of -1 or 1 and scales them before turning, so the size is measured along
    // the box's own axes. A yaw of 90 carries the +x side to -z.
    auto at = [&](float x, float y, float z) {
        x *= size.x / 2, y *= size.y / 2, z *= size.z / 2;
        return Vector3{c.x + x * cs + z * sn, c.y + y, c.z - x * sn + z * cs};
    };
    auto dir = [&](float x, float y, float z) {
        return Vector3{x * cs + z * sn, y, -x * sn + z * cs};
    };
    auto t = [&](float metres) { return tile > 0 ? metres / tile : 1.0f; };
    // Sides: +x, -x, +z, -z; then top and bottom.
    Quad(sub, at(1, -1, -1), at(1, -1, 1), at(1, 1, 1), at(1, 1, -1), dir(1, 0, 0), t(size.z),
         t(size.y));
    Quad(sub, at(-1, -1, 1), at(-1, -1, -1), at(-1, 1, -1), at(-1, 1, 1), dir(-1, 0, 0), t(size.z),
         t(size.y));
    Quad(sub, at(1, -1, 1), at(-1, -1, 1), at(-1, 1, 1), at(1, 1, 1), dir(0, 0, 1), t(size.x),
         t(size.y));
    Quad(sub, at(-1, -1, -1), at(1, -1, -1), at(1, 1, -1), at(-1, 1, -1), dir(0, 0, -1), t(size.x),
         t(size.y));
    Quad(sub, at(-1, 1, -1), at(1, 1, -1), at(1, 1, 1), at(-1, 1, 1), dir(0, 1, 0), t(size.x),
         t(size.z));
    if (bottom) {
        Quad(sub, at(-1, -1, -1), at(-1, -1, 1), at(1, -1, 1), at(1, -1, -1), dir(0, -1, 0),
             t(size.x), t(size.z));
    }
}

void MeshMaker::Prism(int sub, Vector3 base, float bottom, float top, float height, int sides,
                      float turn) {
    const Vector3 apex = base + Vector3{0, height, 0};
    for (int k = 0; k < sides; ++k) {
        // `turn` counts in sides, not degrees: with 4 sides, 0 puts a corner on +z, while 0.5
        // turns the ring by 45 degrees and puts a flat side there.
        const float a0 = (k + turn) * 2 * kPi / sides, a1 = (k + 1 + turn) * 2 * kPi / sides;
        const Vector3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        const Vector3 b0 = base + d0 * bottom, b1 = base + d1 * bottom;
        const Vector3 t0 = apex + d0 * top, t1 = apex + d1 * top;
        // The side's normal leans up as the radius shrinks.
        Vector3 out = (d0 + d1).normalized();
        // A radius going from 3 to 0 over a height of 4 gives 4 outward and 3 up, square to a
        // slope running 3 in and 4 up.
        Vector3 n = out * height + Vector3{0, bottom - top, 0};
        float u0 = static_cast<float>(k) / sides, u1 = static_cast<float>(k + 1) / sides;
        // A cone's two top corners coincide, so one triangle makes the side; otherwise each side
        // also brings its wedge of the top cap. The base stays open.
        if (top > 0) {
            Tri(sub, b0, b1, t1, n, {u0, 0}, {u1, 0}, {u1, 1});
            Tri(sub, b0, t1, t0, n, {u0, 0}, {u1, 1}, {u0, 1});
            Tri(sub, t0, t1, apex, {0, 1, 0}, {u0, 1}, {u1, 1}, {0.5f, 1});
        } else {
            Tri(sub, b0, b1, apex, n, {u0, 0}, {u1, 0}, {0.5f, 1});
        }
    }
}

void MeshMaker::Blob(int sub, Vector3 c, Vector3 radii) {
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    auto scale = [&](Vector3 d) {
        d = d.normalized();
        return c + Vector3{d.x * radii.x, d.y * radii.y, d.z * radii.z};
    };
    // Each octahedron face split in four, the new corners pushed out to the ellipsoid.
    for (int sx : {0, 1}) {
        for (int sy : {2, 3}) {
            for (int sz : {4, 5}) {
                Vector3 a = axes[sx], b = axes[sy], d = axes[sz];
                Vector3 ab = (a + b) * 0.5f, bd = (b + d) * 0.5f, da = (d + a) * 0.5f;
                const Vector3 tris[4][3] = {{a, ab, da}, {ab, b, bd}, {da, bd, d}, {ab, bd, da}};
                for (const auto& t : tris) {
                    Vector3 p0 = scale(t[0]), p1 = scale(t[1]), p2 = scale(t[2]);
                    // Taken before the stretch to `radii`, so a flattened blob is still shaded
                    // like a round ball.
                    Vector3 n = (t[0] + t[1] + t[2]).normalized();
                    Tri(sub, p0, p1, p2, n);
                }
            }
        }
    }
}

Mesh MeshMaker::Take(const char* name) {
    m_.name = name;
    for (size_t s = 0; s < idx_.size(); ++s) m_.SetTriangles(idx_[s], static_cast<int>(s));
    m_.RecalculateBounds();
    Mesh out = std::move(m_);
    // A moved-from mesh has no dependable contents, so a fresh one takes its place before the next
    // Tri.
    m_ = Mesh();
    for (auto& i : idx_) i.clear();
    return out;
}

}  // namespace paddock::trackbuilder

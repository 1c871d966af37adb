#include "engine/bullet/RayShapes.h"

#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace paddock {

bool RayShapes::Test(const btCollisionShape& shape, const btTransform& world, const btVector3& from,
                     const btVector3& dir, btScalar maxT, btScalar& t, btVector3& normal,
                     bool& handled) {
    // Into the shape's own frame; the rotation keeps `dir` a unit vector.
    const btMatrix3x3& basis = world.getBasis();
    btVector3 o = basis.transpose() * (from - world.getOrigin());
    btVector3 d = basis.transpose() * dir;
    btVector3 n;
    bool hit = false;
    handled = true;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            // Bullet keeps the margin inside the half extents; the surface is the full box.
            hit = Box(box.getHalfExtentsWithMargin(), o, d, maxT, t, n);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            hit = Sphere(static_cast<const btSphereShape&>(shape).getRadius(), o, d, maxT, t, n);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            hit = Capsule(cap.getRadius(), cap.getHalfHeight(), cap.getUpAxis(), o, d, maxT, t, n);
            break;
        }
        default:
            handled = false;
            return false;
    }
    if (hit) normal = basis * n;
    return hit;
}

bool RayShapes::BoxHit(const btVector3& half, const btTransform& world, const btVector3& from,
                       const btVector3& dir, btScalar maxT, btScalar& t, btVector3& normal) {
    const btMatrix3x3& basis = world.getBasis();
#if defined(__SSE2__)
    // IntoFrame() lane by lane (row i of the basis times part i of the vector, summed in
    // Bullet's order), and the tests of Inside() and Leaves() on all three axes at once.
    const __m128 r0 = _mm_loadu_ps(basis[0].m_floats), r1 = _mm_loadu_ps(basis[1].m_floats),
                 r2 = _mm_loadu_ps(basis[2].m_floats);
    auto into = [&](__m128 v) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(r0, _mm_shuffle_ps(v, v, 0x00)),
                                     _mm_mul_ps(r1, _mm_shuffle_ps(v, v, 0x55))),
                          _mm_mul_ps(r2, _mm_shuffle_ps(v, v, 0xAA)));
    };
    const __m128 o4 =
        into(_mm_sub_ps(_mm_loadu_ps(from.m_floats), _mm_loadu_ps(world.getOrigin().m_floats)));
    const __m128 h4 = _mm_loadu_ps(half.m_floats), signBit = _mm_set1_ps(-0.0f);
    if ((_mm_movemask_ps(_mm_cmple_ps(_mm_andnot_ps(signBit, o4), h4)) & 7) == 7) return false;
    const __m128 d4 = into(_mm_loadu_ps(dir.m_floats));
    const __m128 beyond = _mm_and_ps(_mm_cmpgt_ps(o4, h4), _mm_cmpgt_ps(d4, _mm_set1_ps(-1e-12f)));
    const __m128 before = _mm_and_ps(_mm_cmplt_ps(o4, _mm_xor_ps(h4, signBit)),
                                     _mm_cmplt_ps(d4, _mm_set1_ps(1e-12f)));
    if ((_mm_movemask_ps(_mm_or_ps(beyond, before)) & 7) != 0) return false;
    btVector3 o, d;
    _mm_storeu_ps(o.m_floats, o4);
    _mm_storeu_ps(d.m_floats, d4);
#else
    const btVector3 o = IntoFrame(basis, from - world.getOrigin());
    if (Inside(half, o)) return false;  // before turning the direction, which is then not needed
    const btVector3 d = IntoFrame(basis, dir);
    if (Leaves(half, o, d)) return false;
#endif
    btVector3 n;
    if (!Slabs(half, o, d, maxT, t, n)) return false;
    normal = OutOfFrame(basis, n);
    return true;
}

bool RayShapes::Box(const btVector3& half, const btVector3& o, const btVector3& d, btScalar maxT,
                    btScalar& t, btVector3& n) {
    if (Inside(half, o) || Leaves(half, o, d)) return false;
    return Slabs(half, o, d, maxT, t, n);
}

bool RayShapes::Leaves(const btVector3& half, const btVector3& o, const btVector3& d) {
    // Most rays that come near a car's box pass it by, many starting beyond a face and going
    // no nearer to it. Slabs() would find each such ray a miss too, at that face's axis: along
    // the face (|d| < 1e-12, beyond it), or leaving it behind (both slab distances below zero,
    // as the half extents are never negative). Found first, without a division.
    return (o.x() > half.x() && d.x() > -1e-12f) || (o.x() < -half.x() && d.x() < 1e-12f) ||
           (o.y() > half.y() && d.y() > -1e-12f) || (o.y() < -half.y() && d.y() < 1e-12f) ||
           (o.z() > half.z() && d.z() > -1e-12f) || (o.z() < -half.z() && d.z() < 1e-12f);
}

bool RayShapes::Slabs(const btVector3& half, const btVector3& o, const btVector3& d, btScalar maxT,
                      btScalar& t, btVector3& n) {
    btScalar enter = 0, exit = maxT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > half[i]) return false;
            continue;
        }
        btScalar inv = 1 / d[i];
        btScalar t0 = (-half[i] - o[i]) * inv, t1 = (half[i] - o[i]) * inv;
        btScalar s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        if (t1 < exit) exit = t1;
        if (enter > exit) return false;
    }
    if (axis < 0) return false;
    t = enter;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

bool RayShapes::Sphere(btScalar r, const btVector3& o, const btVector3& d, btScalar maxT,
                       btScalar& t, btVector3& n) {
    btScalar c = o.dot(o) - r * r;
    if (c <= 0) return false;
    btScalar b = o.dot(d);
    if (b > 0) return false;
    btScalar h = b * b - c;
    if (h < 0) return false;
    t = -b - std::sqrt(h);
    if (t > maxT) return false;
    n = (o + d * t) / r;
    return true;
}

bool RayShapes::Capsule(btScalar r, btScalar halfHeight, int axis, const btVector3& o,
                        const btVector3& d, btScalar maxT, btScalar& t, btVector3& n) {
    btVector3 a(0, 0, 0), b(0, 0, 0);
    a[axis] = -halfHeight;
    b[axis] = halfHeight;
    btVector3 ba = b - a, oa = o - a;
    btScalar baba = ba.dot(ba);
    // Inside: closer to the axis segment than the radius.
    btScalar along = baba > 0 ? btClamped(oa.dot(ba) / baba, btScalar(0), btScalar(1)) : 0;
    if ((o - (a + ba * along)).length2() <= r * r) return false;
    btScalar best = BT_LARGE_FLOAT;
    btScalar bard = ba.dot(d), baoa = ba.dot(oa), rdoa = d.dot(oa), oaoa = oa.dot(oa);
    btScalar qa = baba - bard * bard;
    if (qa > 1e-9f) {
        btScalar qb = baba * rdoa - baoa * bard;
        btScalar qc = baba * oaoa - baoa * baoa - r * r * baba;
        btScalar h = qb * qb - qa * qc;
        if (h >= 0) {
            btScalar tc = (-qb - std::sqrt(h)) / qa;
            btScalar y = baoa + tc * bard;
            if (tc >= 0 && y > 0 && y < baba) best = tc;
        }
    }
    if (best == BT_LARGE_FLOAT) {
        for (const btVector3* cap : {&a, &b}) {
            btVector3 oc = o - *cap;
            btScalar qb = oc.dot(d), qc = oc.dot(oc) - r * r;
            btScalar h = qb * qb - qc;
            if (h < 0) continue;
            btScalar tc = -qb - std::sqrt(h);
            if (tc >= 0 && tc < best) best = tc;
        }
    }
    if (best > maxT) return false;
    t = best;
    btVector3 p = o + d * t;
    btScalar s = baba > 0 ? btClamped((p - a).dot(ba) / baba, btScalar(0), btScalar(1)) : 0;
    n = (p - (a + ba * s)).normalized();
    return true;
}

}  // namespace paddock

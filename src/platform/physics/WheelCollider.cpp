#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/IPhysicsWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(WheelCollider)

namespace {
// Spin is integrated in a few sub-steps; the road's stiffness is taken implicitly, so a light
// wheel under a heavy load cannot oscillate.
constexpr int kSpinSubsteps = 4;
// Below this speed (m/s) slips are measured against it, so that they stay finite at rest.
constexpr float kMinSlipSpeed = 1.0f;
// Spin limit in the air, and the least one on the road (where it is twice the rolling spin):
// stops an unloaded driven wheel from running away.
constexpr float kMaxSpin = 300.0f;  // rad/s

float SignOf(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// A steering turn whose half angle has a sine of ±0 and a cosine of 1 (no steering) is made of
// signed zeros and a 1. Turning by it gives back the other operand's bits as long as none of
// that operand's parts is zero, infinite or not a number: every sum in the product then adds
// only signed zeros to one nonzero finite term. Such a turn is left out.
bool NoTurn(const Quaternion& steer) {
    return steer.y == 0 && steer.w == 1;  // its x and z are 0 × the sine
}
bool Plain(float v) {
    float a = std::fabs(v);
    return a > 0 && a <= std::numeric_limits<float>::max();
}
bool Plain(Vector3 v) {
    return Plain(v.x) && Plain(v.y) && Plain(v.z);
}
bool Plain(const Quaternion& q) {
    return Plain(q.x) && Plain(q.y) && Plain(q.z) && Plain(q.w);
}

void ApplyBrake(float& omega, float brakeTorque, float inertia, float h) {
    if (brakeTorque <= 0) return;
    float d = brakeTorque / inertia * h;
    omega = std::fabs(omega) <= d ? 0.0f : omega - SignOf(omega) * d;
}
}  // namespace

float WheelCollider::rpm() const {
    return omega_ * 60.0f / (2.0f * Mathf::PI);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    hit = grounded_ ? hit_ : WheelHit{};
    return grounded_;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Quaternion rot = transform()->rotation();
    float travel = std::max(suspensionDistance, 0.0f);
    float drop = grounded_ ? std::clamp(hitDistance_ - radius, 0.0f, travel) : travel;
    position = SuspensionTop() - up() * drop;
    const Quaternion& steer = SteerTurn();
    Quaternion steered = NoTurn(steer) && Plain(rot) ? rot : rot * steer;
    rotation = steered * Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

Vector3 WheelCollider::SuspensionTop() const {
    return kept_.top.Of(*transform(), center);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) {
            if (rb->enabled()) return rb;
        }
    }
    return nullptr;
}

void WheelCollider::OnEnable() {
    if (IPhysicsWorld* w = Physics::world()) w->Add(this);
}
void WheelCollider::OnDisable() {
    if (IPhysicsWorld* w = Physics::world()) w->Remove(this);
    grounded_ = false;
    hit_ = {};
}

// Filled phase by phase: nothing is read before the phase that works it out has run (left
// without starting values, as the step's own locals would be).
struct WheelCollider::StepState {
    float dt;
    float h;  // one spin sub-step (s)
    Quaternion rot;
    Vector3 up, top;
    float travel, r, rayLength;  // (m)
    float inertia;               // of the wheel about its axle (kg·m²)
    float share;                 // of the body's mass this wheel stops (kg)
    Vector3 p, n;                // the contact point and the ground's normal
    Vector3 v;                   // the body's velocity at the contact, relative to the ground
    float load;                  // (N)
    float grip;                  // the ground's share of the tyre curves
    float rolling;               // the ground's rolling drag per newton of load
    Vector3 fwd, side;
    float vLong, vLat;
    float sy, fy, fyMax;  // sideways slip angle and force (N)
    float sx, fx;         // forward slip and force (N)
    float fRoll;          // rolling drag along the rolling direction (N)
};

void WheelCollider::Simulate(Rigidbody& body, float dt) {
    if (!(dt > 0)) return;
    // The ground hit stays apart from the step's values: it goes out to the physics world,
    // and the values, kept to the step itself, stay in registers.
    StepState s;
    RaycastHit ground;
    Measure(body, dt, s);
    const bool touching = ProbeGround(body, s, ground);
    grounded_ = touching;
    if (!touching) {
        SpinInTheAir(s);
        return;
    }
    hitDistance_ = ground.distance;
    SuspensionLoad(body, ground, s);
    GroundSurface(ground, s);
    TyreAxes(s);
    SidewaysForce(s);
    ForwardForce(s);
    RollingDrag(s);
    ApplyForces(body, ground, s);
    KeepContact(ground, s);
}

// The phases, in the order Simulate() runs them. Each is called from there alone, and made part
// of it: the step's values then stay in registers instead of going through memory.

[[gnu::always_inline]] inline void WheelCollider::Measure(const Rigidbody& body, float dt,
                                                          StepState& s) const {
    s.dt = dt;
    s.rot = transform()->rotation();
    s.up = this->up();
    s.top = SuspensionTop();
    s.travel = std::max(suspensionDistance, 0.0f);
    s.r = std::max(radius, 0.01f);
    s.rayLength = s.travel + s.r;
    s.inertia = std::max(0.5f * mass * s.r * s.r, 1e-3f);
    s.h = dt / kSpinSubsteps;
    s.share = sprungMass_ > 0 ? sprungMass_ : body.mass * 0.25f;
}

[[gnu::always_inline]] inline bool WheelCollider::ProbeGround(Rigidbody& body, const StepState& s,
                                                              RaycastHit& ground) const {
    IPhysicsWorld* w = Physics::world();
    if (!w) return false;
    RaycastQuery q;
    q.origin = s.top;
    q.direction = -s.up;
    q.maxDistance = s.rayLength;
    q.layerMask = LayerMask::CollisionMask(gameObject()->layer);
    q.ignoreBody = &body;
    return w->Raycast(q, ground);
}

[[gnu::always_inline]] inline void WheelCollider::SpinInTheAir(const StepState& s) {
    hit_ = {};
    hitDistance_ = s.rayLength;
    for (int k = 0; k < kSpinSubsteps; ++k) {
        omega_ +=
            (motorTorque - wheelDampingRate * omega_) * s.h / (s.inertia + wheelDampingRate * s.h);
        ApplyBrake(omega_, brakeTorque, s.inertia, s.h);
    }
    omega_ = std::clamp(omega_, -kMaxSpin, kMaxSpin);
    spinAngle_ = Mathf::Repeat(spinAngle_ + omega_ * s.dt * Mathf::Rad2Deg, 360.0f);
}

[[gnu::always_inline]] inline void WheelCollider::SuspensionLoad(const Rigidbody& body,
                                                                 const RaycastHit& ground,
                                                                 StepState& s) const {
    // The spring holds the wheel's share of the weight at the target position.
    s.p = ground.point;
    s.n = ground.normal;
    Vector3 groundVelocity =
        ground.rigidbody ? ground.rigidbody->GetPointVelocity(s.p) : Vector3::zero();
    s.v = body.GetPointVelocity(s.p) - groundVelocity;
    float compression = s.rayLength - ground.distance;
    float compressionSpeed = -Vector3::Dot(s.v, s.up);
    float g = Physics::gravity().magnitude();
    float x = std::min(compression, s.travel);
    float load = sprungMass_ * g +
                 suspensionSpring.spring * (x - suspensionSpring.targetPosition * s.travel) +
                 suspensionSpring.damper * compressionSpeed;
    if (compression > s.travel) {
        // Bottomed out: a stiff bump stop that also takes the closing speed out.
        load += suspensionSpring.spring * 10.0f * (compression - s.travel);
        if (compressionSpeed > 0) load += s.share * compressionSpeed / s.dt;
    }
    s.load = std::max(load, 0.0f);
}

[[gnu::always_inline]] inline void WheelCollider::GroundSurface(const RaycastHit& ground,
                                                                StepState& s) const {
    const Collider* c = ground.collider.get();
    s.grip = c ? std::max(c->material.tyreGrip, 0.0f) : 1.0f;
    s.rolling = c ? std::max(c->material.rollingResistance, 0.0f) : 0.0f;
}

[[gnu::always_inline]] inline void WheelCollider::TyreAxes(StepState& s) const {
    // The kept turn about the wheel's own up axis holds the sine and cosine of the same half
    // angle: its y is 1 × the sine, its w the cosine.
    const Quaternion& turn = SteerTurn();
    Vector3 ahead = s.rot * Vector3::forward();
    Vector3 heading =
        NoTurn(turn) && Plain(ahead)
            ? ahead
            : Quaternion::AngleAxis(Quaternion::HalfAngle::Of(turn.y, turn.w), s.up.normalized()) *
                  ahead;
    s.fwd = Vector3::ProjectOnPlane(heading, s.n).normalized();
    if (s.fwd == Vector3::zero()) s.fwd = heading;
    s.side = Vector3::Cross(s.n, s.fwd).normalized();
    s.vLong = Vector3::Dot(s.v, s.fwd);
    s.vLat = Vector3::Dot(s.v, s.side);
}

[[gnu::always_inline]] inline void WheelCollider::SidewaysForce(StepState& s) const {
    const WheelFrictionCurve& sc = sidewaysFriction;
    s.sy = std::atan2(s.vLat, std::max(std::fabs(s.vLong), kMinSlipSpeed));
    const float grip = sc.stiffness * s.grip;
    s.fyMax = grip * sc.extremumValue * s.load;
    s.fy = -SignOf(s.sy) * sc.Evaluate(s.sy) * grip * s.load;
    // At a crawl the curve would overshoot: never more than stops this wheel's share in a step.
    float fyStop = s.share * std::fabs(s.vLat) / s.dt;
    if (std::fabs(s.fy) > fyStop) s.fy = SignOf(s.fy) * fyStop;
}

[[gnu::always_inline]] inline void WheelCollider::ForwardForce(StepState& s) {
    const WheelFrictionCurve& fc = forwardFriction;
    const float load = s.load, r = s.r, vLong = s.vLong, fy = s.fy, fyMax = s.fyMax;
    const float grip = fc.stiffness * s.grip;
    float fxMax = grip * fc.extremumValue * load;
    // The road's stiffness over the slip's denominator, its numerator the same in every sub-step.
    const float roadNumerator = fc.InitialSlope() * grip * load * r * r;
    float sumFx = 0, sumEllipse = 0, sx = 0;
    for (int k = 0; k < kSpinSubsteps; ++k) {
        float surface = omega_ * r;
        float denom = std::max({std::fabs(vLong), std::fabs(surface), kMinSlipSpeed});
        sx = (surface - vLong) / denom;
        float fx = SignOf(sx) * fc.Evaluate(sx) * grip * load;
        float ellipse = 1.0f;
        if (fxMax > 0 && fyMax > 0) {
            ellipse = std::max(
                1.0f, std::sqrt((fx / fxMax) * (fx / fxMax) + (fy / fyMax) * (fy / fyMax)));
        }
        fx /= ellipse;
        float roadStiffness = roadNumerator / denom;
        float torque = motorTorque - fx * r - wheelDampingRate * omega_;
        omega_ += torque * s.h / (s.inertia + (roadStiffness + wheelDampingRate) * s.h);
        ApplyBrake(omega_, brakeTorque, s.inertia, s.h);
        sumFx += fx;
        sumEllipse += ellipse;
    }
    float fx = sumFx / kSpinSubsteps;
    s.fy /= sumEllipse / kSpinSubsteps;
    if (omega_ == 0 && brakeTorque > 0 && std::fabs(vLong) < kMinSlipSpeed) {
        // A held wheel at a crawl: static grip stops the roll instead of creeping.
        fx = std::clamp(-s.share * vLong / s.dt, -fxMax, fxMax);
    }
    s.fx = fx;
    s.sx = sx;
    float maxSpin = std::max(kMaxSpin, 2.0f * std::fabs(vLong) / r);
    omega_ = std::clamp(omega_, -maxSpin, maxSpin);
    spinAngle_ = Mathf::Repeat(spinAngle_ + omega_ * s.dt * Mathf::Rad2Deg, 360.0f);
}

[[gnu::always_inline]] inline void WheelCollider::RollingDrag(StepState& s) const {
    s.fRoll = 0;
    if (!(s.rolling > 0)) return;
    // Against the rolling direction, never more than stops this wheel's share in the step, so a
    // car at rest on gravel stays at rest instead of rocking.
    const float drag = s.rolling * s.load;
    const float stop = s.share * std::fabs(s.vLong) / s.dt;
    s.fRoll = -SignOf(s.vLong) * std::min(drag, stop);
}

[[gnu::always_inline]] inline void WheelCollider::ApplyForces(Rigidbody& body,
                                                              const RaycastHit& ground,
                                                              const StepState& s) const {
    Vector3 force = s.up * s.load + s.fwd * (s.fx + s.fRoll) + s.side * s.fy;
    body.AddForceAtPosition(force, s.p + s.up * forceAppPointDistance);
    if (Rigidbody* other = ground.rigidbody.get(); other && !other->isKinematic) {
        other->AddForceAtPosition(-force, s.p);
    }
}

[[gnu::always_inline]] inline void WheelCollider::KeepContact(const RaycastHit& ground,
                                                              const StepState& s) {
    hit_.collider = ground.collider;
    hit_.point = s.p;
    hit_.normal = s.n;
    hit_.forwardDir = s.fwd;
    hit_.sidewaysDir = s.side;
    hit_.force = s.load;
    hit_.forwardSlip = s.sx;
    hit_.sidewaysSlip = s.sy;
    hit_.triangleIndex = ground.triangleIndex;
}

void WheelCollider::DistributeSprungMass(const Rigidbody& body,
                                         const std::vector<WheelCollider*>& wheels) {
    size_t n = wheels.size();
    if (n == 0) return;
    // A car has four wheels: their numbers fit on the stack, more than a few take the heap.
    constexpr size_t kInPlace = 8;
    double xsIn[kInPlace], zsIn[kInPlace], wIn[kInPlace];
    Vector3 topsIn[kInPlace];
    std::vector<double> xsHeap, zsHeap, wHeap;
    std::vector<Vector3> topsHeap;
    double* xs = xsIn;
    double* zs = zsIn;
    double* w = wIn;
    Vector3* tops = topsIn;
    if (n > kInPlace) {
        xsHeap.resize(n);
        zsHeap.resize(n);
        wHeap.resize(n);
        topsHeap.resize(n);
        xs = xsHeap.data();
        zs = zsHeap.data();
        w = wHeap.data();
        tops = topsHeap.data();
    }
    std::fill(w, w + n, body.mass / double(n));
    // The suspension tops in the body's axes, its inverse transform read once for all of them.
    for (size_t i = 0; i < n; ++i) tops[i] = wheels[i]->SuspensionTop();
    body.transform()->InverseTransformPoints(tops, n);
    Vector3 com = body.centerOfMass();
    for (size_t i = 0; i < n; ++i) {
        Vector3 local = tops[i] - com;
        xs[i] = local.x;
        zs[i] = local.z;
    }
    // Least-norm weights w with sum w = m, sum w x = 0, sum w z = 0 (balance about the centre).
    double sx = 0, sz = 0, sxx = 0, sxz = 0, szz = 0;
    for (size_t i = 0; i < n; ++i) {
        sx += xs[i];
        sz += zs[i];
        sxx += xs[i] * xs[i];
        sxz += xs[i] * zs[i];
        szz += zs[i] * zs[i];
    }
    double a[3][3] = {{double(n), sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
    double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                 a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                 a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    double m = body.mass;
    if (std::fabs(det) > 1e-9) {
        // First column of the inverse times m.
        double y0 = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det * m;
        double y1 = -(a[1][0] * a[2][2] - a[1][2] * a[2][0]) / det * m;
        double y2 = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det * m;
        for (size_t i = 0; i < n; ++i) w[i] = y0 + y1 * xs[i] + y2 * zs[i];
    } else {
        double d2 = n * szz - sz * sz;  // wheels in one line across: balance front to back only
        if (std::fabs(d2) > 1e-9) {
            double y0 = szz / d2 * m, y2 = -sz / d2 * m;
            for (size_t i = 0; i < n; ++i) w[i] = y0 + y2 * zs[i];
        }
    }
    double total = 0;
    for (size_t i = 0; i < n; ++i) total += (w[i] = std::max(w[i], 0.0));
    for (size_t i = 0; i < n; ++i) {
        wheels[i]->sprungMass_ = static_cast<float>(total > 0 ? w[i] * m / total : m / double(n));
    }
}

}  // namespace paddock

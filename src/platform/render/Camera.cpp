/*
 * Derives view and projection matrices from the transform and lens settings, and carries points
 * between world, viewport and pixels. A matrix or aspect set by hand takes the place of the
 * derived one. The render handler and the current camera are shared by all cameras, and Render
 * does nothing until a handler is set.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/ui/Screen.h"

namespace paddock {

namespace {
Camera::RenderHandler& Handler() {
    static Camera::RenderHandler h;
    return h;
}
Ref<Camera>& Current() {
    static Ref<Camera> c;
    return c;
}
}  // namespace

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}

int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    // The casts keep the fraction: 1920 by 1080 gives 1.78, where integer division would give 1.
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

void Camera::SetAspect(float a) {
    // Zero, negative and NaN ratios become 1. Once set, the ratio no longer follows the target's
    // size.
    aspect_ = a > 0 ? a : 1;
    aspectSet_ = true;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (viewSet_) return view_;
    // The world is left-handed (+z forward); camera space looks down -z, so z flips.
    Matrix4x4 world =
        Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
    // Built with unit scale, so scaling the object does not distort the view. A point 5 m ahead
    // gets z = -5.
    return Matrix4x4::Scale({1, 1, -1}) * world.inverse();
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4& m) {
    view_ = m;
    viewSet_ = true;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (projectionSet_) return projection_;
    if (orthographic) {
        // orthographicSize is half the height: 5 with aspect 2 shows 20 by 10 units.
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const Matrix4x4& m) {
    projection_ = m;
    projectionSet_ = true;
}

Matrix4x4 Camera::CalculateObliqueMatrix(Vector4 plane) const {
    // Lengyel's oblique near plane: the far-corner point q of the frustum opposite the plane
    // keeps its depth while the near plane becomes `plane`.
    Matrix4x4 p = projectionMatrix();
    auto sgn = [](float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); };
    // The plane must be in camera space, as q is. Its clip w is 1.
    Vector4 q = p.inverse() * Vector4(sgn(plane.x), sgn(plane.y), 1, 1);
    float d = Vector4::Dot(plane, q);
    // The plane passes through q and cannot be scaled to it, so the ordinary projection is
    // returned.
    if (std::fabs(d) < 1e-12f) return p;
    Vector4 c = plane * (2.0f / d);
    Vector4 row3 = p.GetRow(3);
    // Clip z + w now equals c · v, which is 0 on the plane, so the plane becomes the near limit.
    // At q, c · q = 2 and w = 1 leave z = 1, still at the far limit.
    p.SetRow(2, c - row3);
    return p;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view, 1);
    // Keeps the division finite for a point in the camera's own plane.
    float w = clip.w != 0 ? clip.w : 1e-6f;
    // Clip -1..1 maps to 0..1. The returned z is the distance in front, negative behind the
    // camera, so check it before using x and y.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Matrix4x4 invProj = projectionMatrix().inverse();
    Vector3 ndc{viewport.x * 2 - 1, viewport.y * 2 - 1, -1};
    Vector3 nearView = invProj.MultiplyPoint(ndc);
    Vector3 view;
    if (orthographic || nearView.z == 0) {
        // Parallel rays keep x and y at every depth.
        view = {nearView.x, nearView.y, -viewport.z};
    } else {
        // Along the ray through the near-plane point, at the asked distance in front.
        view = nearView * (viewport.z / -nearView.z);
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z});
}

void Camera::Render() {
    if (Handler()) Handler()(*this);
}

Camera* Camera::main() {
    std::vector<Camera*> all = allCameras();
    for (Camera* c : all) {
        // The first enabled camera with the tag wins, whatever its depth or target.
        if (c->CompareTag("MainCamera")) return c;
    }
    Camera* best = nullptr;
    for (Camera* c : all) {
        // Otherwise the greatest depth among cameras drawing to the screen; a tie keeps the
        // earlier one, and null means there is none.
        if (!c->targetTexture && (!best || c->depth > best->depth)) best = c;
    }
    return best;
}

Camera* Camera::current() {
    return Current().get();
}

void Camera::SetCurrent(Camera* camera) {
    Current() = camera;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Scene* scene = Scene::active();
    if (!scene) return out;
    for (Camera* c : scene->FindObjectsOfType<Camera>()) {
        if (c->enabled()) out.push_back(c);
    }
    return out;
}

void Camera::SetRenderHandler(RenderHandler handler) {
    Handler() = std::move(handler);
}

PADDOCK_REGISTER_COMPONENT(Camera)

}  // namespace paddock

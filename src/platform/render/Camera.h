#pragma once
// A view of the scene. Every enabled camera draws each frame, lowest depth first: cameras with
// a target texture first, then the ones drawing to the screen (the race shows exactly one at a
// time). Camera space follows OpenGL: the camera looks down its -z axis, clip space is -1..1.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Matrix4x4.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"
#include "platform/Vector4.h"
#include "platform/render/RenderTexture.h"

namespace paddock {

class Camera : public Component {
  public:
    enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

    float depth = 0;             ///< drawing order, lower first
    float fieldOfView = 60;      ///< vertical (degrees)
    float nearClipPlane = 0.3f;  ///< (m)
    float farClipPlane = 1000;   ///< (m)
    bool orthographic = false;
    float orthographicSize = 5;  ///< half the view's height (m)
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = -1;                          ///< layers drawn, one bit per layer
    std::shared_ptr<RenderTexture> targetTexture;  ///< null draws to the screen

    static void Reflect(TypeBuilder<Camera>& t) {
        t.Field("depth", &Camera::depth)
            .Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("orthographic", &Camera::orthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("clearFlags", &Camera::clearFlags)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("cullingMask", &Camera::cullingMask);
    }

    /// Width over height: of the target texture or the screen, unless set.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { aspectSet_ = false; }
    int pixelWidth() const;
    int pixelHeight() const;

    /// World to camera space; follows the transform unless set.
    Matrix4x4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m);
    void ResetWorldToCameraMatrix() { viewSet_ = false; }
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    /// Camera to clip space; follows the lens fields unless set.
    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m);
    void ResetProjectionMatrix() { projectionSet_ = false; }
    /// The projection with its near plane replaced by `clipPlane` (camera space: a, b, c, d
    /// with a·x + b·y + c·z + d = 0, the kept side positive).
    Matrix4x4 CalculateObliqueMatrix(Vector4 clipPlane) const;

    /// Screen pixels from the bottom-left, z the distance in front of the camera (m).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// Viewport 0..1 from the bottom-left, z the distance in front of the camera (m).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    /// Draws this camera now, enabled or not (a mirror's reflection camera).
    void Render();

    /// The first enabled camera tagged "MainCamera", else the enabled screen camera with the
    /// highest depth; null when none is enabled.
    static Camera* main();
    /// The camera drawing right now (inside OnWillRenderObject), or null.
    static Camera* current();
    /// Enabled cameras on active objects of the active scene, in hierarchy order.
    static std::vector<Camera*> allCameras();

    // Renderer side.
    using RenderHandler = std::function<void(Camera&)>;
    /// What Render() calls; the renderer installs it. Without one Render() draws nothing.
    static void SetRenderHandler(RenderHandler handler);
    static void SetCurrent(Camera* camera);

  private:
    bool aspectSet_ = false;
    float aspect_ = 1;
    bool viewSet_ = false;
    Matrix4x4 view_;
    bool projectionSet_ = false;
    Matrix4x4 projection_;
};

}  // namespace paddock

/*
 * Draws a planar reflection each time a camera is about to render this object. OnWillRenderObject
 * fetches a hidden camera for that viewer, copies the viewer's settings, mirrors its view across
 * the object's plane, renders into a texture and hands that to the materials. The viewers share
 * one texture but have a camera each, and OnDisable releases both. Global render settings changed
 * on the way are put back before it returns.
 */
#include "camera/MirrorReflection.h"

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/render/FlareLayer.h"
#include "platform/render/GL.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Skybox.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(MirrorReflection)

namespace {
// The engine's water layer never shows in a reflection.
constexpr int kWaterLayer = 4;
}  // namespace

// The flag turns away calls made during the Render below, where the reflection camera may itself
// see a mirror; without it they would nest.
void MirrorReflection::OnWillRenderObject() {
    Renderer* renderer = GetComponent<Renderer>();
    Camera* cam = Camera::current();
    if (!enabled() || !renderer || !renderer->enabled() || !renderer->sharedMaterial() || !cam ||
        s_InsideRendering)
        return;
    s_InsideRendering = true;

    Camera* reflectionCamera = CreateMirrorObjects(*cam);
    const Vector3 pos = transform()->position();
    const Vector3 normal = transform()->up();

    // A global setting, so it is saved here and restored after the render, or later drawing would
    // lose its pixel lights.
    const int oldPixelLightCount = QualitySettings::pixelLightCount();
    if (m_DisablePixelLights) QualitySettings::SetPixelLightCount(0);

    UpdateCameraModes(*cam, *reflectionCamera);

    // The plane is normal · x + d = 0. A floor at height 2 facing up, with no offset, gives d =
    // -2.
    const float d = -Vector3::Dot(normal, pos) - m_ClipPlaneOffset;
    const Matrix4x4 reflection = CalculateReflectionMatrix({normal.x, normal.y, normal.z, d});
    const Vector3 camPos = cam->transform()->position();
    const Vector3 newPos = reflection.MultiplyPoint(camPos);
    // The reflection stands on the right, so world points are mirrored first and then seen through
    // the viewer's own view.
    reflectionCamera->SetWorldToCameraMatrix(cam->worldToCameraMatrix() * reflection);

    // Nothing below the mirror plane (seen from the mirrored eye) may show.
    const Vector4 clipPlane = CameraSpacePlane(*reflectionCamera, pos, normal, 1.0f);
    // Moves the near clip plane onto the mirror. CameraSpacePlane reads the reflection camera's
    // view matrix, so that matrix must be set first.
    reflectionCamera->SetProjectionMatrix(cam->CalculateObliqueMatrix(clipPlane));

    // Clears bit 4 (value 16) from the chosen layers, even if m_ReflectLayers includes it.
    reflectionCamera->cullingMask = ~(1 << kWaterLayer) & m_ReflectLayers;
    reflectionCamera->targetTexture = m_ReflectionTexture;

    // Mirroring reverses the winding of triangles; without the inversion the front faces would be
    // culled and the back faces drawn.
    const bool oldCulling = GL::invertCulling();
    GL::SetInvertCulling(true);
    Transform* rt = reflectionCamera->transform();
    rt->SetPosition(newPos);
    const Vector3 euler = cam->transform()->eulerAngles();
    rt->SetEulerAngles({0, euler.y, euler.z});
    reflectionCamera->Render();
    rt->SetPosition(camPos);
    GL::SetInvertCulling(oldCulling);

    // Materials without this texture slot are left alone.
    for (const std::shared_ptr<Material>& m : renderer->materials) {
        if (m && m->HasTexture("_ReflectionTex"))
            m->SetTexture("_ReflectionTex", m_ReflectionTexture);
    }

    if (m_DisablePixelLights) QualitySettings::SetPixelLightCount(oldPixelLightCount);
    s_InsideRendering = false;
}

void MirrorReflection::OnDisable() {
    if (m_ReflectionTexture) {
        // A destroyed texture reads as none: the materials stop showing its stale picture.
        if (Renderer* renderer = GetComponent<Renderer>()) {
            for (const std::shared_ptr<Material>& m : renderer->materials) {
                if (m && m->GetTexture("_ReflectionTex") == m_ReflectionTexture)
                    m->SetTexture("_ReflectionTex", nullptr);
            }
        }
        m_ReflectionTexture->Release();
        m_ReflectionTexture.reset();
    }
    // The reference is empty if the camera has already been destroyed, so it is checked first.
    for (auto& [id, reflectionCamera] : m_ReflectionCameras) {
        if (Camera* c = reflectionCamera.get()) Object::Destroy(c->gameObject());
    }
    m_ReflectionCameras.clear();
}

// Null for a viewer that has not looked at this mirror yet, or whose reflection camera is gone.
Camera* MirrorReflection::reflectionCameraFor(const Camera& viewer) const {
    auto it = m_ReflectionCameras.find(viewer.GetInstanceID());
    return it == m_ReflectionCameras.end() ? nullptr : it->second.get();
}

Camera* MirrorReflection::CreateMirrorObjects(Camera& current) {
    // A changed m_TextureSize takes effect at the next render, when the old texture is released
    // and a new one made.
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        if (m_ReflectionTexture) m_ReflectionTexture->Release();
        m_ReflectionTexture = std::make_shared<RenderTexture>(m_TextureSize, m_TextureSize, 16);
        m_ReflectionTexture->name = "__MirrorReflection" + std::to_string(GetInstanceID());
        m_ReflectionTexture->isPowerOfTwo = true;
        m_ReflectionTexture->Create();
        m_OldReflectionTextureSize = m_TextureSize;
    }

    // Indexing adds an empty slot for a new viewer. A destroyed camera also reads as empty, so
    // both cases go on to create one.
    Ref<Camera>& slot = m_ReflectionCameras[current.GetInstanceID()];
    if (Camera* existing = slot.get()) return existing;
    GameObject* go = GameObject::Create("Mirror Refl Camera id" + std::to_string(GetInstanceID()) +
                                        " for " + std::to_string(current.GetInstanceID()));
    auto* reflectionCamera = go->AddComponent<Camera>();
    go->AddComponent<Skybox>();
    go->AddComponent<FlareLayer>();
    reflectionCamera->SetEnabled(false);  // drawn on request only
    go->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    slot = reflectionCamera;
    return reflectionCamera;
}

// Repeated for each reflection, so changes to the viewer's settings carry over.
void MirrorReflection::UpdateCameraModes(const Camera& src, Camera& dest) {
    dest.clearFlags = src.clearFlags;
    dest.backgroundColor = src.backgroundColor;
    if (src.clearFlags == Camera::ClearFlags::Skybox) {
        const Skybox* sky = src.GetComponent<Skybox>();
        Skybox* mysky = dest.GetComponent<Skybox>();
        if (mysky) {
            // With no sky material on the viewer, the copy is switched off so that it does not
            // show one set earlier.
            if (!sky || !sky->material) {
                mysky->SetEnabled(false);
            } else {
                mysky->SetEnabled(true);
                mysky->material = sky->material;
            }
        }
    }
    dest.farClipPlane = src.farClipPlane;
    dest.nearClipPlane = src.nearClipPlane;
    dest.orthographic = src.orthographic;
    dest.fieldOfView = src.fieldOfView;
    dest.SetAspect(src.aspect());
    dest.orthographicSize = src.orthographicSize;
}

// Gives the plane in camera space as a unit normal and -(point · normal). The point takes the full
// transform, the normal only the direction part; a sideSign of -1 would face the plane the other
// way.
Vector4 MirrorReflection::CameraSpacePlane(const Camera& cam, Vector3 pos, Vector3 normal,
                                           float sideSign) const {
    const Vector3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const Matrix4x4 m = cam.worldToCameraMatrix();
    const Vector3 cpos = m.MultiplyPoint(offsetPos);
    const Vector3 cnormal = m.MultiplyVector(normal).normalized() * sideSign;
    return {cnormal.x, cnormal.y, cnormal.z, -Vector3::Dot(cpos, cnormal)};
}

// Expects a unit-length normal in x, y, z and the plane's d in w. For the floor at height 2, p =
// (0, 1, 0, -2) gives r(1, 1) = -1 and r(1, 3) = 4, so a point at height 5 lands at -1, three
// below the floor instead of three above.
Matrix4x4 MirrorReflection::CalculateReflectionMatrix(Vector4 p) {
    Matrix4x4 r = Matrix4x4::identity();
    r(0, 0) = 1 - 2 * p.x * p.x;
    r(0, 1) = -2 * p.x * p.y;
    r(0, 2) = -2 * p.x * p.z;
    r(0, 3) = -2 * p.w * p.x;
    r(1, 0) = -2 * p.y * p.x;
    r(1, 1) = 1 - 2 * p.y * p.y;
    r(1, 2) = -2 * p.y * p.z;
    r(1, 3) = -2 * p.w * p.y;
    r(2, 0) = -2 * p.z * p.x;
    r(2, 1) = -2 * p.z * p.y;
    r(2, 2) = 1 - 2 * p.z * p.z;
    r(2, 3) = -2 * p.w * p.z;
    r(3, 0) = 0;
    r(3, 1) = 0;
    r(3, 2) = 0;
    r(3, 3) = 1;
    return r;
}

}  // namespace paddock

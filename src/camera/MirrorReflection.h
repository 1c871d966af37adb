#pragma once
// Makes a flat object (a mirror, a wet and shiny floor) show a live reflection: before a
// camera draws the object, the scene is drawn from that camera mirrored in the object's plane
// (through its position, normal its up axis) into a square texture, which the object's
// materials receive as "_ReflectionTex". One hidden reflection camera per viewing camera.
#include <cstdint>
#include <map>
#include <memory>

#include "platform/Component.h"
#include "platform/Matrix4x4.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/Vector3.h"
#include "platform/Vector4.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace paddock {

class MirrorReflection : public Component {
  public:
    bool m_DisablePixelLights = true;  ///< no per-pixel lights while the reflection is drawn
    int m_TextureSize = 256;           ///< (px) width and height of the reflection
    float m_ClipPlaneOffset = 0.07f;   ///< (m) clipping plane off the mirror plane
    int m_ReflectLayers = -1;          ///< layers that appear in the reflection

    static void Reflect(TypeBuilder<MirrorReflection>& t) {
        t.Field("m_DisablePixelLights", &MirrorReflection::m_DisablePixelLights)
            .Field("m_TextureSize", &MirrorReflection::m_TextureSize)
            .Field("m_ClipPlaneOffset", &MirrorReflection::m_ClipPlaneOffset)
            .Field("m_ReflectLayers", &MirrorReflection::m_ReflectLayers);
    }

    void OnWillRenderObject() override;
    void OnDisable() override;

    /// The reflection in the plane a·x + b·y + c·z + d = 0.
    static Matrix4x4 CalculateReflectionMatrix(Vector4 plane);
    /// The plane through `pos` with normal `normal` (moved off by the clip offset) in the
    /// space of `cam`'s world-to-camera matrix; `sideSign` picks the kept side.
    Vector4 CameraSpacePlane(const Camera& cam, Vector3 pos, Vector3 normal, float sideSign) const;

    std::shared_ptr<RenderTexture> reflectionTexture() const { return m_ReflectionTexture; }
    /// The reflection camera kept for a viewing camera, or null.
    Camera* reflectionCameraFor(const Camera& viewer) const;
    int reflectionCameraCount() const { return static_cast<int>(m_ReflectionCameras.size()); }
    static bool insideRendering() { return s_InsideRendering; }

  private:
    Camera* CreateMirrorObjects(Camera& current);
    static void UpdateCameraModes(const Camera& src, Camera& dest);

    std::map<uint64_t, Ref<Camera>> m_ReflectionCameras;  ///< viewing camera's id → its mirror
    std::shared_ptr<RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
    static inline bool s_InsideRendering = false;
};

}  // namespace paddock

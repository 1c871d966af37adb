#pragma once
// The sun's shadows: a depth picture of the scene seen from the scene's directional light, in
// up to three cascades side by side in one texture, each fitted to a slice of the camera's
// view (the nearest slice gets the finest texels). The lit program looks a pixel up in the
// cascade of its distance, offset along its normal by about a texel so lit surfaces do not
// shadow themselves, and filters one hardware-compared tap (2x2 texels) or four (soft edges).
//
// What casts: every enabled, opaque, unlit-free mesh in the camera's layers whose box stands
// at least kMinCasterHeight tall (the road, markings and kerbs shade nothing worth a pass;
// terrains only receive) and whose shadow, the box drawn out along the light, reaches into the
// camera's view; beyond the first cascade, parts under kMinFarCaster (mirrors, the steering
// wheel) are left out, their shadows a texel or two there. Casters are drawn per mesh, all of a
// mesh's copies and sub-meshes in one instanced call, into each cascade whose box they touch.
// Meshes with the same vertices and triangles (each car's file carries its own copy of the shared
// shape) count as one mesh there (SetShareGeometry; off, each is drawn on its own, as the
// reference).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gl/GlApi.h"
#include "engine/gl/GlInstance.h"
#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlProgram.h"
#include "platform/Matrix4x4.h"
#include "platform/Vector3.h"
#include "platform/Vector4.h"

namespace paddock {

class Mesh;
class Scene;

class GlShadowMap {
  public:
    static constexpr int kMaxCascades = 3;
    static constexpr float kMinCasterHeight = 0.25f;  // (m) a box lower than this casts nothing
    static constexpr float kMinFarCaster = 0.6f;      // (m) longest side, past the first cascade
    static constexpr float kShadowReach = 25;         // (m) how far down a shadow is followed

    struct Settings {
        int cascades = 0;     ///< 0: no shadows
        int size = 2048;      ///< texels a side of one cascade
        float distance = 90;  ///< (m) from the camera to where the shadows fade out
        bool soft = false;    ///< four filtered taps a pixel (else one: a 2x2 filter)
        bool operator==(const Settings&) const = default;
    };
    /// What each quality level (DisplaySettings::Quality as 0, 1, 2) draws.
    static Settings ForQuality(int quality);

    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    bool Init(std::string& error);
    void Configure(const Settings& s) { settings_ = s; }
    const Settings& settings() const { return settings_; }
    void SetShareGeometry(bool on) { shareGeometry_ = on; }

    /// The camera and light one shadow pass is fitted to.
    struct View {
        Matrix4x4 view, proj;
        Vector3 cameraPos, cameraForward;
        float nearClip = 0.3f, farClip = 1000;
        Vector3 lightDir;  ///< the way the light travels, normalised
        int cullingMask = -1;
        const Vector4* planes = nullptr;  ///< the camera's six frustum planes (inside: >= 0)
    };
    /// Fits the cascades to `v` and draws the casters of `scene`; false (and nothing bound)
    /// when the settings ask for no shadows or the driver cannot make the texture.
    bool Draw(Scene& scene, GlMeshCache& meshes, const View& v);

    GLuint texture() const { return texture_; }
    int cascades() const { return settings_.cascades; }
    /// World to the cascade's texture coordinates (x, y in the atlas) and depth (z).
    const Matrix4x4& matrix(int cascade) const { return matrices_[cascade]; }
    /// (m) view depth where each cascade ends.
    const float* ends() const { return ends_; }
    /// (m) how far a pixel is moved along its normal before the look-up, per cascade.
    const float* normalOffsets() const { return offsets_; }
    int casterDraws() const { return casterDraws_; }
    int casterTriangles() const { return casterTriangles_; }

  private:
    struct Caster {
        const GlMeshCache::GpuMesh* mesh = nullptr;
        Matrix4x4 model;
        Vector3 lo, hi;  // world box
    };
    /// The uploaded mesh that stands for every mesh with the same vertices and triangles.
    const GlMeshCache::GpuMesh* Shared(const std::shared_ptr<Mesh>& mesh,
                                       const GlMeshCache::GpuMesh* gpu);
    bool Prepare();
    void Release();
    void DrawCascade(int cascade, const Matrix4x4& lightClip, Vector3 right, Vector3 up, float cx,
                     float cy, float r);

    Settings settings_;
    bool shareGeometry_ = true;
    GlProgram depth_;
    GLuint texture_ = 0, fbo_ = 0, instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    int texWidth_ = 0, texHeight_ = 0, generation_ = -1;
    Matrix4x4 matrices_[kMaxCascades];
    float ends_[kMaxCascades] = {};
    float offsets_[kMaxCascades] = {};
    int casterDraws_ = 0, casterTriangles_ = 0;
    std::vector<Caster> casters_, inCascade_;
    struct Shape {
        std::weak_ptr<Mesh> mesh;
        uint64_t key = 0;
    };
    struct Stand {
        std::weak_ptr<Mesh> mesh;  // alive: its upload is still in the cache
        const GlMeshCache::GpuMesh* gpu = nullptr;
    };
    std::unordered_map<const Mesh*, Shape> shapes_;  // meshes are not changed once uploaded
    std::unordered_map<uint64_t, Stand> stands_;
    std::vector<GlInstance> instances_;
    std::vector<GLsizei> rangeCounts_;
    std::vector<const void*> rangeOffsets_;
};

}  // namespace paddock

/*
 * Draws a scene for one camera. DrawCamera works out the view, fits the shadow map, culls, runs
 * the visible objects' callbacks, and turns what is left into pieces, then groups, then instanced
 * calls fed from one shared buffer. A callback may draw another camera, so each nesting depth has
 * its own Frame, and the target and draw state are set after the callbacks. The target receives
 * opaque groups, skid marks, sky, transparent groups, debug lines, particles and text, in that
 * order. current_ and drawSerial_ save repeated program binds and per-camera uniforms.
 */
#include "engine/gl/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_set>

#include "engine/gl/GlContextState.h"
#include "engine/gl/GlInstance.h"
#include "engine/gl/GlMeshInstancer.h"
#include "engine/gl/GlRenderTarget.h"
#include "engine/gl/GlShaders.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/GL.h"
#include "platform/render/LODGroup.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkidMarks.h"
#include "platform/render/Skybox.h"
#include "platform/render/Terrain.h"
#include "platform/render/TextMesh.h"

namespace paddock {

// A mesh renderer that passed culling. Its materials are not read into pieces yet, because the
// callbacks that run between CollectVisible and BuildPieces may still change them.
struct GlSceneRenderer::Visible {
    MeshRenderer* renderer = nullptr;
    const GlMeshCache::GpuMesh* mesh = nullptr;
    Matrix4x4 model;
    float distance = 0;  // squared, from the camera to the bounds' centre
    int order = 0;       // in the scene's order
};

// One sub-mesh of one renderer (or a terrain) with what its draw needs.
struct GlSceneRenderer::Piece {
    const GlMeshCache::GpuMesh* mesh = nullptr;
    int subMesh = 0;
    // Null for meshes. When set, DrawGroup binds the terrain's splat and layer textures in place
    // of the material's.
    const Terrain* terrain = nullptr;
    unsigned features = 0;
    GLuint texture = 0, reflection = 0;
    float emission = 0, gloss = 0, metallic = 0, bumpScale = 1;
    Color emissive = Color::clear();
    GLuint emissionMap = 0, normalMap = 0;
    Matrix4x4 model;
    Color color;
    float distance = 0;
    int order = 0;

    bool chunked() const { return !mesh->chunks.empty(); }
    // Drawn in one instanced call with `o`: the same everything but the pose and colour.
    bool SharesDrawWith(const Piece& o) const {
        // A chunked piece draws ranges chosen for its own place in the view, so it cannot share a
        // call. DrawGroup takes its uniforms and textures from a group's first piece, so a new
        // field the program reads has to be compared here as well, or the other copies would be
        // drawn with the first one's value.
        return !chunked() && !o.chunked() && mesh == o.mesh && subMesh == o.subMesh &&
               features == o.features && texture == o.texture && reflection == o.reflection &&
               emission == o.emission && gloss == o.gloss && metallic == o.metallic &&
               emissive == o.emissive && emissionMap == o.emissionMap && normalMap == o.normalMap &&
               bumpScale == o.bumpScale && !terrain && !o.terrain;
    }
};

// Pieces [first, first + count) of one list, drawn in one call.
struct GlSceneRenderer::Group {
    // Points at the list and not at a piece, so the list may still grow after the group is made,
    // as f.instanced does.
    const std::vector<Piece>* pieces = nullptr;
    size_t first = 0, count = 0;
    size_t instanceOffset = 0;  // bytes into the instance buffer
    size_t copies = 0;          // instances drawn; `count` (one per piece) when 0
    int order = 0;
};

// The working data of one camera draw, one Frame per nesting depth, so a nested draw cannot
// overwrite the lists its caller is still walking.
struct GlSceneRenderer::Frame {
    Matrix4x4 view, proj, clip;
    Vector4 planes[6];
    Vector3 cameraPos, cameraForward;
    int cullingMask = -1;
    bool shadows = false;                // the shadow map holds this camera's view
    unsigned shadowFeatures = 0;         // the lit program's shadow variant for it
    Vector3 skyAmbient, groundAmbient;   // linear tints of the ambient light from above and below
    Vector3 linearLight, linearAmbient;  // the light's and the ambient colour in linear light
    Vector3 lightDir{0.3f, -0.8f, 0.5f};
    Color lightColor{1, 0.96f, 0.88f, 1};
    Color ambient, fogColor;
    float fogDensity = 0;
    float viewportW = 0, viewportH = 0;
    float pixelsPerMetre = 0;  // at 1 m (perspective) or anywhere (orthographic)
    bool orthographic = false;
    const RenderSettings* settings = nullptr;
    std::vector<Visible> opaqueRenderers, transparentRenderers;
    std::vector<const Terrain*> terrains;
    std::vector<Piece> opaque, transparent, scratch;
    std::vector<Piece> instanced;  // one per batch of the mesh instancer
    std::vector<size_t> sorted;
    std::vector<Group> groups, transparentGroups;
    std::vector<GlInstance> instances;
    std::vector<const ParticleSystem*> particles;
    std::vector<const SkidMarks*> skidMarks;
    std::vector<const DebugLines*> debugLines;
    std::vector<const TextMesh*> texts;
    std::vector<GameObject*> visibleObjects;
    std::vector<Region> visibleRegions;  // where each visible object lies on screen
    std::unordered_set<const GameObject*> called;

    // Empties the lists but keeps their storage. The plain values keep the last draw's contents
    // until DrawCamera writes them, and scratch is cleared by GroupOpaque.
    void Clear() {
        opaqueRenderers.clear();
        transparentRenderers.clear();
        terrains.clear();
        opaque.clear();
        transparent.clear();
        instanced.clear();
        sorted.clear();
        groups.clear();
        transparentGroups.clear();
        instances.clear();
        particles.clear();
        skidMarks.clear();
        debugLines.clear();
        texts.clear();
        visibleObjects.clear();
        visibleRegions.clear();
        called.clear();
    }
};

namespace {
// The settings a scene without its own RenderSettings is drawn with.
const RenderSettings& DefaultSettings() {
    // Lives until the program ends, so a Frame may keep a pointer to it.
    static const RenderSettings s;
    return s;
}

bool Transparent(const Material& m) {
    // The colour's alpha is tested first: 0.98 is transparent whatever the shader, while 0.995
    // leaves it to the shader's name.
    return m.color.a < 0.99f || m.shader.find("Transparent") != std::string::npos ||
           m.shader.find("Fade") != std::string::npos;
}

// A terrain chunk is drawn at the coarsest level whose height error covers at most this much
// of the screen.
constexpr float kMaxErrorPixels = 1.0f;

const std::string& ReflectionTexName() {
    // Static in this and the following helpers, so that a lookup made for each material does not
    // build a new string.
    static const std::string s = "_ReflectionTex";
    return s;
}
const std::string& EmissionName() {
    static const std::string s = "_Emission";
    return s;
}
const std::string& GlossinessName() {
    static const std::string s = "_Glossiness";
    return s;
}
const std::string& MetallicName() {
    static const std::string s = "_Metallic";
    return s;
}
const std::string& BumpScaleName() {
    static const std::string s = "_BumpScale";
    return s;
}
const std::string& EmissionMapName() {
    static const std::string s = "_EmissionMap";
    return s;
}
const std::string& BumpMapName() {
    static const std::string s = "_BumpMap";
    return s;
}

// World-space box of a mesh-space box.
void WorldBox(const Bounds& local, const Matrix4x4& model, Vector3& wlo, Vector3& whi) {
    // Takes the box around the eight transformed corners. Bits 0, 1 and 2 of i pick the high x, y
    // and z, so i = 5 is (hi.x, lo.y, hi.z). The result starts inverted, so the first corner sets
    // both ends. Around a turned object this box is larger than the object, so culling by it errs
    // towards drawing.
    Vector3 lo = local.min(), hi = local.max();
    wlo = {1e30f, 1e30f, 1e30f};
    whi = {-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        Vector3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vector3 w = model.MultiplyPoint3x4(c);
        wlo = Vector3::Min(wlo, w);
        whi = Vector3::Max(whi, w);
    }
}

// A world-space box tested against the frustum's planes.
bool InFrustum(const Vector4* planes, Vector3 wlo, Vector3 whi) {
    for (int k = 0; k < 6; ++k) {
        const Vector4& p = planes[k];
        // The box corner furthest along the plane's normal.
        Vector3 c{p.x >= 0 ? whi.x : wlo.x, p.y >= 0 ? whi.y : wlo.y, p.z >= 0 ? whi.z : wlo.z};
        // If even this corner is behind the plane, the whole box is. A box outside near a corner
        // of the frustum can still pass, which costs a draw but loses nothing.
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < 0) return false;
    }
    return true;
}

bool InFrustum(const Vector4* planes, const Bounds& local, const Matrix4x4& model) {
    Vector3 lo, hi;
    WorldBox(local, model, lo, hi);
    return InFrustum(planes, lo, hi);
}

// The box's extent on screen, or the whole screen when part of it is behind the eye.
// Under an LODGroup (and no MeshInstances of its own), child N of its object is level N and
// shows only while its level is the one the distance picks.
bool AtItsLevel(const GameObject& go, Vector3 cameraPos) {
    const Transform* parent = go.transform()->parent();
    if (!parent) return true;
    const GameObject* owner = parent->gameObject();
    const auto* lod = owner->GetComponent<LODGroup>();
    // A MeshInstances on the owner uses the LODGroup to pick among its own meshes, so the owner's
    // children are then not taken as levels.
    if (!lod || !lod->enabled() || owner->GetComponent<MeshInstances>()) return true;
    const float distance = (parent->position() - cameraPos).magnitude();
    // Measured from the parent and not from the child, so siblings are judged by one distance and
    // no two levels show at once. A negative level matches no sibling index and hides them all.
    return lod->SelectLevel(distance) == go.transform()->GetSiblingIndex();
}

GlSceneRenderer::Region ScreenRegion(const Matrix4x4& clip, Vector3 lo, Vector3 hi) {
    GlSceneRenderer::Region r;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 8; ++i) {
        Vector4 p =
            clip * Vector4{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1};
        // Dividing by a w near or below zero would throw the corner to a wrong place on screen, so
        // the box gives up and the default region is returned.
        if (p.w <= 1e-4f) return r;
        x0 = std::min(x0, p.x / p.w);
        y0 = std::min(y0, p.y / p.w);
        x1 = std::max(x1, p.x / p.w);
        y1 = std::max(y1, p.y / p.w);
    }
    // Clamped to the screen in device coordinates: a corner at x 3 with w 2 lands at 1.5 and
    // becomes 1.
    r.x0 = std::clamp(x0, -1.0f, 1.0f);
    r.y0 = std::clamp(y0, -1.0f, 1.0f);
    r.x1 = std::clamp(x1, -1.0f, 1.0f);
    r.y1 = std::clamp(y1, -1.0f, 1.0f);
    return r;
}

// A colour as the screen shows it, in linear light.
Vector3 Linear(Color c) {
    // The max keeps pow from giving NaN for a negative channel. A channel of 0.5 becomes about
    // 0.22, and values above 1 are not cut.
    auto lin = [](float v) { return std::pow(std::max(v, 0.0f), 2.2f); };
    return {lin(c.r), lin(c.g), lin(c.b)};
}

// The ambient light's tint from a part of the sky, in linear light: its hue at a share, at a
// level of brightness.
Vector3 Tint(Color c, float share, float level) {
    Vector3 l = Linear(c);
    // Dividing by the mean leaves the hue without its brightness, and the floor keeps black from
    // dividing by zero. Linear (0.2, 0.4, 0.6) has mean 0.4 and becomes (0.5, 1, 1.5); with share
    // 0.18 and level 1.15 the result is about (1.05, 1.15, 1.25).
    const float mean = std::max((l.x + l.y + l.z) / 3, 1e-3f);
    l = l * (1.0f / mean);
    return (Vector3{1, 1, 1} * (1 - share) + l * share) * level;
}

void FillInstance(GlInstance& out, const Matrix4x4& model, Color color) {
    for (int i = 0; i < 16; ++i) out.model[i] = model.m[i];
    // The inverse transpose keeps normals at right angles to the surface under uneven scale. The
    // fourth float of each column fills out the vec4 that the attribute reads.
    const Matrix4x4 n = model.inverse().transpose();
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) out.normal[c * 4 + r] = n.m[c * 4 + r];
        out.normal[c * 4 + 3] = 0;
    }
    out.color[0] = color.r;
    out.color[1] = color.g;
    out.color[2] = color.b;
    out.color[3] = color.a;
}

}  // namespace

GlSceneRenderer::GlSceneRenderer() = default;

GlSceneRenderer::~GlSceneRenderer() {
    if (GlContextState::alive() && instanceVbo_) gl().DeleteBuffers(1, &instanceVbo_);
}

// Multiplies the local matrices up the parent chain, each parent on the left. Doing it with
// matrices keeps the shear that uneven scale above a rotation makes, which a single position,
// rotation and scale could not hold.
Matrix4x4 GlSceneRenderer::WorldMatrix(const Transform* t) {
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    }
    return m;
}

bool GlSceneRenderer::Init(std::string& error) {
    if (!sky_.Build(glsl::kSkyVertex, glsl::kSkyFragment, "sky", error)) return false;
    // The plain box variant is built now, so a driver that cannot run the lit program is
    // found at start-up; the others are built when first needed.
    if (!Program(0)) {
        // The driver's own message has already gone to the log in Program, which returns just a
        // null.
        error = "the lit program cannot be built";
        return false;
    }
    if (!sprites_.Init(error)) return false;
    if (!shadows_.Init(error)) return false;
    // The sky reads no vertex attributes, but core GL draws nothing without a vertex array bound,
    // so an empty one is kept for it.
    gl().GenVertexArrays(1, &emptyVao_);
    gl().GenBuffers(1, &instanceVbo_);
    return true;
}

// Returns the variant for a feature set, built on first request. A variant that fails is
// remembered, so its error is logged once and the driver is not asked again at each draw; callers
// have to accept null. The range check comes first because features is used as an index.
GlLitProgram* GlSceneRenderer::Program(unsigned features) {
    if (features >= GlLitProgram::kVariants || litFailed_[features]) return nullptr;
    if (!lit_[features]) {
        auto p = std::make_unique<GlLitProgram>();
        std::string error;
        if (!p->Build(features, error)) {
            litFailed_[features] = true;
            Debug::LogError("Lit program variant " + std::to_string(features) +
                            " does not build: " + error);
            return nullptr;
        }
        lit_[features] = std::move(p);
    }
    return lit_[features].get();
}

bool GlSceneRenderer::ShowsAsReflection(const Region& caller, const Camera& camera) {
    // Only when the calling object's own materials already show this camera's picture as
    // their reflection (from the frame before); anything else gets the whole view.
    if (!caller.object || caller.whole() || !camera.targetTexture) return false;
    auto* r = caller.object->GetComponent<MeshRenderer>();
    if (!r) return false;
    for (const auto& m : r->materials) {
        // Compared by identity. On a mirror's first draw no material holds the picture yet, so the
        // answer is false and the whole view is drawn.
        if (m && m->GetTexture(ReflectionTexName()) == camera.targetTexture) return true;
    }
    return false;
}

// Fills the frame's lists with what this camera may see. visibleObjects and visibleRegions are
// read with one index in the callback loop, so a push to one needs a push to the other.
void GlSceneRenderer::CollectVisible(Scene& scene, Frame& f) {
    auto inMask = [&](const GameObject* go) {
        // A mask of 5 has bits 0 and 2 set and shows layers 0 and 2; layers outside 0..31 have no
        // bit and pass.
        return go->layer < 0 || go->layer > 31 || ((f.cullingMask >> go->layer) & 1) != 0;
    };
    int order = 0;
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled()) continue;
        GameObject* go = r->gameObject();
        if (!inMask(go)) continue;
        Visible v;
        v.renderer = r;
        auto* filter = go->GetComponent<MeshFilter>();
        // The cube stands in just for renderers with no filter, text or particles. A filter whose
        // mesh yields no GPU copy is skipped and gets no box.
        if (filter) {
            v.mesh = meshes_.Get(filter->sharedMesh);
        } else if (!go->GetComponent<TextMesh>() && !go->GetComponent<ParticleSystem>()) {
            // Models built from primitives: a renderer without a mesh is a box of its scale.
            v.mesh = &meshes_.cube();
        }
        if (!v.mesh) continue;
        if (!AtItsLevel(*go, f.cameraPos)) continue;
        v.model = WorldMatrix(go->transform());
        Vector3 lo, hi;
        WorldBox(v.mesh->bounds, v.model, lo, hi);
        if (!InFrustum(f.planes, lo, hi)) continue;
        f.visibleObjects.push_back(go);
        f.visibleRegions.push_back(ScreenRegion(f.clip, lo, hi));
        Vector3 c = v.model.MultiplyPoint3x4(v.mesh->bounds.center);
        // The squared distance is enough, as it is used just to compare one renderer with another.
        v.distance = (c - f.cameraPos).sqrMagnitude();
        v.order = order++;
        bool transparent = false;
        // One transparent material sends the whole renderer, with its other sub-meshes, to the
        // sorted transparent list.
        for (auto& m : r->materials) transparent = transparent || (m && Transparent(*m));
        (transparent ? f.transparentRenderers : f.opaqueRenderers).push_back(v);
    }
    for (Terrain* t : scene.FindObjectsOfType<Terrain>()) {
        if (!t->enabled() || !inMask(t->gameObject())) continue;
        const GlMeshCache::GpuMesh* mesh = meshes_.Get(t->terrainData);
        if (!mesh) continue;
        // Terrains are placed by position alone, without rotation or scale. BuildPieces makes the
        // same matrix, and the two have to agree or chunks would be culled in the wrong place.
        if (!InFrustum(f.planes, mesh->bounds, Matrix4x4::Translate(t->transform()->position())))
            continue;
        f.terrains.push_back(t);
        f.visibleObjects.push_back(t->gameObject());
        // The empty region is the default one, so a reflection drawn from a terrain's callback is
        // not narrowed to a part of the screen.
        f.visibleRegions.push_back({});
    }
    for (ParticleSystem* p : scene.FindObjectsOfType<ParticleSystem>()) {
        if (p->enabled() && p->particleCount() > 0 && inMask(p->gameObject()))
            f.particles.push_back(p);
    }
    for (SkidMarks* m : scene.FindObjectsOfType<SkidMarks>()) {
        if (m->enabled() && inMask(m->gameObject())) f.skidMarks.push_back(m);
    }
    for (DebugLines* d : scene.FindObjectsOfType<DebugLines>()) {
        if (d->enabled()) f.debugLines.push_back(d);
    }
    for (TextMesh* t : scene.FindObjectsOfType<TextMesh>()) {
        if (!t->enabled() || t->text.empty() || !inMask(t->gameObject())) continue;
        // Switching off the mesh renderer on the same object hides its text as well.
        if (auto* r = t->GetComponent<MeshRenderer>(); r && !r->enabled()) continue;
        f.texts.push_back(t);
        f.visibleObjects.push_back(t->gameObject());
        f.visibleRegions.push_back({});
    }
    // Farthest first, as blending needs; equal distances keep the order in which they were found.
    std::stable_sort(f.transparentRenderers.begin(), f.transparentRenderers.end(),
                     [](const Visible& a, const Visible& b) { return a.distance > b.distance; });
}

// Copies into the piece what the draw needs from its material. The features are started afresh
// from the fog bit, so bits for terrain or shadow have to be added after this call. With no
// material the numeric fields keep their defaults.
void GlSceneRenderer::TakeMaterial(const Material* m, unsigned fog, Piece& p) {
    p.color = m ? m->color : Color{1, 0, 1, 1};  // magenta: a renderer with no material
    p.features = fog;
    if (m) {
        p.emission = m->GetFloat(EmissionName());
        p.gloss = m->GetFloat(GlossinessName());
        if (m->mainTexture) {
            p.texture = textures_.Get(m->mainTexture);
            // A picture that resolves to the plain white texture takes the variant without a
            // texture, as multiplying by white changes nothing.
            if (p.texture != textures_.white()) p.features |= GlLitProgram::kTexture;
        }
        if (std::shared_ptr<Texture2D> r = m->GetTexture(ReflectionTexName())) {
            p.reflection = textures_.Get(r);
            p.features |= GlLitProgram::kReflection;
        }
        // A model file's metallic-roughness material: metal tints its highlight, and
        // emission and normal pictures come in their own program variants.
        p.metallic = m->GetFloat(MetallicName());
        // The fourth component is fixed at 0 because SharesDrawWith compares the whole colour
        // while GroupOpaque's rank sorts by red, green and blue alone.
        p.emissive = {m->emissionColor.r, m->emissionColor.g, m->emissionColor.b, 0};
        if (!m->textures.empty()) {
            if (std::shared_ptr<Texture2D> e = m->GetTexture(EmissionMapName())) {
                p.emissionMap = textures_.Get(e);
                p.features |= GlLitProgram::kEmissionMap;
            }
            if (std::shared_ptr<Texture2D> b = m->GetTexture(BumpMapName())) {
                p.normalMap = textures_.Get(b);
                // A normal map whose material sets no scale is used at full strength.
                p.bumpScale =
                    m->floats.count(BumpScaleName()) ? m->GetFloat(BumpScaleName()) : 1.0f;
                p.features |= GlLitProgram::kNormalMap;
            }
        }
    }
}

// After the callbacks: a mirror has set its material's reflection by now.
void GlSceneRenderer::BuildPieces(Frame& f) {
    const unsigned fog = f.fogDensity > 0 ? unsigned{GlLitProgram::kFog} : 0u;
    auto add = [&](const Visible& v, std::vector<Piece>& out) {
        const auto& materials = v.renderer->materials;
        for (size_t s = 0; s < v.mesh->subMeshes.size(); ++s) {
            // An empty sub-mesh would cost a uniform set-up and an instance for no triangles.
            if (v.mesh->subMeshes[s].count == 0) continue;
            Piece p;
            p.mesh = v.mesh;
            p.subMesh = static_cast<int>(s);
            p.model = v.model;
            p.distance = v.distance;
            p.order = v.order;
            // Sub-meshes beyond the last material reuse it: with 2 materials, sub-mesh 4 takes
            // material 1.
            const Material* m =
                materials.empty() ? nullptr : materials[std::min(s, materials.size() - 1)].get();
            TakeMaterial(m, fog, p);
            // Pieces that glow at 0.99 or more, and the magenta ones with no material, stay out of
            // the shadow variants.
            if (f.shadows && m && p.emission < 0.99f) p.features |= f.shadowFeatures;
            out.push_back(p);
        }
    };
    for (const Visible& v : f.opaqueRenderers) add(v, f.opaque);
    for (const Visible& v : f.transparentRenderers) add(v, f.transparent);
    for (const Terrain* t : f.terrains) {
        Piece p;
        p.mesh = meshes_.Get(t->terrainData);
        p.terrain = t;
        p.model = Matrix4x4::Translate(t->transform()->position());
        p.color = Color::white();
        int layers = static_cast<int>(t->terrainData->terrainLayers.size());
        // A terrain with no layers counts as one and one with more than four as four, the range
        // that the two layer bits can hold.
        p.features = GlLitProgram::kTerrain | fog | GlLitProgram::Layers(std::clamp(layers, 1, 4));
        if (f.shadows) p.features |= f.shadowFeatures;
        // Terrains keep their place after the meshes, as they were always drawn.
        p.order = std::numeric_limits<int>::max() / 2 + static_cast<int>(f.opaque.size());
        f.opaque.push_back(p);
    }
}

// Sorts the opaque pieces by draw state, cuts the sorted list into groups that share a call, and
// then orders the groups by the scene. Both orders matter: the first makes long runs, the second
// decides what is drawn first.
void GlSceneRenderer::GroupOpaque(Frame& f) {
    // Sort into runs of pieces that draw together, nearest first inside each run.
    f.sorted.resize(f.opaque.size());
    for (size_t i = 0; i < f.sorted.size(); ++i) f.sorted[i] = i;
    const std::vector<Piece>& ps = f.opaque;
    // Holds the fields SharesDrawWith compares, so pieces that can share a call end up side by
    // side; one left out would split runs but not draw anything wrongly. Meshes are ranked by
    // address, an order with no meaning on screen, which is why the groups are sorted again at the
    // end.
    auto rank = [](const Piece& p) {
        return std::make_tuple(p.chunked() || p.terrain, p.mesh, p.subMesh, p.features, p.texture,
                               p.reflection, p.emission, p.gloss, p.metallic, p.emissionMap,
                               p.normalMap, p.bumpScale, p.emissive.r, p.emissive.g, p.emissive.b);
    };
    std::sort(f.sorted.begin(), f.sorted.end(), [&](size_t a, size_t b) {
        auto ra = rank(ps[a]), rb = rank(ps[b]);
        if (ra != rb) return ra < rb;
        // Drawing the near copies first lets the depth test reject pixels of those behind them.
        if (ps[a].distance != ps[b].distance) return ps[a].distance < ps[b].distance;
        // The index settles ties, so equal pieces keep their order although std::sort is not
        // stable.
        return a < b;
    });
    // The pieces are put in run order, so each run is a contiguous span.
    f.scratch.clear();
    for (size_t i : f.sorted) f.scratch.push_back(ps[i]);
    f.opaque.swap(f.scratch);
    // Each pass takes one run and jumps past it: pieces A A B give groups (0, 2) and (2, 1), as
    // first and count.
    for (size_t i = 0; i < f.opaque.size();) {
        Group g;
        g.pieces = &f.opaque;
        g.first = i;
        g.order = f.opaque[i].order;
        size_t j = i + 1;
        while (j < f.opaque.size() && f.opaque[j].SharesDrawWith(f.opaque[i])) {
            // The run starts with its nearest piece, which need not be the earliest in the scene,
            // so the lowest order is searched for.
            g.order = std::min(g.order, f.opaque[j].order);
            ++j;
        }
        g.count = j - i;
        f.groups.push_back(g);
        i = j;
    }
    // Runs draw in the order of their first member in the scene.
    std::stable_sort(f.groups.begin(), f.groups.end(),
                     [](const Group& a, const Group& b) { return a.order < b.order; });
}

void GlSceneRenderer::GroupTransparent(Frame& f) {
    // Back to front as sorted; only neighbours in that order share a call.
    for (size_t i = 0; i < f.transparent.size();) {
        // With glass A at 30 m, B at 20 m and A again at 10 m this makes three groups; joining the
        // two As would blend one of them on the wrong side of B. The group's order stays 0, since
        // this list is drawn as it stands.
        Group g;
        g.pieces = &f.transparent;
        g.first = i;
        size_t j = i + 1;
        while (j < f.transparent.size() && f.transparent[j].SharesDrawWith(f.transparent[i])) ++j;
        g.count = j - i;
        f.transparentGroups.push_back(g);
        i = j;
    }
}

void GlSceneRenderer::UploadInstances(const Frame& f) {
    const size_t bytes = f.instances.size() * sizeof(GlInstance);
    if (bytes == 0) return;
    gl().BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // An instance is 32 floats, 128 bytes. Ten of them need 1280 bytes and get the 65536 minimum;
    // 600 need 76800 and raise the capacity to 153600, which leaves room for growth before the
    // next step.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes * 2, size_t{64 * 1024});
    // A fresh store each time, so the driver need not wait for draws still reading the last.
    gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                    GL_STREAM_DRAW);
    gl().BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), f.instances.data());
}

// Draws one camera into its target texture, or into screenFbo at the given size when it has none.
// It may be entered again from an object's callback. From ++depth_ onwards it has to run to the
// end, where depth_ and the current camera are put back; an early return in between would leave
// both wrong for the caller.
void GlSceneRenderer::DrawCamera(Camera& camera, GLuint screenFbo, int screenW, int screenH) {
    Scene* scene = camera.gameObject() ? camera.gameObject()->scene() : nullptr;
    if (!scene) scene = Scene::active();
    // depth_ counts the draws already under way, so values 0 to 4 pass and a sixth draw inside the
    // fifth is dropped.
    if (!scene || depth_ > 4) return;  // a runaway chain of nested draws stops here
    Camera* previous = Camera::current();
    ++depth_;
    Camera::SetCurrent(&camera);

    // Frames are held by pointer because a nested draw may grow this vector while f is still in
    // use; the vector moves its pointers, not the frames.
    if (frames_.size() < static_cast<size_t>(depth_)) frames_.push_back(std::make_unique<Frame>());
    Frame& f = *frames_[depth_ - 1];
    f.Clear();
    f.view = camera.worldToCameraMatrix();
    f.proj = camera.projectionMatrix();
    // Taken from the view matrix and not from the transform, so it matches whatever view the
    // camera reports.
    f.cameraPos = f.view.inverse().MultiplyPoint3x4(Vector3::zero());
    f.cullingMask = camera.cullingMask;
    f.clip = f.proj * f.view;
    // Frustum planes from the rows of the clip matrix (left, right, bottom, top, near, far).
    Vector4 r0 = f.clip.GetRow(0), r1 = f.clip.GetRow(1), r2 = f.clip.GetRow(2),
            r3 = f.clip.GetRow(3);
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z. The sum r3 + r0
    // gives w + x, which is negative left of the view: x = -3 with w = 2 gives -1.
    Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) f.planes[i] = planes[i];
    // A reflection drawn for an object shows only under that object on the caller's screen
    // (the lit program samples "_ReflectionTex" at the screen position), so the rest of the
    // view is neither culled in nor shaded.
    Region region;
    if (depth_ > 1 && camera.targetTexture && ShowsAsReflection(callerRegion_, camera)) {
        region = callerRegion_;
        // Two texels more on each side, for the filtering of the texture where it is read.
        const float padX = 4.0f / static_cast<float>(std::max(camera.targetTexture->width(), 1));
        // Device coordinates run from -1 to 1, so a texel is 2 / size wide and two texels are 4 /
        // size, about 0.0078 for a size of 512.
        const float padY = 4.0f / static_cast<float>(std::max(camera.targetTexture->height(), 1));
        region.x0 = std::max(region.x0 - padX, -1.0f);
        region.y0 = std::max(region.y0 - padY, -1.0f);
        region.x1 = std::min(region.x1 + padX, 1.0f);
        region.y1 = std::min(region.y1 + padY, 1.0f);
        // The left bound x / w >= x0 becomes x - x0 * w >= 0, which is r0 - r3 * x0; with x0 = -1
        // it is the r3 + r0 of the full view. The near and far planes stay as they are.
        f.planes[0] = r0 - r3 * region.x0;
        f.planes[1] = r3 * region.x1 - r0;
        f.planes[2] = r1 - r3 * region.y0;
        f.planes[3] = r3 * region.y1 - r1;
    }

    const RenderSettings* rs = RenderSettings::Find();
    f.settings = rs ? rs : &DefaultSettings();
    f.ambient = f.settings->ambientLight;
    f.fogColor = f.settings->fogColor;
    // Fog switched off is the same as density 0, and the density is what decides the kFog variant
    // later.
    f.fogDensity = f.settings->fog ? f.settings->fogDensity : 0;
    // Written again on each draw, because the frame is reused and would otherwise keep the light
    // of its last scene.
    f.lightDir = {0.3f, -0.8f, 0.5f};
    f.lightColor = {1, 0.96f, 0.88f, 1};
    // The first enabled directional light found lights the scene; later ones are ignored, and with
    // none the default above stays.
    for (Light* l : scene->FindObjectsOfType<Light>()) {
        if (!l->enabled() || l->type != Light::Type::Directional) continue;
        f.lightDir = l->transform()->forward();
        f.lightColor = l->color * l->intensity;
        break;
    }
    f.lightDir = f.lightDir.normalized();
    f.cameraForward = f.view.inverse().MultiplyVector({0, 0, -1}).normalized();
    f.linearLight = Linear(f.lightColor);
    f.linearAmbient = Linear(f.ambient);
    f.skyAmbient = Tint(f.settings->skyTopColor, 0.18f, 1.15f);
    f.groundAmbient = Tint(f.settings->groundColor, 0.18f, 0.6f);
    // The last element of a projection matrix is 1 for an orthographic view and 0 for a
    // perspective one.
    f.orthographic = std::fabs(f.proj.m[15]) > 0.5f;
    // The shadow map, fitted to this view, for a camera's own draw: reflections drawn inside
    // another camera's draw do without (they are small and would redraw the map).
    f.shadows = false;
    if (depth_ == 1 && !f.orthographic && shadows_.cascades() > 0) {
        GlShadowMap::View sv;
        sv.view = f.view;
        sv.proj = f.proj;
        sv.cameraPos = f.cameraPos;
        sv.cameraForward = f.cameraForward;
        sv.nearClip = camera.nearClipPlane;
        sv.farClip = camera.farClipPlane;
        sv.lightDir = f.lightDir;
        sv.cullingMask = f.cullingMask;
        sv.planes = f.planes;
        // Runs ahead of the callbacks and of the set-up of this camera's target and viewport, so
        // nothing it binds has to be put back here.
        f.shadows = shadows_.Draw(*scene, meshes_, sv);
        f.shadowFeatures = GlLitProgram::kShadow |
                           (shadows_.settings().soft ? unsigned{GlLitProgram::kSoftShadow} : 0u);
        stats_.shadowDrawCalls += shadows_.casterDraws();
        stats_.shadowTriangles += shadows_.casterTriangles();
        if (f.shadows) {
            // Bound once for the whole draw: DrawGroup binds units 0 to 8, so unit 9 keeps the map
            // from group to group.
            gl().ActiveTexture(GL_TEXTURE0 + GlLitProgram::kShadowUnit);
            gl().BindTexture(GL_TEXTURE_2D, shadows_.texture());
            gl().ActiveTexture(GL_TEXTURE0);
        }
    }

    CollectVisible(*scene, f);
    // Callbacks first: a mirror draws its reflection before this camera draws anything.
    const Region outerCaller = callerRegion_;
    for (size_t k = 0; k < f.visibleObjects.size(); ++k) {
        GameObject* go = f.visibleObjects[k];
        // An object can be listed twice, for instance for its mesh and for its text, but its
        // callbacks run once per camera draw.
        if (!f.called.insert(go).second) continue;
        // Tells a DrawCamera started from the callback which object asked for it and where that
        // object lies on this screen.
        callerRegion_ = f.visibleRegions[k];
        callerRegion_.object = go;
        // Indexed, with the size read again each time, so a callback that adds a component does
        // not invalidate the loop.
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (c->enabled() && !c->destroyPending()) c->OnWillRenderObject();
        }
    }
    // Put back for the draw around this one, which may still be in the middle of its own callback.
    callerRegion_ = outerCaller;
    Camera::SetCurrent(&camera);
    BuildPieces(f);
    GroupOpaque(f);
    GroupTransparent(f);
    for (auto* groups : {&f.groups, &f.transparentGroups}) {
        for (Group& g : *groups) {
            // Offsets are handed out in drawing order, so each group's copies lie together: a
            // first group of 3 takes 384 bytes and the second starts at 384.
            g.instanceOffset = f.instances.size() * sizeof(GlInstance);
            for (size_t i = g.first; i < g.first + g.count; ++i) {
                const Piece& p = (*g.pieces)[i];
                f.instances.emplace_back();
                FillInstance(f.instances.back(), p.model, p.color);
            }
        }
    }
    // Appends to f.instances after the loop above, since data put in earlier would shift the
    // offsets already given out. It has to come before UploadInstances.
    AddMeshInstances(*scene, f);

    GLuint fbo = screenFbo;
    int w = screenW, h = screenH;
    if (camera.targetTexture) {
        GlRenderTarget* t = GlRenderTarget::Of(*camera.targetTexture);
        fbo = t->framebuffer();
        w = t->width();
        h = t->height();
    }
    f.viewportW = static_cast<float>(w);
    f.viewportH = static_cast<float>(h);
    // Element 5 is the projection's vertical scale, 1 for a 90 degree view, so a picture 1080 high
    // gives 540 pixels for a metre at 1 m. The absolute value allows for a projection that is
    // flipped upright.
    f.pixelsPerMetre = 0.5f * f.viewportH * std::fabs(f.proj.m[5]);

    gl().BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl().Viewport(0, 0, w, h);
    if (region.whole()) {
        gl().Disable(GL_SCISSOR_TEST);
    } else {
        // Device coordinates become pixels, rounded outwards so that no partly covered pixel is
        // lost: x0 = -0.5 on a width of 512 gives 128. The scissor limits the clears below as well
        // as the draws.
        const int sx = static_cast<int>(std::floor((region.x0 + 1) * 0.5f * static_cast<float>(w)));
        const int sy = static_cast<int>(std::floor((region.y0 + 1) * 0.5f * static_cast<float>(h)));
        const int ex = static_cast<int>(std::ceil((region.x1 + 1) * 0.5f * static_cast<float>(w)));
        const int ey = static_cast<int>(std::ceil((region.y1 + 1) * 0.5f * static_cast<float>(h)));
        gl().Enable(GL_SCISSOR_TEST);
        gl().Scissor(sx, sy, std::max(ex - sx, 0), std::max(ey - sy, 0));
    }
    // glClear obeys the depth and colour masks, so both have to be open before the clears below.
    gl().DepthMask(GL_TRUE);
    gl().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bool sky = false;
    switch (camera.clearFlags) {
        case Camera::ClearFlags::Skybox: {
            auto* box = camera.GetComponent<Skybox>();
            if (box && box->enabled() && box->material) {
                // A Skybox component with a material gives just a flat clear colour here; the sky
                // pass is then left out.
                Color c = box->material->color;
                gl().ClearColor(c.r, c.g, c.b, 1);
                gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                // The sky fills every pixel the opaque geometry leaves, so no colour clear.
                gl().Clear(GL_DEPTH_BUFFER_BIT);
                sky = true;
            }
            break;
        }
        case Camera::ClearFlags::SolidColor: {
            Color c = camera.backgroundColor;
            gl().ClearColor(c.r, c.g, c.b, c.a);
            gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::ClearFlags::Depth:
            // Keeps the colours already in the target, so this camera's picture is laid over them.
            gl().Clear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }

    gl().Enable(GL_DEPTH_TEST);
    // LEQUAL and not LESS, so the sky at depth 1 passes against a depth buffer cleared to 1.
    gl().DepthFunc(GL_LEQUAL);
    gl().Enable(GL_CULL_FACE);
    gl().CullFace(GL_BACK);
    // Front faces wind clockwise in the game's left-handed frame; the mirror flips that.
    gl().FrontFace(GL::invertCulling() ? GL_CCW : GL_CW);
    gl().Disable(GL_BLEND);

    // A new number makes the values held by the programs out of date. It is taken after the
    // callbacks because nested draws raise it too and leave their own camera's values in the same
    // programs.
    ++drawSerial_;
    current_ = nullptr;
    UploadInstances(f);
    for (const Group& g : f.groups) DrawGroup(g, f);
    // Over the road, under everything see-through.
    if (!f.skidMarks.empty()) {
        current_ = nullptr;
        skidMarks_.Draw(f.skidMarks, Time::time(), f.proj * f.view, f.cameraPos, f.fogDensity,
                        sprites_, textures_.white());
        stats_.renderers += static_cast<int>(f.skidMarks.size());
    }
    // Drawn after the opaque groups, so the sky is shaded just where they left the depth clear,
    // and before the transparent ones, which blend over it.
    if (sky) DrawSky(f);
    if (!f.transparentGroups.empty()) {
        gl().Enable(GL_BLEND);
        // Colour blends by the source's alpha, while alpha itself builds up with factor 1: 0.5
        // over 0.5 gives 0.75, where the colour factors would give 0.5.
        gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                               GL_ONE_MINUS_SRC_ALPHA);
        // Transparent pieces are still tested against the opaque depth but write none, so they do
        // not cut holes in one another.
        gl().DepthMask(GL_FALSE);
        for (const Group& g : f.transparentGroups) DrawGroup(g, f);
        gl().DepthMask(GL_TRUE);
    }
    // After the sky, which would cover lines that write no depth.
    if (!f.debugLines.empty()) {
        current_ = nullptr;
        const Matrix4x4 toWorld = f.view.inverse();
        debugLines_.Draw(f.debugLines, Time::frameCount(), f.proj * f.view, f.cameraPos,
                         toWorld.MultiplyVector(Vector3::right()).normalized(),
                         toWorld.MultiplyVector(Vector3::up()).normalized(), sprites_,
                         textures_.white());
    }
    // Unbound so that later changes to attributes or index buffers do not land in the last mesh's
    // vertex array.
    gl().BindVertexArray(0);
    current_ = nullptr;
    stats_.renderers += static_cast<int>(f.opaqueRenderers.size() + f.transparentRenderers.size() +
                                         f.terrains.size());
    DrawParticles(f);
    DrawTexts(f);
    // Blending, depth writes and the scissor go back to plain values for whatever draws next; a
    // scissor left on would clip that to this camera's region.
    gl().Disable(GL_BLEND);
    gl().DepthMask(GL_TRUE);
    gl().Disable(GL_SCISSOR_TEST);
    ++stats_.cameras;

    --depth_;
    Camera::SetCurrent(previous);
}

// Gives each batch of the mesh instancer one piece, for its material, and one group. The piece's
// model and colour go unread, because the batch's poses and tinted colours are copied straight
// into the instance data.
void GlSceneRenderer::AddMeshInstances(Scene& scene, Frame& f) {
    GlMeshInstancer::View view;
    view.cameraPos = f.cameraPos;
    view.planes = f.planes;
    view.cullingMask = f.cullingMask;
    instancer_.Collect(scene, meshes_, view);
    const unsigned fog = f.fogDensity > 0 ? unsigned{GlLitProgram::kFog} : 0u;
    f.instanced.reserve(instancer_.batches().size());
    for (const GlMeshInstancer::Batch& b : instancer_.batches()) {
        if (b.count == 0) continue;
        Piece p;
        p.mesh = b.mesh;
        p.subMesh = b.subMesh;
        TakeMaterial(b.material, fog, p);
        f.instanced.push_back(p);
        Group g;
        g.pieces = &f.instanced;
        // The piece just pushed is the group's single piece, so count is 1 and the number to draw
        // travels in copies.
        g.first = f.instanced.size() - 1;
        g.count = 1;
        g.copies = b.count;
        // Read before the insert below, while the end of the list is still where this batch will
        // start.
        g.instanceOffset = f.instances.size() * sizeof(GlInstance);
        // After the scene's own meshes, before the terrains.
        g.order = std::numeric_limits<int>::max() / 4;
        f.groups.push_back(g);
        f.instances.insert(f.instances.end(), instancer_.instances().begin() + b.first,
                           instancer_.instances().begin() + b.first + b.count);
    }
    // Counts entries and not objects: a copy with 3 sub-meshes in use adds 3.
    stats_.instances += static_cast<int>(instancer_.instances().size());
}

void GlSceneRenderer::DrawSky(const Frame& f) {
    Matrix4x4 viewRot = f.view;
    // Without the translation the inverse maps screen points to pure directions, so the sky stays
    // put however far the camera travels.
    viewRot.m[12] = viewRot.m[13] = viewRot.m[14] = 0;
    Matrix4x4 inv = (f.proj * viewRot).inverse();
    const RenderSettings& s = *f.settings;
    // At the far plane behind everything: it shows only where the depth is still clear.
    gl().DepthMask(GL_FALSE);
    // The triangle has to show whichever way its corners wind, and the front face may have been
    // flipped for a mirror.
    gl().Disable(GL_CULL_FACE);
    gl().Disable(GL_BLEND);
    sky_.Use();
    current_ = nullptr;
    sky_.Set("uInvViewProj", inv);
    sky_.Set("uTop", s.skyTopColor);
    sky_.Set("uHorizon", s.skyHorizonColor);
    sky_.Set("uGround", s.groundColor);
    // lightDir is the way the light travels, so the sun lies the opposite way.
    sky_.Set("uSunDir", -f.lightDir);
    sky_.Set("uSunColor", Vector3{f.lightColor.r, f.lightColor.g, f.lightColor.b});
    sky_.Set("uCloudCover", s.cloudCover);
    sky_.Set("uCloudColor", s.cloudColor);
    gl().BindVertexArray(emptyVao_);
    gl().DrawArrays(GL_TRIANGLES, 0, 3);
    gl().BindVertexArray(0);
    // The transparent groups after the sky count on culling being on again, and depth writes
    // return to their usual state.
    gl().DepthMask(GL_TRUE);
    gl().Enable(GL_CULL_FACE);
}

// Draws one group with the state of its first piece, which SharesDrawWith has checked against the
// others. The instance data has to be uploaded already.
void GlSceneRenderer::DrawGroup(const Group& g, const Frame& f) {
    const Piece& p = (*g.pieces)[g.first];
    GlLitProgram* prog = Program(p.features);
    // A variant that does not build leaves its group out, while the rest of the scene is still
    // drawn.
    if (!prog) return;
    if (prog != current_) {
        prog->Use();
        current_ = prog;
    }
    // Uniform values stay with the program when another is bound, so they are sent again just when
    // the camera draw has changed.
    if (prog->preparedFor != drawSerial_) {
        // This camera's values, once per program and camera draw.
        prog->preparedFor = drawSerial_;
        gl().UniformMatrix4fv(prog->uView, 1, GL_FALSE, f.view.m);
        gl().UniformMatrix4fv(prog->uProj, 1, GL_FALSE, f.proj.m);
        gl().Uniform3f(prog->uLightDir, f.lightDir.x, f.lightDir.y, f.lightDir.z);
        // In linear light, as the program lights in it.
        gl().Uniform3f(prog->uLightColor, f.linearLight.x, f.linearLight.y, f.linearLight.z);
        gl().Uniform3f(prog->uAmbient, f.linearAmbient.x, f.linearAmbient.y, f.linearAmbient.z);
        gl().Uniform3f(prog->uCameraPos, f.cameraPos.x, f.cameraPos.y, f.cameraPos.z);
        gl().Uniform4f(prog->uFogColor, f.fogColor.r, f.fogColor.g, f.fogColor.b, f.fogColor.a);
        gl().Uniform1f(prog->uFogDensity, f.fogDensity);
        gl().Uniform2f(prog->uViewport, f.viewportW, f.viewportH);
        gl().Uniform3f(prog->uSkyAmbient, f.skyAmbient.x, f.skyAmbient.y, f.skyAmbient.z);
        gl().Uniform3f(prog->uGroundAmbient, f.groundAmbient.x, f.groundAmbient.y,
                       f.groundAmbient.z);
        // The shadow bit is part of the variant, so pieces sharing this program share the bit, and
        // sending these values once per program is enough.
        if (p.features & GlLitProgram::kShadow) {
            // The whole array is sent at its full length, and matrices beyond the cascades in use
            // stay zero.
            float matrices[16 * GlShadowMap::kMaxCascades] = {};
            for (int c = 0; c < shadows_.cascades(); ++c)
                std::copy_n(shadows_.matrix(c).m, 16, matrices + 16 * c);
            gl().UniformMatrix4fv(prog->uShadowMatrix, GlShadowMap::kMaxCascades, GL_FALSE,
                                  matrices);
            const float* e = shadows_.ends();
            const float* o = shadows_.normalOffsets();
            gl().Uniform3f(prog->uCascadeEnd, e[0], e[1], e[2]);
            gl().Uniform3f(prog->uNormalOffset, o[0], o[1], o[2]);
            gl().Uniform3f(prog->uCameraForward, f.cameraForward.x, f.cameraForward.y,
                           f.cameraForward.z);
            // The cascades lie side by side in one texture, so its width is size times their
            // number: size 1024 with 3 cascades gives steps of 1/3072 and 1/1024.
            gl().Uniform2f(
                prog->uShadowTexel,
                1.0f / static_cast<float>(shadows_.settings().size * shadows_.cascades()),
                1.0f / static_cast<float>(shadows_.settings().size));
        }
    }
    // These change from group to group under the same program, so they are sent outside the
    // once-per-camera part above.
    gl().Uniform1f(prog->uEmission, p.emission);
    gl().Uniform1f(prog->uGloss, p.gloss);
    // Blinn-Phong's exponent by the gloss, normalised so a glossy highlight is small and
    // bright, a rough one wide and dim.
    const float shininess = std::exp2(1.0f + 10.0f * p.gloss);
    // A gloss of 0 gives exponent 2 and strength 0.40; a gloss of 0.5 gives 64 and about 2.87.
    gl().Uniform2f(prog->uHighlight, shininess, (shininess + 8.0f) / 25.13f);
    gl().Uniform1f(prog->uMetallic, p.metallic);
    gl().Uniform3f(prog->uEmissive, p.emissive.r, p.emissive.g, p.emissive.b);
    gl().Uniform1f(prog->uBumpScale, p.bumpScale);
    if (p.terrain) {
        const TerrainData& d = *p.terrain->terrainData;
        int n = std::min<int>(static_cast<int>(d.terrainLayers.size()), 4);
        gl().ActiveTexture(GL_TEXTURE1);
        gl().BindTexture(GL_TEXTURE_2D, p.mesh->splat ? p.mesh->splat : textures_.white());
        Vector3 origin = p.terrain->transform()->position();
        float st[16];
        // All four layer units are filled even for fewer layers, so none keeps a picture from a
        // terrain drawn earlier.
        for (int i = 0; i < 4; ++i) {
            const TerrainLayer* layer = i < n ? &d.terrainLayers[i] : nullptr;
            gl().ActiveTexture(GL_TEXTURE2 + i);
            gl().BindTexture(GL_TEXTURE_2D,
                             layer ? textures_.Get(layer->diffuseTexture) : textures_.white());
            Vector2 size = layer ? layer->tileSize : Vector2{15, 15};
            Vector2 off = layer ? layer->tileOffset : Vector2{};
            // The floor keeps zero and negative tile sizes from reaching the program.
            st[i * 4 + 0] = std::max(size.x, 0.01f);
            st[i * 4 + 1] = std::max(size.y, 0.01f);
            // Folds the terrain's origin into the offset, so world positions can be used directly:
            // an origin x of -500 and an offset of 2 store 502, and world x -500 plus 502 is 2
            // again.
            st[i * 4 + 2] = off.x - origin.x;
            st[i * 4 + 3] = off.y - origin.z;
        }
        gl().Uniform4fv(prog->uLayerST, 4, st);
        gl().ActiveTexture(GL_TEXTURE0);
    } else {
        // Units are bound for the pictures this variant samples; the others may hold anything, as
        // the program does not read them.
        if (p.features & GlLitProgram::kReflection) {
            gl().ActiveTexture(GL_TEXTURE6);
            gl().BindTexture(GL_TEXTURE_2D, p.reflection);
        }
        if (p.features & GlLitProgram::kEmissionMap) {
            gl().ActiveTexture(GL_TEXTURE7);
            gl().BindTexture(GL_TEXTURE_2D, p.emissionMap);
        }
        if (p.features & GlLitProgram::kNormalMap) {
            gl().ActiveTexture(GL_TEXTURE8);
            gl().BindTexture(GL_TEXTURE_2D, p.normalMap);
        }
        if (p.features & GlLitProgram::kTexture) {
            gl().ActiveTexture(GL_TEXTURE0);
            gl().BindTexture(GL_TEXTURE_2D, p.texture);
        }
        gl().ActiveTexture(GL_TEXTURE0);
    }
    gl().BindVertexArray(p.mesh->vao);
    // Attribute pointers are kept in the bound vertex array and take the buffer bound at that
    // moment, so the mesh's array and then this buffer have to be bound before Point. They are set
    // for each group because the same mesh may be drawn from another offset next time.
    gl().BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    GlInstance::Point(g.instanceOffset);
    if (p.chunked()) {
        DrawChunks(p, f);
        return;
    }
    const auto& range = p.mesh->subMeshes[p.subMesh];
    stats_.triangles += range.count / 3 * static_cast<int>(g.copies ? g.copies : g.count);
    // The indices are 32 bits wide and GL wants a byte offset, so a range that starts at index 300
    // starts at byte 1200.
    gl().DrawElementsInstanced(
        GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(range.first) * 4),
        static_cast<GLsizei>(g.copies ? g.copies : g.count));
}

// Draws the chunks of one sub-mesh that are in view, each at its own level, and joins ranges that
// touch so that fewer go to the driver. The two range lists are members to keep their storage
// between calls.
void GlSceneRenderer::DrawChunks(const Piece& p, const Frame& f) {
    rangeCounts_.clear();
    rangeOffsets_.clear();
    GLsizei runFirst = 0, runCount = 0;
    auto flush = [&] {
        if (runCount == 0) return;
        rangeCounts_.push_back(runCount);
        rangeOffsets_.push_back(
            reinterpret_cast<const void*>(static_cast<uintptr_t>(runFirst) * 4));
        runCount = 0;
    };
    for (const GlMeshCache::GpuMesh::Chunk& c : p.mesh->chunks) {
        if (c.subMesh != p.subMesh) continue;
        Vector3 lo, hi;
        WorldBox(c.bounds, p.model, lo, hi);
        if (!InFrustum(f.planes, lo, hi)) continue;
        int level = 0;
        if (c.levelCount > 1) {
            // Pixels a metre of height error covers at the chunk's nearest point.
            float scale = f.pixelsPerMetre;
            if (!f.orthographic) {
                // Clamping the camera into the box gives the box's nearest point. Inside the box
                // the distance is 0, and the floor of 0.01 keeps the division finite.
                Vector3 near = Vector3::Max(lo, Vector3::Min(f.cameraPos, hi));
                scale /= std::max((near - f.cameraPos).magnitude(), 0.01f);
            }
            // At 540 pixels a metre and 100 m away the scale is 5.4: a level with an error of 0.1
            // m covers 0.54 pixels and is taken, one with 0.3 m covers 1.62 and ends the search. A
            // lone level 0 needs no test.
            while (level + 1 < c.levelCount && c.error[level + 1] * scale <= kMaxErrorPixels)
                ++level;
        }
        const auto& r = c.levels[level];
        stats_.triangles += r.count / 3;
        // Ranges (0, 300) and (300, 300), as first and count, join into (0, 600); a following
        // (900, 300) leaves a gap and starts a new run. Joining depends on the chunks being listed
        // in the order of their indices.
        if (runCount > 0 && runFirst + runCount == r.first) {
            runCount += r.count;  // the next chunk in the index list: one longer range
        } else {
            flush();
            runFirst = r.first;
            runCount = r.count;
        }
    }
    // The loop stores a run when the next one begins, so the last run is still open here and would
    // be lost without this.
    flush();
    if (rangeCounts_.empty()) return;
    if (rangeCounts_.size() == 1) {
        gl().DrawElements(GL_TRIANGLES, rangeCounts_[0], GL_UNSIGNED_INT, rangeOffsets_[0]);
    } else {
        gl().MultiDrawElements(GL_TRIANGLES, rangeCounts_.data(), GL_UNSIGNED_INT,
                               rangeOffsets_.data(), static_cast<GLsizei>(rangeCounts_.size()));
    }
}

// Draws particles as squares that face the camera, built on the processor from the view's right
// and up axes. They are tested against the scene's depth but write none, so their square corners
// hide nothing behind them.
void GlSceneRenderer::DrawParticles(const Frame& f) {
    if (f.particles.empty()) return;
    Matrix4x4 camToWorld = f.view.inverse();
    Vector3 right = camToWorld.MultiplyVector({1, 0, 0}).normalized();
    Vector3 up = camToWorld.MultiplyVector({0, 1, 0}).normalized();
    gl().Enable(GL_BLEND);
    gl().DepthMask(GL_FALSE);
    gl().Disable(GL_CULL_FACE);
    Matrix4x4 vp = f.proj * f.view;
    std::vector<SpriteVertex>& tris = spriteTriangles_;
    // Emitters that blend alike share one draw (every wheel of a field of cars may smoke at
    // once): first those that cover (smoke, dust), then those that glow (flames, sparks).
    for (bool additive : {false, true}) {
        tris.clear();
        for (const ParticleSystem* p : f.particles) {
            if (p->additive != additive) continue;
            for (const auto& q : p->particles()) {
                // Half the size, because the corners are laid out from the centre: a size of 2
                // reaches 1 to each side.
                float s = p->SizeOf(q) * 0.5f;
                Vector3 c = q.position, r = right * s, u = up * s;
                GlSpriteBatch::AddQuad(tris, c - r - u, c + r - u, c + r + u, c - r + u, 0, 0, 1, 1,
                                       p->ColorOf(q));
            }
            ++stats_.renderers;
        }
        if (tris.empty()) continue;
        // GL_ONE keeps all of what is behind and adds to it, so the order of glowing particles
        // among themselves does not matter.
        gl().BlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        sprites_.Draw(tris, textures_.particle(), false, vp);
    }
    gl().DepthMask(GL_TRUE);
}

// Lays out each text in font pixels around its anchor, scales it to metres and places it with the
// object's world matrix. The quads share the particles' vertex list, which is why it is emptied
// first.
void GlSceneRenderer::DrawTexts(const Frame& f) {
    if (f.texts.empty()) return;
    gl().Enable(GL_BLEND);
    gl().BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl().Disable(GL_CULL_FACE);
    gl().DepthMask(GL_FALSE);
    Matrix4x4 vp = f.proj * f.view;
    // Glyphs in a row from the same font page go in one draw, in the same order.
    std::vector<SpriteVertex>& tris = spriteTriangles_;
    tris.clear();
    GLuint atlas = 0;
    for (const TextMesh* t : f.texts) {
        GlFont* font = fonts_.Get(t->font, 64);
        if (!font) continue;
        auto lines = font->Layout(t->text, 0);
        float s = t->lineHeight() / font->lineHeight();  // metres per font pixel
        float step = font->lineHeight() * t->lineSpacing;
        float blockW = 0;
        for (auto& l : lines) blockW = std::max(blockW, l.width);
        float blockH = step * static_cast<float>(lines.size());
        // The anchor counts three columns by three rows: 5 is column 2, row 1, so the block ends
        // at the anchor and is centred on it in height.
        int col = static_cast<int>(t->anchor) % 3, row = static_cast<int>(t->anchor) / 3;
        float left = -blockW * 0.5f * static_cast<float>(col);  // 0, -w/2, -w
        // Row 0 hangs the block below the anchor, row 1 centres it and row 2 stands it on top.
        float top = row == 0 ? 0 : (row == 1 ? blockH * 0.5f : blockH);
        Matrix4x4 model = WorldMatrix(t->transform());
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto& l = lines[i];
            // In a block 100 wide, a line of 60 starts 0, 20 or 40 further in for alignment 0, 1
            // or 2.
            float lx = left + (blockW - l.width) * 0.5f * static_cast<float>(t->alignment);
            float ly = top - step * static_cast<float>(i);  // font pixels up from the anchor
            for (const auto& q : l.quads) {
                // Quads gathered so far belong to the old page and have to be drawn before the
                // switch, or they would be read from the wrong picture.
                if (q.texture != atlas) {
                    sprites_.Draw(tris, atlas, true, vp);
                    tris.clear();
                    atlas = q.texture;
                }
                // Glyph y grows downwards while the object's y grows upwards, hence the minus.
                auto at = [&](float x, float y) {
                    return model.MultiplyPoint3x4({(lx + x) * s, (ly - y) * s, 0});
                };
                GlSpriteBatch::AddQuad(tris, at(q.x0, q.y1), at(q.x1, q.y1), at(q.x1, q.y0),
                                       at(q.x0, q.y0), q.u0, q.v1, q.u1, q.v0, t->color);
            }
        }
        ++stats_.renderers;
    }
    // The loop draws when the page changes, so the last page's quads are still waiting here.
    sprites_.Draw(tris, atlas, true, vp);
    gl().DepthMask(GL_TRUE);
}

}  // namespace paddock

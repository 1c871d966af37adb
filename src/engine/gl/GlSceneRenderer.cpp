#include "engine/gl/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/gl/GlRenderTarget.h"
#include "engine/gl/GlShaders.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Skybox.h"
#include "platform/render/Terrain.h"
#include "platform/render/TextMesh.h"

namespace paddock {

struct GlSceneRenderer::Item {
    const GlMeshCache::GpuMesh* mesh = nullptr;
    Matrix4x4 model;
    std::vector<std::shared_ptr<Material>> materials;  // one per sub-mesh (the last repeats)
    const Terrain* terrain = nullptr;
    float distance = 0;  // from the camera, for sorting transparent ones
};

struct GlSceneRenderer::Frame {
    Matrix4x4 view, proj;
    Vector4 planes[6];
    Vector3 cameraPos;
    int cullingMask = -1;
    Vector3 lightDir{0.3f, -0.8f, 0.5f};
    Color lightColor{1, 0.96f, 0.88f, 1};
    Color ambient, fogColor;
    float fogDensity = 0;
    const RenderSettings* settings = nullptr;
    std::vector<Item> opaque, transparent;
    std::vector<const ParticleSystem*> particles;
    std::vector<const TextMesh*> texts;
    std::vector<GameObject*> visibleObjects;
};

namespace {
// The settings a scene without its own RenderSettings is drawn with.
const RenderSettings& DefaultSettings() {
    static const RenderSettings s;
    return s;
}

bool Transparent(const Material& m) {
    return m.color.a < 0.99f || m.shader.find("Transparent") != std::string::npos ||
           m.shader.find("Fade") != std::string::npos;
}

}  // namespace

Matrix4x4 GlSceneRenderer::WorldMatrix(const Transform* t) {
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    }
    return m;
}

bool GlSceneRenderer::Init(std::string& error) {
    if (!lit_.Build(glsl::kLitVertex, glsl::kLitFragment, "lit", error)) return false;
    if (!sky_.Build(glsl::kSkyVertex, glsl::kSkyFragment, "sky", error)) return false;
    if (!sprites_.Init(error)) return false;
    gl().GenVertexArrays(1, &emptyVao_);
    return true;
}

namespace {
// World-space box of a mesh-space box, tested against the frustum's planes.
bool Visible(const Vector4* planes, const Bounds& local, const Matrix4x4& model) {
    Vector3 lo = local.min(), hi = local.max();
    Vector3 wlo{1e30f, 1e30f, 1e30f}, whi{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        Vector3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vector3 w = model.MultiplyPoint3x4(c);
        wlo = Vector3::Min(wlo, w);
        whi = Vector3::Max(whi, w);
    }
    for (int k = 0; k < 6; ++k) {
        const Vector4& p = planes[k];
        // The box corner furthest along the plane's normal.
        Vector3 c{p.x >= 0 ? whi.x : wlo.x, p.y >= 0 ? whi.y : wlo.y, p.z >= 0 ? whi.z : wlo.z};
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < 0) return false;
    }
    return true;
}
}  // namespace

void GlSceneRenderer::CollectVisible(Scene& scene, Frame& f) {
    auto inMask = [&](const GameObject* go) {
        return go->layer < 0 || go->layer > 31 || ((f.cullingMask >> go->layer) & 1) != 0;
    };
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled()) continue;
        GameObject* go = r->gameObject();
        if (!inMask(go)) continue;
        Item item;
        auto* filter = go->GetComponent<MeshFilter>();
        if (filter) {
            item.mesh = meshes_.Get(filter->sharedMesh);
        } else if (!go->GetComponent<TextMesh>() && !go->GetComponent<ParticleSystem>()) {
            // Models built from primitives: a renderer without a mesh is a box of its scale.
            item.mesh = &meshes_.cube();
        }
        if (!item.mesh) continue;
        item.model = WorldMatrix(go->transform());
        if (!Visible(f.planes, item.mesh->bounds, item.model)) continue;
        item.materials = r->materials;
        f.visibleObjects.push_back(go);
        Vector3 c = item.model.MultiplyPoint3x4(item.mesh->bounds.center);
        item.distance = (c - f.cameraPos).sqrMagnitude();
        bool transparent = false;
        for (auto& m : item.materials) transparent = transparent || (m && Transparent(*m));
        (transparent ? f.transparent : f.opaque).push_back(std::move(item));
    }
    for (Terrain* t : scene.FindObjectsOfType<Terrain>()) {
        if (!t->enabled() || !inMask(t->gameObject())) continue;
        Item item;
        item.mesh = meshes_.Get(t->terrainData);
        if (!item.mesh) continue;
        item.model = Matrix4x4::Translate(t->transform()->position());
        if (!Visible(f.planes, item.mesh->bounds, item.model)) continue;
        item.terrain = t;
        f.visibleObjects.push_back(t->gameObject());
        f.opaque.push_back(std::move(item));
    }
    for (ParticleSystem* p : scene.FindObjectsOfType<ParticleSystem>()) {
        if (p->enabled() && p->particleCount() > 0 && inMask(p->gameObject()))
            f.particles.push_back(p);
    }
    for (TextMesh* t : scene.FindObjectsOfType<TextMesh>()) {
        if (!t->enabled() || t->text.empty() || !inMask(t->gameObject())) continue;
        if (auto* r = t->GetComponent<MeshRenderer>(); r && !r->enabled()) continue;
        f.texts.push_back(t);
        f.visibleObjects.push_back(t->gameObject());
    }
    std::sort(f.transparent.begin(), f.transparent.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

void GlSceneRenderer::DrawCamera(Camera& camera, GLuint screenFbo, int screenW, int screenH) {
    Scene* scene = camera.gameObject() ? camera.gameObject()->scene() : nullptr;
    if (!scene) scene = Scene::active();
    if (!scene || depth_ > 4) return;  // a runaway chain of nested draws stops here
    Camera* previous = Camera::current();
    ++depth_;
    Camera::SetCurrent(&camera);

    Frame f;
    f.view = camera.worldToCameraMatrix();
    f.proj = camera.projectionMatrix();
    f.cameraPos = f.view.inverse().MultiplyPoint3x4(Vector3::zero());
    f.cullingMask = camera.cullingMask;
    Matrix4x4 clip = f.proj * f.view;
    // Frustum planes from the rows of the clip matrix (left, right, bottom, top, near, far).
    Vector4 r0 = clip.GetRow(0), r1 = clip.GetRow(1), r2 = clip.GetRow(2), r3 = clip.GetRow(3);
    Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) f.planes[i] = planes[i];

    const RenderSettings* rs = RenderSettings::Find();
    f.settings = rs ? rs : &DefaultSettings();
    f.ambient = f.settings->ambientLight;
    f.fogColor = f.settings->fogColor;
    f.fogDensity = f.settings->fog ? f.settings->fogDensity : 0;
    for (Light* l : scene->FindObjectsOfType<Light>()) {
        if (!l->enabled() || l->type != Light::Type::Directional) continue;
        f.lightDir = l->transform()->forward();
        f.lightColor = l->color * l->intensity;
        break;
    }
    f.lightDir = f.lightDir.normalized();

    CollectVisible(*scene, f);
    // Callbacks first: a mirror draws its reflection before this camera draws anything.
    std::unordered_set<const GameObject*> called;
    for (GameObject* go : f.visibleObjects) {
        if (!called.insert(go).second) continue;
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (c->enabled() && !c->destroyPending()) c->OnWillRenderObject();
        }
    }
    Camera::SetCurrent(&camera);

    GLuint fbo = screenFbo;
    int w = screenW, h = screenH;
    if (camera.targetTexture) {
        GlRenderTarget* t = GlRenderTarget::Of(*camera.targetTexture);
        fbo = t->framebuffer();
        w = t->width();
        h = t->height();
    }
    gl().BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl().Viewport(0, 0, w, h);
    gl().Disable(GL_SCISSOR_TEST);
    gl().DepthMask(GL_TRUE);
    gl().ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clearFlags) {
        case Camera::ClearFlags::Skybox: {
            auto* box = camera.GetComponent<Skybox>();
            if (box && box->enabled() && box->material) {
                Color c = box->material->color;
                gl().ClearColor(c.r, c.g, c.b, 1);
                gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else {
                gl().Clear(GL_DEPTH_BUFFER_BIT);
                DrawSky(camera, f);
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
            gl().Clear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }

    gl().Enable(GL_DEPTH_TEST);
    gl().DepthFunc(GL_LEQUAL);
    gl().Enable(GL_CULL_FACE);
    gl().CullFace(GL_BACK);
    // Front faces wind clockwise in the game's left-handed frame; the mirror flips that.
    gl().FrontFace(GL::invertCulling() ? GL_CCW : GL_CW);
    gl().Disable(GL_BLEND);

    lit_.Use();
    lit_.Set("uView", f.view);
    lit_.Set("uProj", f.proj);
    lit_.Set("uLightDir", f.lightDir);
    lit_.Set("uLightColor", Vector3{f.lightColor.r, f.lightColor.g, f.lightColor.b});
    lit_.Set("uAmbient", Vector3{f.ambient.r, f.ambient.g, f.ambient.b});
    lit_.Set("uCameraPos", f.cameraPos);
    lit_.Set("uFogColor", f.fogColor);
    lit_.Set("uFogDensity", f.fogDensity);
    lit_.Set("uTexST", 1.0f, 1.0f, 0.0f, 0.0f);
    lit_.Set("uTex", 0);
    lit_.Set("uSplat", 1);
    lit_.Set("uLayer0", 2);
    lit_.Set("uLayer1", 3);
    lit_.Set("uLayer2", 4);
    lit_.Set("uLayer3", 5);
    lit_.Set("uReflection", 6);
    lit_.Set("uHasReflection", 0);
    gl().Uniform2f(gl().GetUniformLocation(lit_.id(), "uViewport"), static_cast<float>(w),
                   static_cast<float>(h));
    for (const Item& item : f.opaque) DrawItem(item, f);
    if (!f.transparent.empty()) {
        gl().Enable(GL_BLEND);
        gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                               GL_ONE_MINUS_SRC_ALPHA);
        gl().DepthMask(GL_FALSE);
        lit_.Use();
        for (const Item& item : f.transparent) DrawItem(item, f);
        gl().DepthMask(GL_TRUE);
    }
    stats_.renderers += static_cast<int>(f.opaque.size() + f.transparent.size());
    DrawParticles(f);
    DrawTexts(f);
    gl().Disable(GL_BLEND);
    gl().DepthMask(GL_TRUE);
    ++stats_.cameras;

    --depth_;
    Camera::SetCurrent(previous);
}

void GlSceneRenderer::DrawSky(Camera&, const Frame& f) {
    Matrix4x4 viewRot = f.view;
    viewRot.m[12] = viewRot.m[13] = viewRot.m[14] = 0;
    Matrix4x4 inv = (f.proj * viewRot).inverse();
    const RenderSettings& s = *f.settings;
    gl().Disable(GL_DEPTH_TEST);
    gl().DepthMask(GL_FALSE);
    gl().Disable(GL_CULL_FACE);
    gl().Disable(GL_BLEND);
    sky_.Use();
    sky_.Set("uInvViewProj", inv);
    sky_.Set("uTop", s.skyTopColor);
    sky_.Set("uHorizon", s.skyHorizonColor);
    sky_.Set("uGround", s.groundColor);
    sky_.Set("uSunDir", -f.lightDir);
    sky_.Set("uSunColor", Vector3{f.lightColor.r, f.lightColor.g, f.lightColor.b});
    gl().BindVertexArray(emptyVao_);
    gl().DrawArrays(GL_TRIANGLES, 0, 3);
    gl().BindVertexArray(0);
    gl().DepthMask(GL_TRUE);
}

void GlSceneRenderer::DrawItem(const Item& item, const Frame&) {
    lit_.Set("uModel", item.model);
    lit_.Set("uNormalMatrix", item.model.inverse().transpose());
    gl().BindVertexArray(item.mesh->vao);
    if (item.terrain) {
        const TerrainData& d = *item.terrain->terrainData;
        int n = std::min<int>(static_cast<int>(d.terrainLayers.size()), 4);
        lit_.Set("uTerrain", 1);
        lit_.Set("uLayerCount", std::max(n, 1));
        lit_.Set("uColor", Color::white());
        lit_.Set("uEmission", 0.0f);
        lit_.Set("uGloss", 0.0f);
        gl().ActiveTexture(GL_TEXTURE1);
        gl().BindTexture(GL_TEXTURE_2D, item.mesh->splat ? item.mesh->splat : textures_.white());
        Vector3 origin = item.terrain->transform()->position();
        for (int i = 0; i < 4; ++i) {
            const TerrainLayer* layer = i < n ? &d.terrainLayers[i] : nullptr;
            gl().ActiveTexture(GL_TEXTURE2 + i);
            gl().BindTexture(GL_TEXTURE_2D,
                             layer ? textures_.Get(layer->diffuseTexture) : textures_.white());
            Vector2 size = layer ? layer->tileSize : Vector2{15, 15};
            Vector2 off = layer ? layer->tileOffset : Vector2{};
            std::string name = "uLayerST[" + std::to_string(i) + "]";
            lit_.Set(name.c_str(), std::max(size.x, 0.01f), std::max(size.y, 0.01f),
                     off.x - origin.x, off.y - origin.z);
        }
        gl().ActiveTexture(GL_TEXTURE0);
        gl().DrawElements(GL_TRIANGLES, item.mesh->subMeshes[0].count, GL_UNSIGNED_INT, nullptr);
        lit_.Set("uTerrain", 0);
        gl().BindVertexArray(0);
        return;
    }
    for (size_t s = 0; s < item.mesh->subMeshes.size(); ++s) {
        const auto& range = item.mesh->subMeshes[s];
        if (range.count == 0) continue;
        std::shared_ptr<Material> m;
        if (!item.materials.empty()) m = item.materials[std::min(s, item.materials.size() - 1)];
        Color color = m ? m->color : Color{1, 0, 1, 1};  // magenta: a renderer with no material
        lit_.Set("uColor", color);
        lit_.Set("uEmission", m ? m->GetFloat("_Emission") : 0.0f);
        lit_.Set("uGloss", m ? m->GetFloat("_Glossiness") : 0.0f);
        std::shared_ptr<Texture2D> reflection = m ? m->GetTexture("_ReflectionTex") : nullptr;
        lit_.Set("uHasReflection", reflection ? 1 : 0);
        if (reflection) {
            gl().ActiveTexture(GL_TEXTURE6);
            gl().BindTexture(GL_TEXTURE_2D, textures_.Get(reflection));
        }
        gl().ActiveTexture(GL_TEXTURE0);
        gl().BindTexture(GL_TEXTURE_2D, textures_.Get(m ? m->mainTexture : nullptr));
        gl().DrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(range.first) * 4));
    }
    gl().BindVertexArray(0);
}

void GlSceneRenderer::DrawParticles(const Frame& f) {
    if (f.particles.empty()) return;
    Matrix4x4 camToWorld = f.view.inverse();
    Vector3 right = camToWorld.MultiplyVector({1, 0, 0}).normalized();
    Vector3 up = camToWorld.MultiplyVector({0, 1, 0}).normalized();
    gl().Enable(GL_BLEND);
    gl().DepthMask(GL_FALSE);
    gl().Disable(GL_CULL_FACE);
    Matrix4x4 vp = f.proj * f.view;
    std::vector<SpriteVertex> tris;
    for (const ParticleSystem* p : f.particles) {
        tris.clear();
        for (const auto& q : p->particles()) {
            float s = p->SizeOf(q) * 0.5f;
            Vector3 c = q.position, r = right * s, u = up * s;
            GlSpriteBatch::AddQuad(tris, c - r - u, c + r - u, c + r + u, c - r + u, 0, 0, 1, 1,
                                   p->ColorOf(q));
        }
        if (p->additive)
            gl().BlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            gl().BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        sprites_.Draw(tris, textures_.particle(), false, vp);
        ++stats_.renderers;
    }
    gl().DepthMask(GL_TRUE);
}

void GlSceneRenderer::DrawTexts(const Frame& f) {
    if (f.texts.empty()) return;
    gl().Enable(GL_BLEND);
    gl().BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl().Disable(GL_CULL_FACE);
    gl().DepthMask(GL_FALSE);
    Matrix4x4 vp = f.proj * f.view;
    std::vector<SpriteVertex> tris;
    for (const TextMesh* t : f.texts) {
        GlFont* font = fonts_.Get(t->font, 64);
        if (!font) continue;
        auto lines = font->Layout(t->text, 0);
        float s = t->lineHeight() / font->lineHeight();  // metres per font pixel
        float step = font->lineHeight() * t->lineSpacing;
        float blockW = 0;
        for (auto& l : lines) blockW = std::max(blockW, l.width);
        float blockH = step * static_cast<float>(lines.size());
        int col = static_cast<int>(t->anchor) % 3, row = static_cast<int>(t->anchor) / 3;
        float left = -blockW * 0.5f * static_cast<float>(col);  // 0, -w/2, -w
        float top = row == 0 ? 0 : (row == 1 ? blockH * 0.5f : blockH);
        Matrix4x4 model = WorldMatrix(t->transform());
        tris.clear();
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto& l = lines[i];
            float lx = left + (blockW - l.width) * 0.5f * static_cast<float>(t->alignment);
            float ly = top - step * static_cast<float>(i);  // font pixels up from the anchor
            for (const auto& q : l.quads) {
                auto at = [&](float x, float y) {
                    return model.MultiplyPoint3x4({(lx + x) * s, (ly - y) * s, 0});
                };
                GlSpriteBatch::AddQuad(tris, at(q.x0, q.y1), at(q.x1, q.y1), at(q.x1, q.y0),
                                       at(q.x0, q.y0), q.u0, q.v1, q.u1, q.v0, t->color);
            }
        }
        sprites_.Draw(tris, font->texture(), true, vp);
        ++stats_.renderers;
    }
    gl().DepthMask(GL_TRUE);
}

}  // namespace paddock

#include "engine/gl/GlShadowMap.h"

#include <algorithm>
#include <cmath>

#include "engine/gl/GlContextState.h"
#include "engine/gl/GlSceneRenderer.h"
#include "engine/gl/GlShaders.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

namespace paddock {

namespace {

bool CastsShadow(const MeshRenderer& r) {
    if (r.materials.empty()) return false;
    for (const auto& m : r.materials) {
        if (!m) return false;
        // See-through and glowing parts (glass, lamps, flames) let the light pass.
        if (m->color.a < 0.99f || m->shader.find("Transparent") != std::string::npos ||
            m->shader.find("Fade") != std::string::npos)
            return false;
        if (m->GetFloat("_Emission") >= 0.5f) return false;
    }
    return true;
}

void WorldBox(const Bounds& local, const Matrix4x4& model, Vector3& lo, Vector3& hi) {
    // The box's centre moved, its extents through the absolute rotation-scale.
    const Vector3 c = model.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    auto reach = [&](int row) {
        return std::fabs(model(row, 0)) * e.x + std::fabs(model(row, 1)) * e.y +
               std::fabs(model(row, 2)) * e.z;
    };
    const Vector3 w{reach(0), reach(1), reach(2)};
    lo = c - w;
    hi = c + w;
}

// Half the box's extent along `axis` and its centre's place on it.
void Along(Vector3 axis, Vector3 lo, Vector3 hi, float& centre, float& half) {
    const Vector3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
    centre = Vector3::Dot(c, axis);
    half = std::fabs(axis.x) * e.x + std::fabs(axis.y) * e.y + std::fabs(axis.z) * e.z;
}

// Whether the box, drawn out kShadowReach metres (in height) along the light, meets the view.
bool ShadowInView(const Vector4* planes, Vector3 lo, Vector3 hi, Vector3 lightDir) {
    const Vector3 along = lightDir * (GlShadowMap::kShadowReach / std::max(-lightDir.y, 0.25f));
    const Vector3 elo = Vector3::Min(lo, lo + along), ehi = Vector3::Max(hi, hi + along);
    for (int k = 0; k < 6; ++k) {
        const Vector4& p = planes[k];
        Vector3 c{p.x >= 0 ? ehi.x : elo.x, p.y >= 0 ? ehi.y : elo.y, p.z >= 0 ? ehi.z : elo.z};
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < 0) return false;
    }
    return true;
}

// Where the cascades end, as shares of the shadow distance.
constexpr float kSplits[GlShadowMap::kMaxCascades + 1][GlShadowMap::kMaxCascades] = {
    {1, 1, 1}, {1, 1, 1}, {0.25f, 1, 1}, {0.1f, 0.35f, 1}};
// (m) towards the sun beyond a cascade's sphere from which casters are still drawn.
constexpr float kBehind = 150;

}  // namespace

GlShadowMap::Settings GlShadowMap::ForQuality(int quality) {
    if (quality <= 0) return {0, 0, 0, false};
    // Medium: 1024 texels a side, about 5 cm near the camera and 18 cm further out, still finer
    // than its one filtered tap shows; at 2048 the software rasteriser spent as long on the
    // map's four times as many texels as on shading the whole view.
    if (quality == 1) return {2, 1024, 90, false};
    return {3, 2048, 150, true};
}

GlShadowMap::~GlShadowMap() {
    Release();
    if (GlContextState::alive() && instanceVbo_) gl().DeleteBuffers(1, &instanceVbo_);
}

void GlShadowMap::Release() {
    if (GlContextState::alive() && GlContextState::generation() == generation_) {
        if (fbo_) gl().DeleteFramebuffers(1, &fbo_);
        if (texture_) gl().DeleteTextures(1, &texture_);
    }
    fbo_ = texture_ = 0;
    texWidth_ = texHeight_ = 0;
}

bool GlShadowMap::Init(std::string& error) {
    if (!depth_.Build(glsl::kShadowVertex, glsl::kShadowFragment, "shadow depth", error))
        return false;
    gl().GenBuffers(1, &instanceVbo_);
    return true;
}

const GlMeshCache::GpuMesh* GlShadowMap::Shared(const std::shared_ptr<Mesh>& mesh,
                                                const GlMeshCache::GpuMesh* gpu) {
    auto it = shapes_.find(mesh.get());
    if (it == shapes_.end() || it->second.mesh.lock() != mesh) {
        if (shapes_.size() > 4096) {
            // Drop the entries of meshes that are gone.
            for (auto k = shapes_.begin(); k != shapes_.end();)
                k = k->second.mesh.expired() ? shapes_.erase(k) : std::next(k);
            for (auto k = stands_.begin(); k != stands_.end();)
                k = k->second.mesh.expired() ? stands_.erase(k) : std::next(k);
        }
        // FNV-1a over the positions and every sub-mesh's indices.
        uint64_t h = 1469598103934665603ull;
        auto add = [&h](const void* data, size_t bytes) {
            const auto* p = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
        };
        add(mesh->vertices.data(), mesh->vertices.size() * sizeof(Vector3));
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const std::vector<int>& idx = mesh->GetIndices(s);
            const uint64_t n = idx.size();
            add(&n, sizeof n);
            add(idx.data(), idx.size() * sizeof(int));
        }
        it = shapes_.insert_or_assign(mesh.get(), Shape{mesh, h}).first;
    }
    Stand& stand = stands_[it->second.key];
    if (stand.mesh.expired()) stand = {mesh, gpu};
    return stand.gpu;
}

bool GlShadowMap::Prepare() {
    const int w = settings_.size * settings_.cascades, h = settings_.size;
    if (texture_ && w == texWidth_ && h == texHeight_ &&
        generation_ == GlContextState::generation())
        return true;
    Release();
    generation_ = GlContextState::generation();
    gl().GenTextures(1, &texture_);
    gl().BindTexture(GL_TEXTURE_2D, texture_);
    gl().TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                    GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a compared texture: each look-up is a 2x2 percentage-closer filter.
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl().BindTexture(GL_TEXTURE_2D, 0);
    gl().GenFramebuffers(1, &fbo_);
    gl().BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    gl().DrawBuffer(GL_NONE);
    gl().ReadBuffer(GL_NONE);
    const bool ok = gl().CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Debug::LogError("The shadow map cannot be made at " + std::to_string(w) + "x" +
                        std::to_string(h) + "; the scene is drawn without shadows");
        Release();
        settings_.cascades = 0;
        return false;
    }
    texWidth_ = w;
    texHeight_ = h;
    return true;
}

bool GlShadowMap::Draw(Scene& scene, GlMeshCache& meshes, const View& v) {
    casterDraws_ = casterTriangles_ = 0;
    const int count = std::clamp(settings_.cascades, 0, kMaxCascades);
    if (count == 0 || settings_.size <= 0 || !Prepare()) return false;

    // The light's frame: z along the light, x and y across it.
    const Vector3 fwd = v.lightDir;
    const Vector3 worldUp = std::fabs(fwd.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    const Vector3 right = Vector3::Cross(worldUp, fwd).normalized();
    const Vector3 up = Vector3::Cross(fwd, right);

    // Every caster in the camera's layers, wherever it is: one off screen can shade the view.
    casters_.clear();
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled() || !CastsShadow(*r)) continue;
        GameObject* go = r->gameObject();
        if (go->layer >= 0 && go->layer <= 31 && ((v.cullingMask >> go->layer) & 1) == 0) continue;
        const GlMeshCache::GpuMesh* mesh = nullptr;
        if (auto* filter = go->GetComponent<MeshFilter>()) {
            mesh = meshes.Get(filter->sharedMesh);
            if (mesh && shareGeometry_) mesh = Shared(filter->sharedMesh, mesh);
        } else if (!go->GetComponent<TextMesh>() && !go->GetComponent<ParticleSystem>()) {
            mesh = &meshes.cube();
        }
        if (!mesh || mesh->subMeshes.empty()) continue;
        Caster c;
        c.mesh = mesh;
        c.model = GlSceneRenderer::WorldMatrix(go->transform());
        WorldBox(mesh->bounds, c.model, c.lo, c.hi);
        if (mesh->chunks.empty() && c.hi.y - c.lo.y < kMinCasterHeight) continue;
        if (v.planes && !ShadowInView(v.planes, c.lo, c.hi, v.lightDir)) continue;
        casters_.push_back(c);
    }
    std::stable_sort(casters_.begin(), casters_.end(),
                     [](const Caster& a, const Caster& b) { return a.mesh < b.mesh; });

    const float tx = 1.0f / std::max(std::fabs(v.proj.m[0]), 1e-4f);
    const float ty = 1.0f / std::max(std::fabs(v.proj.m[5]), 1e-4f);
    const float k2 = tx * tx + ty * ty;
    const float distance = std::min(settings_.distance, v.farClip);

    gl().BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl().Disable(GL_SCISSOR_TEST);
    gl().Viewport(0, 0, texWidth_, texHeight_);
    gl().DepthMask(GL_TRUE);
    gl().ClearDepth(1.0);
    gl().Clear(GL_DEPTH_BUFFER_BIT);
    gl().Enable(GL_DEPTH_TEST);
    gl().DepthFunc(GL_LEQUAL);
    gl().Disable(GL_BLEND);
    // Both faces: wings, plates and planes have one side only.
    gl().Disable(GL_CULL_FACE);
    gl().Enable(GL_POLYGON_OFFSET_FILL);
    gl().PolygonOffset(1.5f, 2.0f);
    gl().Enable(GL_SCISSOR_TEST);
    depth_.Use();

    float sliceNear = v.nearClip;
    for (int c = 0; c < count; ++c) {
        const float sliceFar = std::max(distance * kSplits[count][c], sliceNear + 0.1f);
        ends_[c] = sliceFar;
        // The smallest sphere around the slice of the view, centred on the view's axis: its
        // size does not change as the camera turns, so the shadows' edges do not crawl.
        const float n = sliceNear, f = sliceFar;
        float along = 0.5f * (n + f) * (1 + k2);
        along = std::min(along, f);
        const float r = std::sqrt(std::max((f - along) * (f - along) + f * f * k2,
                                           (along - n) * (along - n) + n * n * k2));
        const Vector3 centre = v.cameraPos + v.cameraForward * along;
        const float texel = 2 * r / static_cast<float>(settings_.size);
        // Whole texels only, so the picture slides by texels as the camera moves.
        float cx = std::floor(Vector3::Dot(centre, right) / texel) * texel;
        float cy = std::floor(Vector3::Dot(centre, up) / texel) * texel;
        const float cz = Vector3::Dot(centre, fwd);
        const float zNear = cz - r - kBehind, zFar = cz + r;
        Matrix4x4 clip = Matrix4x4::identity();
        clip.SetRow(0, {right.x / r, right.y / r, right.z / r, -cx / r});
        clip.SetRow(1, {up.x / r, up.y / r, up.z / r, -cy / r});
        const float dz = 2 / (zFar - zNear);
        clip.SetRow(2, {fwd.x * dz, fwd.y * dz, fwd.z * dz, -(zFar + zNear) / (zFar - zNear)});
        clip.SetRow(3, {0, 0, 0, 1});
        // Clip space into this cascade's part of the atlas, depth into 0..1.
        Matrix4x4 toTexture = Matrix4x4::identity();
        const float share = 1.0f / static_cast<float>(count);
        toTexture.SetRow(0, {0.5f * share, 0, 0, (0.5f + static_cast<float>(c)) * share});
        toTexture.SetRow(1, {0, 0.5f, 0, 0.5f});
        toTexture.SetRow(2, {0, 0, 0.5f, 0.5f});
        matrices_[c] = toTexture * clip;
        offsets_[c] = texel * 1.5f;

        gl().Viewport(c * settings_.size, 0, settings_.size, settings_.size);
        gl().Scissor(c * settings_.size, 0, settings_.size, settings_.size);
        DrawCascade(c, clip, right, up, cx, cy, r);
        sliceNear = sliceFar;
    }
    for (int c = count; c < kMaxCascades; ++c) ends_[c] = 0;

    gl().Disable(GL_POLYGON_OFFSET_FILL);
    gl().Disable(GL_SCISSOR_TEST);
    gl().Enable(GL_CULL_FACE);
    gl().BindVertexArray(0);
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void GlShadowMap::DrawCascade(int cascade, const Matrix4x4& lightClip, Vector3 right, Vector3 up,
                              float cx, float cy, float r) {
    depth_.Set("uLightClip", lightClip);
    // The casters whose boxes reach into the cascade's square across the light (along it,
    // everything towards the sun counts, and the depth range holds kBehind of it).
    inCascade_.clear();
    instances_.clear();
    for (const Caster& c : casters_) {
        if (cascade > 0) {
            const Vector3 size = c.hi - c.lo;
            if (std::max(std::max(size.x, size.y), size.z) < kMinFarCaster) continue;
        }
        float mx, hx, my, hy;
        Along(right, c.lo, c.hi, mx, hx);
        Along(up, c.lo, c.hi, my, hy);
        if (std::fabs(mx - cx) > r + hx || std::fabs(my - cy) > r + hy) continue;
        inCascade_.push_back(c);
        GlInstance in{};
        for (int i = 0; i < 16; ++i) in.model[i] = c.model.m[i];
        instances_.push_back(in);
    }
    if (instances_.empty()) return;
    const size_t bytes = instances_.size() * sizeof(GlInstance);
    gl().BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes * 2, size_t{64 * 1024});
    gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                    GL_STREAM_DRAW);
    gl().BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

    for (size_t i = 0; i < inCascade_.size();) {
        const GlMeshCache::GpuMesh* mesh = inCascade_[i].mesh;
        size_t j = i + 1;
        while (j < inCascade_.size() && inCascade_[j].mesh == mesh) ++j;
        gl().BindVertexArray(mesh->vao);
        gl().BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        if (mesh->chunks.empty()) {
            // All sub-meshes at once when they follow each other in the index list.
            GLsizei first = mesh->subMeshes[0].first, end = first, total = 0;
            for (const auto& s : mesh->subMeshes) {
                first = std::min(first, s.first);
                end = std::max(end, s.first + s.count);
                total += s.count;
            }
            GlInstance::Point(i * sizeof(GlInstance));
            const auto n = static_cast<GLsizei>(j - i);
            casterTriangles_ += total / 3 * n;
            if (end - first == total) {
                gl().DrawElementsInstanced(
                    GL_TRIANGLES, total, GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * 4), n);
                ++casterDraws_;
            } else {
                for (const auto& s : mesh->subMeshes) {
                    if (s.count == 0) continue;
                    gl().DrawElementsInstanced(
                        GL_TRIANGLES, s.count, GL_UNSIGNED_INT,
                        reinterpret_cast<const void*>(static_cast<uintptr_t>(s.first) * 4), n);
                    ++casterDraws_;
                }
            }
        } else {
            // Long meshes (barriers, walls): the chunks in the cascade, each copy on its own.
            for (size_t k = i; k < j; ++k) {
                const Caster& c = inCascade_[k];
                rangeCounts_.clear();
                rangeOffsets_.clear();
                for (const auto& chunk : mesh->chunks) {
                    Vector3 lo, hi;
                    WorldBox(chunk.bounds, c.model, lo, hi);
                    if (hi.y - lo.y < kMinCasterHeight) continue;
                    float mx, hx, my, hy;
                    Along(right, lo, hi, mx, hx);
                    Along(up, lo, hi, my, hy);
                    if (std::fabs(mx - cx) > r + hx || std::fabs(my - cy) > r + hy) continue;
                    const auto& range = chunk.levels[0];
                    if (!rangeCounts_.empty() &&
                        reinterpret_cast<uintptr_t>(rangeOffsets_.back()) / 4 +
                                static_cast<uintptr_t>(rangeCounts_.back()) ==
                            static_cast<uintptr_t>(range.first)) {
                        rangeCounts_.back() += range.count;  // the next chunk: one longer range
                    } else {
                        rangeCounts_.push_back(range.count);
                        rangeOffsets_.push_back(
                            reinterpret_cast<const void*>(static_cast<uintptr_t>(range.first) * 4));
                    }
                }
                if (rangeCounts_.empty()) continue;
                for (GLsizei count : rangeCounts_) casterTriangles_ += count / 3;
                GlInstance::Point(k * sizeof(GlInstance));
                // A plain draw reads the first copy's attributes: this one's.
                gl().MultiDrawElements(GL_TRIANGLES, rangeCounts_.data(), GL_UNSIGNED_INT,
                                       rangeOffsets_.data(),
                                       static_cast<GLsizei>(rangeCounts_.size()));
                ++casterDraws_;
            }
        }
        i = j;
    }
}

}  // namespace paddock

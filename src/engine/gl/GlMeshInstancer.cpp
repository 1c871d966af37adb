/*
 * Fills the batches and instance data for one camera view in two passes. The first drops copies by
 * layer, distance and frustum, and writes one Copy per non-empty sub-mesh of those left, tagged
 * with a batch index. The second is a counting sort that packs the tagged copies into one array,
 * with a first and a count for each batch. The vectors are cleared and not freed, so later views
 * reuse their storage, and results hold until the next Collect.
 */
#include "engine/gl/GlMeshInstancer.h"

#include <algorithm>
#include <cmath>

#include "engine/gl/GlSceneRenderer.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/render/LODGroup.h"
#include "platform/render/MeshInstances.h"

namespace paddock {

namespace {

// A sphere against the view's planes (which come unnormalised from the clip matrix).
bool SphereInView(const Vector4* planes, Vector3 c, float r) {
    for (int k = 0; k < 6; ++k) {
        const Vector4& p = planes[k];
        const float n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // The radius is scaled by the normal's length n instead of dividing the distance: with n =
        // 2 and r = 3 the sphere is out below -6.
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r * n) return false;
    }
    return true;
}

}  // namespace

void GlMeshInstancer::Collect(Scene& scene, GlMeshCache& meshes, const View& view) {
    batches_.clear();
    instances_.clear();
    copies_.clear();
    for (MeshInstances* set : scene.FindObjectsOfType<MeshInstances>()) {
        if (!set->enabled() || set->meshes.empty() || set->count() == 0) continue;
        GameObject* go = set->gameObject();
        // Layers outside 0..31 have no bit in the mask and pass for any camera; the range test
        // also keeps the shift defined.
        if (go->layer >= 0 && go->layer <= 31 && ((view.cullingMask >> go->layer) & 1) == 0)
            continue;
        const LODGroup* lod = go->GetComponent<LODGroup>();
        if (lod && !lod->enabled()) lod = nullptr;
        const int levels = static_cast<int>(set->meshes.size());
        // This set's batches: one per level and sub-mesh, made when a copy first needs it.
        std::vector<int> batchOf;
        std::vector<const GlMeshCache::GpuMesh*> gpu(levels, nullptr);
        for (int l = 0; l < levels; ++l) gpu[l] = meshes.Get(set->meshes[l]);
        const Matrix4x4 world = GlSceneRenderer::WorldMatrix(go->transform());
        for (int i = 0; i < set->count(); ++i) {
            const Matrix4x4 model = world * set->LocalMatrix(i);
            const Vector3 at = model.MultiplyPoint3x4(Vector3::zero());
            int level = lod ? lod->SelectLevel((at - view.cameraPos).magnitude(), view.lodBias) : 0;
            // A negative level drops the copy at this distance. A level past the last mesh takes
            // the last one: with 2 meshes, level 3 becomes 1.
            if (level < 0) continue;
            level = std::min(level, levels - 1);
            const GlMeshCache::GpuMesh* mesh = gpu[level];
            if (!mesh) continue;
            const Vector3 centre = model.MultiplyPoint3x4(mesh->bounds.center);
            // The longest of the three transformed axes keeps the sphere big enough under uneven
            // scale: a scale of (1, 3, 1) triples the radius.
            const float scale = std::max({model.MultiplyVector({1, 0, 0}).magnitude(),
                                          model.MultiplyVector({0, 1, 0}).magnitude(),
                                          model.MultiplyVector({0, 0, 1}).magnitude()});
            if (!SphereInView(view.planes, centre, mesh->bounds.extents.magnitude() * scale))
                continue;
            Copy c{};
            const Matrix4x4 n = model.inverse().transpose();
            for (int k = 0; k < 16; ++k) c.data.model[k] = model.m[k];
            for (int col = 0; col < 3; ++col) {
                for (int r = 0; r < 3; ++r) c.data.normal[col * 4 + r] = n.m[col * 4 + r];
                c.data.normal[col * 4 + 3] = 0;
            }
            const Color tint = set->TintOf(i);
            for (size_t s = 0; s < mesh->subMeshes.size(); ++s) {
                if (mesh->subMeshes[s].count == 0) continue;
                // Keys leave 64 places per level, so level 2 with sub-mesh 1 is key 129. batchOf
                // belongs to one set, so two sets do not share a batch.
                const size_t key = static_cast<size_t>(level) * 64 + std::min<size_t>(s, 63);
                if (batchOf.size() <= key) batchOf.resize(key + 1, -1);
                if (batchOf[key] < 0) {
                    Batch b;
                    b.mesh = mesh;
                    b.subMesh = static_cast<int>(s);
                    const auto& mats = set->materials;
                    b.material = mats.empty() ? nullptr : mats[std::min(s, mats.size() - 1)].get();
                    batchOf[key] = static_cast<int>(batches_.size());
                    batches_.push_back(b);
                }
                const Color base = batches_[batchOf[key]].material
                                       ? batches_[batchOf[key]].material->color
                                       : Color{1, 0, 1, 1};
                // The pose in c stays the same for the copy's sub-meshes; the batch and the colour
                // are rewritten for each.
                c.batch = batchOf[key];
                c.data.color[0] = base.r * tint.r;
                c.data.color[1] = base.g * tint.g;
                c.data.color[2] = base.b * tint.b;
                c.data.color[3] = base.a * tint.a;
                copies_.push_back(c);
            }
        }
    }
    // Each batch's copies together, in the order they came.
    std::vector<size_t> fill(batches_.size(), 0);
    // Counts of 2, 0 and 3 give firsts of 0, 2 and 2 and a total of 5; fill then walks each
    // batch's span as its copies are placed.
    for (const Copy& c : copies_) ++batches_[c.batch].count;
    size_t at = 0;
    for (size_t b = 0; b < batches_.size(); ++b) {
        batches_[b].first = at;
        fill[b] = at;
        at += batches_[b].count;
    }
    instances_.resize(at);
    for (const Copy& c : copies_) instances_[fill[c.batch]++] = c.data;
}

}  // namespace paddock

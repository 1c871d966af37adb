/*
 * Builds vertex and index buffers for meshes, terrains and a unit cube on first request and hands
 * back the cached copies. Both Get overloads look up by raw pointer, confirm through a weak_ptr
 * that the entry still belongs to the same object, and otherwise flatten the source into eight
 * floats per vertex, list its chunks and call Upload. Chunk ranges count indices in the uploaded
 * element buffer, so the index order must not change between cutting and uploading. Sweep frees
 * the entries whose source has died, which ends the life of the pointers Get returned for them.
 */
#include "engine/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>

#include "engine/gl/GlContextState.h"
#include "engine/gl/GlInstance.h"
#include "platform/render/Mesh.h"
#include "platform/render/TerrainData.h"

namespace paddock {

namespace {
constexpr int kFloatsPerVertex = 8;  // position, normal, uv
}

GlMeshCache::~GlMeshCache() {
    // GL names can only be deleted while a context exists; without one they are simply dropped.
    if (!GlContextState::alive()) return;
    for (auto& [k, e] : meshes_) Free(e.gpu);
    for (auto& [k, e] : terrains_) Free(e.gpu);
    Free(cube_);
}

// Deletes whichever GL objects exist and resets the struct, so a second call, or a call on a cube_
// that was never built, does nothing.
void GlMeshCache::Free(GpuMesh& m) {
    if (m.vao) gl().DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl().DeleteBuffers(1, &m.vbo);
    if (m.ebo) gl().DeleteBuffers(1, &m.ebo);
    if (m.splat) gl().DeleteTextures(1, &m.splat);
    m = {};
}

// Joins the sub-mesh index lists into one element buffer and records where each starts: lists of 6
// and 3 indices give the ranges {0, 6} and {6, 3}. The chunks, bounds and splat are left for the
// caller to fill in.
GlMeshCache::GpuMesh GlMeshCache::Upload(const std::vector<float>& v,
                                         const std::vector<std::vector<int>>& subMeshes) {
    GpuMesh m;
    std::vector<uint32_t> indices;
    for (const auto& sm : subMeshes) {
        GpuMesh::Range r;
        r.first = static_cast<GLsizei>(indices.size());
        for (int i : sm) indices.push_back(static_cast<uint32_t>(i));
        r.count = static_cast<GLsizei>(sm.size());
        m.subMeshes.push_back(r);
    }
    gl().GenVertexArrays(1, &m.vao);
    // Bound before the buffers because the vertex array records the element buffer binding and the
    // attribute layout set up below.
    gl().BindVertexArray(m.vao);
    gl().GenBuffers(1, &m.vbo);
    gl().BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                    GL_STATIC_DRAW);
    gl().GenBuffers(1, &m.ebo);
    gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    gl().BufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                    GL_STATIC_DRAW);
    // A vertex takes 32 bytes: position at 0, normal at 12, uv at 24.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    gl().EnableVertexAttribArray(0);
    gl().VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl().EnableVertexAttribArray(1);
    gl().VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(3 * sizeof(float)));
    gl().EnableVertexAttribArray(2);
    gl().VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(6 * sizeof(float)));
    // The per-instance attributes; the renderer points them into its instance buffer.
    for (GLuint a = GlInstance::kFirstAttribute; a < GlInstance::kEndAttribute; ++a) {
        gl().EnableVertexAttribArray(a);
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        gl().VertexAttribDivisor(a, 1);
    }
    // Unbound so that a later element buffer binding does not replace the one recorded in this
    // vertex array.
    gl().BindVertexArray(0);
    return m;
}

// Returns no chunks, and leaves subMeshes as it was, when no sub-mesh exceeds kChunkTriangles.
// Otherwise the large ones are rearranged in place; the three indices of a triangle stay together
// and in order, so the winding is kept and only the drawing order changes.
std::vector<GlMeshCache::GpuMesh::Chunk> GlMeshCache::CutIntoChunks(
    const std::vector<Vector3>& positions, std::vector<std::vector<int>>& subMeshes) {
    std::vector<GpuMesh::Chunk> chunks;
    bool any = false;
    for (const auto& sm : subMeshes) any = any || static_cast<int>(sm.size() / 3) > kChunkTriangles;
    if (!any || positions.empty()) return chunks;
    Vector3 lo = positions[0], hi = lo;
    for (const Vector3& p : positions) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    // Start of the current sub-mesh in the joined index buffer. It has to advance exactly as
    // Upload lays the lists out.
    GLsizei first = 0;
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        std::vector<int>& idx = subMeshes[s];
        const int tris = static_cast<int>(idx.size() / 3);
        if (tris <= kChunkTriangles) {
            // Small sub-meshes of a chunked mesh are one chunk.
            GpuMesh::Chunk c;
            c.subMesh = static_cast<int>(s);
            c.levels[0] = {first, static_cast<GLsizei>(idx.size())};
            // An empty sub-mesh has no position to start its bounds from, so it gets no chunk.
            if (!idx.empty()) {
                Vector3 a = positions[idx[0]], b = a;
                for (int i : idx) {
                    a = Vector3::Min(a, positions[i]);
                    b = Vector3::Max(b, positions[i]);
                }
                c.bounds.SetMinMax(a, b);
                chunks.push_back(c);
            }
            first += static_cast<GLsizei>(idx.size());
            continue;
        }
        // A grid over the mesh's ground plan, with about 500 triangles a cell on average.
        const float ex = std::max(hi.x - lo.x, 0.01f), ez = std::max(hi.z - lo.z, 0.01f);
        // For 10000 triangles on a 200 by 50 plan, cells is 20, nx is sqrt(20 * 200 / 50) = 8.94
        // rounded to 9, and nz is (20 + 9 - 1) / 9 = 3. The 0.01 floor on ex and ez keeps these
        // divisions finite for a mesh that is flat along x or z.
        const int cells = std::clamp(tris / 500, 1, 1024);
        int nx = std::clamp(static_cast<int>(std::lround(std::sqrt(cells * ex / ez))), 1, 32);
        int nz = std::clamp((cells + nx - 1) / nx, 1, 32);
        std::vector<std::vector<int>> cellTris(static_cast<size_t>(nx) * nz);
        for (int t = 0; t < tris; ++t) {
            // A triangle goes to the one cell that holds its centroid, so none is split or drawn
            // twice. Its corners may lie outside that cell, which is why the bounds are taken from
            // the vertices and not from the grid.
            const Vector3 c =
                (positions[idx[t * 3]] + positions[idx[t * 3 + 1]] + positions[idx[t * 3 + 2]]) *
                (1.0f / 3);
            // A centroid on the far edge gives exactly nx, which the clamp moves into the last
            // column.
            int cx = std::clamp(static_cast<int>((c.x - lo.x) / ex * nx), 0, nx - 1);
            int cz = std::clamp(static_cast<int>((c.z - lo.z) / ez * nz), 0, nz - 1);
            cellTris[static_cast<size_t>(cz) * nx + cx].push_back(t);
        }
        std::vector<int> reordered;
        reordered.reserve(idx.size());
        for (const auto& cell : cellTris) {
            if (cell.empty()) continue;
            GpuMesh::Chunk c;
            c.subMesh = static_cast<int>(s);
            // The offset is absolute in the joined buffer: first still marks the start of this
            // sub-mesh and advances only after its cells are done.
            c.levels[0].first = first + static_cast<GLsizei>(reordered.size());
            Vector3 a = positions[idx[cell[0] * 3]], b = a;
            for (int t : cell) {
                for (int k = 0; k < 3; ++k) {
                    const int i = idx[t * 3 + k];
                    reordered.push_back(i);
                    a = Vector3::Min(a, positions[i]);
                    b = Vector3::Max(b, positions[i]);
                }
            }
            // With first at 300 and a chunk starting at 390, a reordered size of 150 gives 150 -
            // 90 = 60 indices.
            c.levels[0].count =
                static_cast<GLsizei>(reordered.size()) - (c.levels[0].first - first);
            c.bounds.SetMinMax(a, b);
            chunks.push_back(c);
        }
        idx = std::move(reordered);
        first += static_cast<GLsizei>(idx.size());
    }
    return chunks;
}

// Null for a null mesh, one without vertices or one that fails Validate; nothing is cached then,
// so the next call checks again. A cached copy is returned as uploaded, without comparing it with
// the mesh's current arrays.
const GlMeshCache::GpuMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->vertices.empty()) return nullptr;
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        // A new mesh can be allocated at the address of a dead one. The weak_ptr tells them apart,
        // and the old entry's GL objects are freed before the entry is replaced.
        if (it->second.mesh.lock() == mesh) return &it->second.gpu;
        Free(it->second.gpu);
        meshes_.erase(it);
    }
    if (!mesh->Validate().empty()) return nullptr;
    size_t n = mesh->vertices.size();
    // An attribute array counts only when it has one element per vertex; otherwise the normals
    // fall back to up and the uv to a default Vector2.
    bool hasNormals = mesh->normals.size() == n, hasUv = mesh->uv.size() == n;
    std::vector<float> v;
    v.reserve(n * kFloatsPerVertex);
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = mesh->vertices[i];
        Vector3 nn = hasNormals ? mesh->normals[i] : Vector3::up();
        Vector2 uv = hasUv ? mesh->uv[i] : Vector2{};
        v.insert(v.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
    }
    std::vector<std::vector<int>> subs;
    for (int s = 0; s < mesh->subMeshCount(); ++s) subs.push_back(mesh->GetIndices(s));
    // Has to run before Upload, which must receive the reordered indices the chunk ranges refer
    // to.
    std::vector<GpuMesh::Chunk> chunks = CutIntoChunks(mesh->vertices, subs);
    MeshEntry e{mesh, Upload(v, subs)};
    e.gpu.chunks = std::move(chunks);
    Bounds b;
    Vector3 lo = mesh->vertices[0], hi = lo;
    for (const Vector3& p : mesh->vertices) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    b.SetMinMax(lo, hi);
    e.gpu.bounds = b;
    auto [pos, inserted] = meshes_.emplace(mesh.get(), std::move(e));
    // unordered_map does not move its elements when it grows, so this pointer survives later
    // insertions.
    return &pos->second.gpu;
}

// Rebuilds the surface as drawn at step s and compares it with the height samples it covers, cell
// edges included. cw and ch must be multiples of s, or i + s and j + s would run past the chunk.
float GlMeshCache::LevelError(const TerrainData& data, int i0, int j0, int cw, int ch, int s) {
    float err = 0;
    for (int j = j0; j < j0 + ch; j += s) {
        for (int i = i0; i < i0 + cw; i += s) {
            const float a = data.GetHeight(i, j), b = data.GetHeight(i + s, j);
            const float c = data.GetHeight(i, j + s), d = data.GetHeight(i + s, j + s);
            for (int q = 0; q <= s; ++q) {
                for (int p = 0; p <= s; ++p) {
                    // With s = 2, a = 0, b = 2 and c = 4, the middle sample has u = w = 0.5 and h
                    // = 0 + 0.5 * 2 + 0.5 * 4 = 3. A stored height of 3.4 there is an error of
                    // 0.4.
                    const float u = static_cast<float>(p) / s, w = static_cast<float>(q) / s;
                    // The coarse cell's diagonal runs from (i+s, j) to (i, j+s).
                    const float h = u + w <= 1 ? a + u * (b - a) + w * (c - a)
                                               : d + (1 - u) * (c - d) + (1 - w) * (b - d);
                    err = std::max(err, std::fabs(h - data.GetHeight(i + p, j + q)));
                }
            }
        }
    }
    return err;
}

// Lays down the full grid of vertices first, then goes chunk by chunk, appending lowered skirt
// vertices and the indices of each level. Everything lands in a single sub-mesh, so a level's
// first is an offset into the whole index buffer. Fewer than two samples a side leave no cell to
// draw and would make the spacing divide by zero.
const GlMeshCache::GpuMesh* GlMeshCache::Get(const std::shared_ptr<TerrainData>& data) {
    if (!data || data->heightmapResolution() < 2) return nullptr;
    auto it = terrains_.find(data.get());
    if (it != terrains_.end()) {
        if (it->second.data.lock() == data) return &it->second.gpu;
        Free(it->second.gpu);
        terrains_.erase(it);
    }
    // The grid follows the height samples; normals from the neighbouring heights.
    int res = data->heightmapResolution();
    Vector3 size = data->size;
    // Samples outnumber cells by one: 513 samples over a size of 1024 are 2 apart.
    float dx = size.x / (res - 1), dz = size.z / (res - 1);
    std::vector<float> v;
    v.reserve(static_cast<size_t>(res) * res * kFloatsPerVertex);
    float maxH = 0;
    // Appends one vertex and returns its height before the drop. The normal comes from the
    // undropped heights, so a skirt is lit like the edge it hangs from. With dx = 2, hl = 5 and hr
    // = 1, the x part is 4 / 4 = 1, a lean towards the lower side.
    auto vertex = [&](int i, int j, float drop) {
        float h = data->GetHeight(i, j);
        float hl = data->GetHeight(std::max(i - 1, 0), j);
        float hr = data->GetHeight(std::min(i + 1, res - 1), j);
        float hd = data->GetHeight(i, std::max(j - 1, 0));
        float hu = data->GetHeight(i, std::min(j + 1, res - 1));
        Vector3 n = Vector3{(hl - hr) / (2 * dx), 1, (hd - hu) / (2 * dz)}.normalized();
        float u = static_cast<float>(i) / (res - 1), w = static_cast<float>(j) / (res - 1);
        v.insert(v.end(), {i * dx, h - drop, j * dz, n.x, n.y, n.z, u, w});
        return h;
    };
    // Written row by row, so sample (i, j) is vertex j * res + i. The index arithmetic below
    // relies on that, and on the skirt vertices coming after the whole grid.
    for (int j = 0; j < res; ++j) {
        for (int i = 0; i < res; ++i) maxH = std::max(maxH, vertex(i, j, 0));
    }
    // Square chunks; level k steps 2^k samples while the step still divides the chunk.
    std::vector<std::vector<int>> subs(1);
    auto& idx = subs[0];
    idx.reserve(static_cast<size_t>(res - 1) * (res - 1) * 8);
    std::vector<GpuMesh::Chunk> chunks;
    const int cells = res - 1;
    for (int j0 = 0; j0 < cells; j0 += kTerrainChunkCells) {
        for (int i0 = 0; i0 < cells; i0 += kTerrainChunkCells) {
            // The last chunk in a direction takes what is left: 100 cells split into 32, 32, 32
            // and 4.
            const int cw = std::min(kTerrainChunkCells, cells - i0);
            const int ch = std::min(kTerrainChunkCells, cells - j0);
            GpuMesh::Chunk c;
            float lo = 1e30f, hi = -1e30f;
            // The far edge is included because neighbouring chunks share their border samples.
            for (int j = j0; j <= j0 + ch; ++j) {
                for (int i = i0; i <= i0 + cw; ++i) {
                    lo = std::min(lo, data->GetHeight(i, j));
                    hi = std::max(hi, data->GetHeight(i, j));
                }
            }
            c.bounds.SetMinMax({i0 * dx, lo, j0 * dz},
                               {(i0 + cw) * dx, std::max(hi, lo + 0.01f), (j0 + ch) * dz});
            c.levelCount = 0;
            float worst = 0;
            // A 32 by 32 chunk gets steps 1 to 32, six levels; a 32 by 4 chunk stops after step 4
            // with three. Step 1 divides everything, so level 0 is present in every chunk.
            for (int k = 0; k < GpuMesh::kMaxLevels; ++k) {
                const int s = 1 << k;
                if (cw % s != 0 || ch % s != 0) break;
                c.error[k] = k == 0 ? 0 : LevelError(*data, i0, j0, cw, ch, s);
                worst = std::max(worst, c.error[k]);
                ++c.levelCount;
            }
            // Skirts: along every inner chunk edge a strip hangs below the grid (both windings,
            // so it shows from either side), deep enough to close the gap to a neighbour drawn
            // at another level.
            const float drop = 2 * worst + 0.1f;
            // A chunk border as a walk over the samples: start (i, j), direction (di, dj), n cells
            // long.
            struct Edge {
                int i, j, di, dj, n;
                std::vector<int> dropped;  // the lowered copy of each sample along the edge
            };
            std::vector<Edge> edges;
            // A border of the terrain itself has no neighbour to leave a gap with, so a terrain
            // that fits in one chunk gets no skirts.
            if (j0 > 0) edges.push_back({i0, j0, 1, 0, cw, {}});
            if (j0 + ch < cells) edges.push_back({i0, j0 + ch, 1, 0, cw, {}});
            if (i0 > 0) edges.push_back({i0, j0, 0, 1, ch, {}});
            if (i0 + cw < cells) edges.push_back({i0 + cw, j0, 0, 1, ch, {}});
            // The drop uses the worst error of all levels, and there is a lowered vertex for each
            // full-detail sample, so one set serves every level.
            for (Edge& e : edges) {
                for (int t = 0; t <= e.n; ++t) {
                    // Read before vertex appends, so it is the index of the vertex about to be
                    // added.
                    e.dropped.push_back(static_cast<int>(v.size() / kFloatsPerVertex));
                    vertex(e.i + e.di * t, e.j + e.dj * t, drop);
                }
            }
            // The levels follow one another in idx. A 32 by 32 chunk has 6144 grid indices at
            // level 0, 1536 at level 1 and 6 at level 5, each followed by the skirts at that same
            // step.
            for (int k = 0; k < c.levelCount; ++k) {
                const int s = 1 << k;
                c.levels[k].first = static_cast<GLsizei>(idx.size());
                for (int j = j0; j < j0 + ch; j += s) {
                    for (int i = i0; i < i0 + cw; i += s) {
                        // With res = 101, i = 2, j = 1 and s = 2 this gives a = 103, b = 105, cc =
                        // 305 and d = 307. The two triangles share the edge from b to cc, the
                        // diagonal LevelError measures against; changing one means changing the
                        // other.
                        int a = j * res + i, b = a + s, cc = a + s * res, d = cc + s;
                        // Clockwise seen from above, the front side in the game's left-handed
                        // frame.
                        idx.insert(idx.end(), {a, cc, b, b, cc, d});
                    }
                }
                for (const Edge& e : edges) {
                    // s divides n at each level kept, so the strip ends exactly on the chunk
                    // corner.
                    for (int t = 0; t + s <= e.n; t += s) {
                        int a = (e.j + e.dj * t) * res + e.i + e.di * t;
                        int b = (e.j + e.dj * (t + s)) * res + e.i + e.di * (t + s);
                        int ka = e.dropped[t], kb = e.dropped[t + s];
                        idx.insert(idx.end(), {a, b, kb, a, kb, ka, a, kb, b, a, ka, kb});
                    }
                }
                c.levels[k].count = static_cast<GLsizei>(idx.size()) - c.levels[k].first;
            }
            chunks.push_back(c);
        }
    }
    // Upload waits until the last chunk is done, since v and idx grow with each one.
    TerrainEntry e{data, Upload(v, subs)};
    e.gpu.chunks = std::move(chunks);
    e.gpu.bounds.SetMinMax({0, 0, 0}, {size.x, std::max(maxH, 0.01f), size.z});
    // Layer weights 0..3 as one RGBA texture.
    int aw = data->alphamapWidth(), ah = data->alphamapHeight(), layers = data->alphamapLayers();
    if (aw > 0 && ah > 0 && layers > 0) {
        std::vector<float> w = data->GetAlphamaps(0, 0, aw, ah);
        std::vector<uint8_t> px(static_cast<size_t>(aw) * ah * 4, 0);
        // The weights lie pixel by pixel: with 3 layers, layer 1 of pixel 2 is w[7]. Channels
        // without a layer stay 0, and layers past the fourth are not stored.
        for (int k = 0; k < aw * ah; ++k) {
            for (int l = 0; l < std::min(layers, 4); ++l) {
                float f = std::clamp(w[static_cast<size_t>(k) * layers + l], 0.0f, 1.0f);
                // Adding 0.5 rounds to the nearest step: 0.25 becomes 64.25 and is stored as 64.
                px[static_cast<size_t>(k) * 4 + l] = static_cast<uint8_t>(f * 255 + 0.5f);
            }
        }
        gl().GenTextures(1, &e.gpu.splat);
        gl().BindTexture(GL_TEXTURE_2D, e.gpu.splat);
        gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, aw, ah, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        px.data());
        // The default minifying filter needs mipmaps, and only level 0 is uploaded here.
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    auto [pos, inserted] = terrains_.emplace(data.get(), std::move(e));
    return &pos->second.gpu;
}

// Built on the first call, which a zero vao reveals, and kept until the destructor; Sweep leaves
// it alone.
const GlMeshCache::GpuMesh& GlMeshCache::cube() {
    if (cube_.vao) return cube_;
    std::vector<float> v;
    std::vector<std::vector<int>> subs(1);
    // One face per axis direction, wound clockwise seen from outside (the front side).
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const Vector3& n : normals) {
        // u must not be parallel to n, or the cross product would vanish; the two y faces
        // therefore use x.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 w = Vector3::Cross(n, u);
        // Faces do not share vertices, since each needs its own normal and uv: 24 vertices in all.
        int base = static_cast<int>(v.size() / kFloatsPerVertex);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : corners) {
            // The sum is a corner of a cube of side 2, and halving it gives side 1. For n = (1, 0,
            // 0) the first corner is (0.5, -0.5, -0.5).
            Vector3 p = (n + u * c[0] + w * c[1]) * 0.5f;
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, (c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
        }
        // Keep the triangles whose Cross(b - a, c - a) points along the face normal.
        Vector3 p0 = n + u * -1 + w * -1, p1 = n + u * 1 + w * -1, p2 = n + u * 1 + w * 1;
        bool along = Vector3::Dot(Vector3::Cross(p1 - p0, p2 - p0), n) > 0;
        if (along) {
            subs[0].insert(subs[0].end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            subs[0].insert(subs[0].end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    cube_ = Upload(v, subs);
    cube_.bounds.SetMinMax({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    return cube_;
}

// Needs the GL context current, as it deletes the objects of meshes and terrains that no
// shared_ptr holds any more.
void GlMeshCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second.gpu);
            // erase returns the next iterator; the erased one can no longer be advanced.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = terrains_.begin(); it != terrains_.end();) {
        if (it->second.data.expired()) {
            Free(it->second.gpu);
            it = terrains_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace paddock

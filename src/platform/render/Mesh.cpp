/*
 * Loads, checks, completes and saves triangle meshes. LoadFile picks the JSON or the binary reader
 * by file ending, runs Validate on the result, and only then derives missing normals and the
 * bounds, so a mesh it returns has finite corners and indices within range. The binary reader and
 * SaveBinary share one layout and must change together. Triangles are kept per sub-mesh as index
 * lists into one shared vertex array.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/ContentFile.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

namespace paddock {

void Mesh::SetSubMeshCount(int count) {
    // Shrinking discards the index lists at the end; a negative count is taken as zero.
    subMeshes_.resize(count < 0 ? 0 : count);
}

const std::vector<int>& Mesh::GetIndices(int subMesh) const {
    static const std::vector<int> none;
    // A sub-mesh out of range yields a shared empty list, so callers can loop over the result
    // without checking first.
    return subMesh >= 0 && subMesh < subMeshCount() ? subMeshes_[subMesh] : none;
}

void Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
    if (subMesh < 0) return;
    // Grows the list to reach `subMesh`, leaving the ones in between empty: setting sub-mesh 2 on
    // a new mesh makes three.
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    subMeshes_[subMesh] = std::move(indices);
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::triangleCount() const {
    size_t n = 0;
    // Divides per sub-mesh, so leftover indices of two lists are not added up to a triangle: sizes
    // 4 and 5 count as 1 + 1.
    for (const auto& s : subMeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
    // Needed because the scan starts from `vertices[0]`.
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    // Sets one zero vector per vertex, replacing old normals, because the loop below adds to them.
    normals.assign(vertices.size(), Vector3::zero());
    int n = static_cast<int>(vertices.size());
    for (const auto& s : subMeshes_) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            int a = s[i], b = s[i + 1], c = s[i + 2];
            // May run on a mesh that has not been through Validate, so triangles with bad indices
            // are passed over.
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            // Clockwise triangles seen from the front face +normal in our left-handed frame.
            Vector3 f = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // The cross product is left unnormalized: its length is twice the triangle's area, so
            // large faces pull a shared corner's normal more than small ones.
            normals[a] += f;
            normals[b] += f;
            normals[c] += f;
        }
    }
    for (Vector3& v : normals) v = v.normalized();
}

// Returns the first problem found, or an empty string for a usable mesh. Normals and uv may be
// missing altogether, but if present there must be one per vertex.
std::string Mesh::Validate() const {
    size_t n = vertices.size();
    // Colliders, ray grids and bounds all assume finite corners.
    for (size_t i = 0; i < n; ++i) {
        const Vector3& v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return "vertex " + std::to_string(i) + " has a coordinate that is not a finite number";
        }
    }
    if (!normals.empty() && normals.size() != n) return "normal count differs from vertex count";
    if (!uv.empty() && uv.size() != n) return "uv count differs from vertex count";
    for (size_t s = 0; s < subMeshes_.size(); ++s) {
        if (subMeshes_[s].size() % 3 != 0) {
            return "sub-mesh " + std::to_string(s) +
                   " has an index count that is not a multiple of 3";
        }
        for (int i : subMeshes_[s]) {
            if (i < 0 || static_cast<size_t>(i) >= n) {
                return "sub-mesh " + std::to_string(s) + " has index " + std::to_string(i) +
                       " outside the " + std::to_string(n) + " vertices";
            }
        }
    }
    return {};
}

namespace {

constexpr char kMagic[4] = {'P', 'M', 'S', 'H'};

// Reads straight from the file into the arrays, so a big mesh is not held twice (file bytes
// and arrays) while it loads.
struct Reader {
    std::istream& in;
    uint64_t left = 0;  // bytes not read yet
    // Once false it stays false and further reads do nothing, so a run of reads can be checked
    // once at its end.
    bool ok = true;
    template <class T>
    bool Read(T* out, size_t count) {
        // Computed in 64 bits and compared with `left` before reading, so a count taken from the
        // file cannot ask for more than remains.
        const uint64_t bytes = sizeof(T) * static_cast<uint64_t>(count);
        if (!ok || bytes > left) return ok = false;
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(bytes));
        if (static_cast<uint64_t>(in.gcount()) != bytes) return ok = false;
        left -= bytes;
        return true;
    }
    bool Skip(uint64_t bytes) {
        if (!ok || bytes > left) return ok = false;
        in.seekg(static_cast<std::streamoff>(bytes), std::ios::cur);
        left -= bytes;
        // Seeking beyond the end of a file need not fail, so it is the check against `left` above
        // that catches a short file.
        return ok = static_cast<bool>(in);
    }
};

// `renderData` false leaves normals and uv out: only drawing reads them.
std::shared_ptr<Mesh> FromBinary(std::istream& in, uint64_t length, bool renderData,
                                 std::string& err) {
    Reader r{in, length};
    char magic[4];
    uint32_t version = 0, count = 0, flags = 0, subs = 0;
    if (!r.Read(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) {
        err = "not a mesh file (bad magic)";
        return nullptr;
    }
    // The results are not tested one by one; `r.ok` below covers all four fields, and `version`
    // means nothing until it has been checked.
    r.Read(&version, 1);
    r.Read(&count, 1);
    r.Read(&flags, 1);
    r.Read(&subs, 1);
    if (!r.ok || version != 1) {
        err = r.ok ? "unsupported mesh version " + std::to_string(version) : "truncated header";
        return nullptr;
    }
    auto m = std::make_shared<Mesh>();
    // Sizes are checked against the bytes left before anything is allocated.
    if (static_cast<uint64_t>(count) * 12 > length) {
        err = "vertex count larger than the file";
        return nullptr;
    }
    m->vertices.resize(count);
    // Fills the vectors as raw floats, which relies on Vector3 being exactly three floats without
    // padding, the same as SaveBinary writes.
    r.Read(reinterpret_cast<float*>(m->vertices.data()), size_t(count) * 3);
    // Bit 0 of the flags announces normals (12 bytes a vertex) and bit 1 uv (8 bytes a vertex),
    // stored in that order.
    if (flags & 1u) {
        if (renderData) {
            m->normals.resize(count);
            r.Read(reinterpret_cast<float*>(m->normals.data()), size_t(count) * 3);
        } else {
            // The bytes must still be passed over, or the data after them would be read from the
            // wrong place.
            r.Skip(uint64_t{count} * 12);
        }
    }
    if (flags & 2u) {
        if (renderData) {
            m->uv.resize(count);
            r.Read(reinterpret_cast<float*>(m->uv.data()), size_t(count) * 2);
        } else {
            r.Skip(uint64_t{count} * 8);
        }
    }
    // Every sub-mesh stores at least its own 4-byte index count, so a file cannot hold more than a
    // quarter of its length.
    if (subs > length / 4) {
        err = "sub-mesh count larger than the file";
        return nullptr;
    }
    m->SetSubMeshCount(static_cast<int>(subs));
    for (uint32_t s = 0; s < subs && r.ok; ++s) {
        uint32_t n = 0;
        // Checked before `idx` is allocated, so a false count is refused without reserving memory
        // for it.
        if (!r.Read(&n, 1) || static_cast<uint64_t>(n) * 4 > r.left) {
            r.ok = false;
            break;
        }
        std::vector<int> idx(n);
        static_assert(sizeof(int) == sizeof(uint32_t));
        r.Read(reinterpret_cast<uint32_t*>(idx.data()), n);
        for (int& i : idx) {
            // An index beyond int's range turns into -1, which Validate then reports as outside
            // the vertices.
            if (static_cast<uint32_t>(i) > 0x7fffffffu) i = -1;
        }
        m->SetTriangles(std::move(idx), static_cast<int>(s));
    }
    // Also reached when reading vertices, normals or uv failed earlier, as the loop is then never
    // entered.
    if (!r.ok) {
        err = "truncated mesh data";
        return nullptr;
    }
    return m;
}

bool ReadFlat(const nlohmann::json& j, const char* key, size_t stride, std::vector<float>& out,
              std::string& err) {
    // A missing key is no error and leaves `out` empty; FromJson then makes a mesh without that
    // data.
    if (!j.contains(key)) return true;
    const auto& a = j[key];
    // With `stride` 3, seven numbers are refused, because the last vertex would be incomplete.
    if (!a.is_array() || a.size() % stride != 0) {
        err = std::string("'") + key + "' must be a flat list of numbers, " +
              std::to_string(stride) + " per vertex";
        return false;
    }
    out.reserve(a.size());
    for (const auto& v : a) {
        if (!v.is_number()) {
            err = std::string("'") + key + "' holds a value that is not a number";
            return false;
        }
        out.push_back(v.get<float>());
    }
    return true;
}

std::shared_ptr<Mesh> FromJson(const std::string& file, std::string& err) {
    nlohmann::json j;
    if (!ContentFile::ReadJson(file, j, err)) {
        // The message names the file already.
        err = "not a JSON object (" + err.substr(std::min(err.size(), file.size() + 1)) + ")";
        return nullptr;
    }
    if (!j.is_object()) {
        err = "not a JSON object";
        return nullptr;
    }
    std::vector<float> pos, nrm, tex;
    // Stops at the first list that fails, so `err` keeps that list's message.
    if (!ReadFlat(j, "vertices", 3, pos, err) || !ReadFlat(j, "normals", 3, nrm, err) ||
        !ReadFlat(j, "uv", 2, tex, err)) {
        return nullptr;
    }
    auto m = std::make_shared<Mesh>();
    if (j.contains("name") && j["name"].is_string()) m->name = j["name"].get<std::string>();
    for (size_t i = 0; i + 2 < pos.size(); i += 3)
        m->vertices.push_back({pos[i], pos[i + 1], pos[i + 2]});
    for (size_t i = 0; i + 2 < nrm.size(); i += 3)
        m->normals.push_back({nrm[i], nrm[i + 1], nrm[i + 2]});
    for (size_t i = 0; i + 1 < tex.size(); i += 2) m->uv.push_back({tex[i], tex[i + 1]});
    if (j.contains("subMeshes")) {
        const auto& subs = j["subMeshes"];
        if (!subs.is_array()) {
            err = "'subMeshes' must be a list of index lists";
            return nullptr;
        }
        for (size_t s = 0; s < subs.size(); ++s) {
            if (!subs[s].is_array()) {
                err = "'subMeshes' must be a list of index lists";
                return nullptr;
            }
            std::vector<int> idx;
            for (const auto& v : subs[s]) {
                // Only JSON integers pass; 2.0 is a floating-point number there and is refused.
                if (!v.is_number_integer()) {
                    err = "sub-mesh " + std::to_string(s) +
                          " holds an index that is not a whole number";
                    return nullptr;
                }
                idx.push_back(v.get<int>());
            }
            // An empty inner list still makes its sub-mesh, so positions in the file and in the
            // mesh agree.
            m->SetTriangles(std::move(idx), static_cast<int>(s));
        }
    }
    return m;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::LoadFile(const std::string& file) {
    std::error_code ec;
    // A name with a zero byte would be cut short when opened and could reach a different file, and
    // some systems let a directory be opened like a file. The error code keeps the directory test
    // from throwing.
    if (file.find('\0') != std::string::npos || std::filesystem::is_directory(file, ec)) {
        Debug::LogError("Mesh '" + file + "': not a file");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    // The position at the end is the file's length, which the binary reader uses as its limit. A
    // failed open shows up as -1 here.
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (!in || length < 0) {
        Debug::LogError("Mesh '" + file + "': cannot read the file");
        return nullptr;
    }
    // Without a window nothing draws, so normals and uv are neither kept nor made.
    const bool renderData = !Application::isHeadless();
    std::string err;
    // FromJson opens the file again by name; only the binary reader uses `in`.
    std::shared_ptr<Mesh> m = EndsWith(file, ".json")
                                  ? FromJson(file, err)
                                  : FromBinary(in, static_cast<uint64_t>(length), renderData, err);
    // On a null mesh `err` already holds the reader's reason. Otherwise Validate replaces it,
    // leaving it empty when all is well.
    if (m) err = m->Validate();
    if (!err.empty()) {
        Debug::LogError("Mesh '" + file + "': " + err);
        return nullptr;
    }
    // Comes after Validate, so every index is known to be good and no triangle is skipped.
    if (m->normals.empty() && renderData) m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

// Writes the magic, a four-number header, the vertices, the optional normals and uv, then each
// sub-mesh as a count and its indices. One bare triangle takes 4 + 16 + 36 + 4 + 12 = 72 bytes.
// Numbers are written in the machine's own byte order, as FromBinary reads them.
bool Mesh::SaveBinary(const std::string& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    auto put = [&out](const void* p, size_t n) { out.write(static_cast<const char*>(p), n); };
    // The leading 1 is the version FromBinary insists on. Normals or uv whose count differs from
    // the vertices' are left out and their flag stays clear, since the reader takes the vertex
    // count as the length of both.
    uint32_t header[4] = {1, static_cast<uint32_t>(vertices.size()),
                          (normals.size() == vertices.size() && !normals.empty() ? 1u : 0u) |
                              (uv.size() == vertices.size() && !uv.empty() ? 2u : 0u),
                          static_cast<uint32_t>(subMeshes_.size())};
    put(kMagic, 4);
    put(header, sizeof(header));
    put(vertices.data(), vertices.size() * sizeof(Vector3));
    if (header[2] & 1u) put(normals.data(), normals.size() * sizeof(Vector3));
    if (header[2] & 2u) put(uv.data(), uv.size() * sizeof(Vector2));
    for (const auto& s : subMeshes_) {
        uint32_t n = static_cast<uint32_t>(s.size());
        put(&n, 4);
        std::vector<uint32_t> raw(s.begin(), s.end());
        put(raw.data(), raw.size() * 4);
    }
    return static_cast<bool>(out);
}

namespace {
[[maybe_unused]] const bool registered = [] {
    Resources::RegisterAssetLoader(
        typeid(Mesh), [](const std::string& path) -> std::shared_ptr<Asset> {
            std::string bin = Resources::FileFor(path, ".mesh");
            if (!bin.empty() && std::ifstream(bin).good()) return Mesh::LoadFile(bin);
            std::string json = Resources::FileFor(path, ".json");
            if (!json.empty() && std::ifstream(json).good()) return Mesh::LoadFile(json);
            Debug::LogError("Mesh '" + path + "': no .mesh or .json file under resources");
            return nullptr;
        });
    return true;
}();
}  // namespace

}  // namespace paddock

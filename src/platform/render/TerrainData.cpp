/*
 * Holds a terrain's heights and layer weights, and moves them to and from the binary format.
 * Heights are stored as fractions and become metres when GetHeight multiplies by size.y, so
 * changing size rescales the terrain without touching the samples. Block reads clamp coordinates
 * to the edge, while block writes skip what falls outside. LoadFile checks the header and the
 * remaining length before it sizes the maps, and SaveBinary writes the same fields in the same
 * order, so a change to one needs the matching change in the other. The loader registered at the
 * end connects resource paths to LoadFile.
 */
#include "platform/render/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Debug.h"
#include "platform/Resources.h"

namespace paddock {

// Old heights are dropped, not resampled. Two samples a side is the smallest field that has a cell
// to interpolate in.
void TerrainData::SetHeightmapResolution(int samples) {
    heightRes_ = std::max(samples, 2);
    heights_.assign(static_cast<size_t>(heightRes_) * heightRes_, 0.0f);
}

float TerrainData::GetHeight(int x, int y) const {
    if (heightRes_ == 0) return 0;
    x = std::clamp(x, 0, heightRes_ - 1);
    y = std::clamp(y, 0, heightRes_ - 1);
    return heights_[static_cast<size_t>(y) * heightRes_ + x] * size.y;
}

// Returns the stored fractions, not metres. A block reaching past the edge still yields width ×
// height values, with edge samples repeated; the result is empty if there is no field or the block
// has no area.
std::vector<float> TerrainData::GetHeights(int x, int y, int width, int height) const {
    std::vector<float> out;
    if (heightRes_ == 0 || width <= 0 || height <= 0) return out;
    out.reserve(static_cast<size_t>(width) * height);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            int cx = std::clamp(x + i, 0, heightRes_ - 1),
                cy = std::clamp(y + j, 0, heightRes_ - 1);
            out.push_back(heights_[static_cast<size_t>(cy) * heightRes_ + cx]);
        }
    }
    return out;
}

// Targets outside the field are skipped, since clamping them would pile several values onto one
// edge sample. The index still counts them: with x = -1 and width 3, values[0] is passed over and
// values[1] goes to column 0. A list that is too short leaves the remaining samples as they were.
void TerrainData::SetHeights(int x, int y, int width, int height,
                             const std::vector<float>& values) {
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            size_t k = static_cast<size_t>(j) * width + i;
            int cx = x + i, cy = y + j;
            if (k >= values.size() || cx < 0 || cy < 0 || cx >= heightRes_ || cy >= heightRes_)
                continue;
            heights_[static_cast<size_t>(cy) * heightRes_ + cx] = std::clamp(values[k], 0.0f, 1.0f);
        }
    }
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
    if (heightRes_ < 2) return 0;
    float fx = std::clamp(u, 0.0f, 1.0f) * (heightRes_ - 1);
    float fy = std::clamp(v, 0.0f, 1.0f) * (heightRes_ - 1);
    // Stops one short of the last sample so that x0 + 1 exists. With 5 samples and u = 1, fx is 4,
    // x0 becomes 3 and tx 1, which gives exactly the last sample.
    int x0 = std::min(static_cast<int>(fx), heightRes_ - 2);
    int y0 = std::min(static_cast<int>(fy), heightRes_ - 2);
    float tx = fx - x0, ty = fy - y0;
    float h00 = GetHeight(x0, y0), h10 = GetHeight(x0 + 1, y0);
    float h01 = GetHeight(x0, y0 + 1), h11 = GetHeight(x0 + 1, y0 + 1);
    // Blends along x on both rows, then between the rows along y. GetHeight already applied
    // size.y, so the result is in metres.
    return (h00 * (1 - tx) + h10 * tx) * (1 - ty) + (h01 * (1 - tx) + h11 * tx) * ty;
}

void TerrainData::SetAlphamapResolution(int width, int height, int layers) {
    alpha_.Reset(width, height, layers);
}

float TerrainData::GetAlphamap(int x, int y, int layer) const {
    // A layer outside the map's range reads as weight 0, whereas x and y are clamped to the
    // nearest cell.
    if (alpha_.empty() || layer < 0 || layer >= alpha_.layers()) return 0;
    x = std::clamp(x, 0, alpha_.width() - 1);
    y = std::clamp(y, 0, alpha_.height() - 1);
    return alpha_.Cell(x, y)[layer];
}

std::vector<float> TerrainData::GetAlphamaps(int x, int y, int width, int height) const {
    std::vector<float> out;
    if (alpha_.empty() || width <= 0 || height <= 0) return out;
    const int layers = alpha_.layers();
    out.reserve(static_cast<size_t>(width) * height * layers);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            // Clamped here because Cell requires coordinates inside the map.
            int cx = std::clamp(x + i, 0, alpha_.width() - 1);
            int cy = std::clamp(y + j, 0, alpha_.height() - 1);
            const float* cell = alpha_.Cell(cx, cy);
            out.insert(out.end(), cell, cell + layers);
        }
    }
    return out;
}

void TerrainData::SetAlphamaps(int x, int y, int width, int height,
                               const std::vector<float>& weights) {
    const int layers = alpha_.layers();
    std::vector<float> cell(layers);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            int cx = x + i, cy = y + j;
            if (cx < 0 || cy < 0 || cx >= alpha_.width() || cy >= alpha_.height()) continue;
            // Layers the list does not reach keep their weights.
            const float* old = alpha_.Cell(cx, cy);
            // SetCell takes a full set of weights, so the cell's current ones are the starting
            // point for a partial update.
            cell.assign(old, old + layers);
            for (int l = 0; l < layers; ++l) {
                // With width 3 and 2 layers, row 1, column 2, layer 1 is at (1 × 3 + 2) × 2 + 1 =
                // 11.
                size_t k = (static_cast<size_t>(j) * width + i) * layers + l;
                if (k < weights.size()) cell[l] = weights[k];
            }
            alpha_.SetCell(cx, cy, cell.data());
        }
    }
}

namespace {
constexpr char kMagic[4] = {'P', 'T', 'R', 'N'};
// Bounds that keep a corrupt header from asking for gigabytes.
constexpr uint32_t kMaxSide = 8193;
constexpr uint32_t kMaxLayers = 64;

// Reads straight from the file into the arrays: the maps are megabytes, and a copy of the
// whole file in memory first would double the load's peak.
struct Reader {
    std::ifstream& in;
    uint64_t left = 0;  // bytes not read yet
    bool ok = true;
    template <class T>
    bool Read(T* out, size_t count) {
        const uint64_t bytes = sizeof(T) * static_cast<uint64_t>(count);
        // Failure sticks: once `ok` is false, later reads return at once and leave their output
        // untouched. Checking against `left` first refuses an oversized request before the stream
        // is read.
        if (!ok || bytes > left) return ok = false;
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(bytes));
        if (static_cast<uint64_t>(in.gcount()) != bytes) return ok = false;
        left -= bytes;
        return true;
    }
};
}  // namespace

std::shared_ptr<TerrainData> TerrainData::LoadFile(const std::string& file) {
    // Logs the reason and yields null, so each check below can leave in one statement.
    auto fail = [&file](const std::string& why) {
        Debug::LogError("Terrain '" + file + "': " + why);
        return nullptr;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read the file");
    in.seekg(0, std::ios::end);
    // The length becomes the reader's byte budget, against which the sizes claimed by the header
    // are checked.
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length < 0 || !in) return fail("cannot read the file");
    Reader r{in, static_cast<uint64_t>(length)};
    char magic[4];
    if (!r.Read(magic, 4) || std::memcmp(magic, kMagic, 4) != 0)
        return fail("not a terrain file (bad magic)");
    uint32_t version = 0, res = 0, aw = 0, ah = 0, layers = 0;
    float size[3];
    // These results can go unchecked because a failed read makes the following ones fail too; the
    // single test of `ok` covers them.
    r.Read(&version, 1);
    r.Read(&res, 1);
    r.Read(size, 3);
    r.Read(&aw, 1);
    r.Read(&ah, 1);
    r.Read(&layers, 1);
    if (!r.ok) return fail("truncated header");
    if (version != 1) return fail("unsupported terrain version " + std::to_string(version));
    // Must precede the casts to int and the allocations below, which rely on these ranges.
    if (res < 2 || res > kMaxSide || aw < 1 || aw > kMaxSide || ah < 1 || ah > kMaxSide ||
        layers < 1 || layers > kMaxLayers) {
        return fail("resolution or layer count out of range");
    }
    // Finite and within a world's reach: the size scales the collider's cells.
    constexpr float kMaxSize = 1.0e6f;
    // Written as a negated "all good" test because comparisons with NaN are false, so a NaN size
    // is refused too. The height scale may be zero or negative.
    if (!(size[0] > 0 && size[2] > 0 && size[0] <= kMaxSize && size[2] <= kMaxSize &&
          std::fabs(size[1]) <= kMaxSize))
        return fail(
            "size must be positive and at most 1e6 m (width and length), height within ±1e6 m");
    auto t = std::make_shared<TerrainData>();
    t->size = {size[0], size[1], size[2]};
    for (uint32_t l = 0; l < layers; ++l) {
        float tile[4];
        uint32_t len = 0;
        // The path length is bounded before a string of that size is made.
        if (!r.Read(tile, 4) || !r.Read(&len, 1) || len > 1024)
            return fail("truncated or bad layer table");
        std::string path(len, '\0');
        if (!r.Read(path.data(), len)) return fail("truncated layer table");
        TerrainLayer layer;
        layer.tileSize = {tile[0], tile[1]};
        layer.tileOffset = {tile[2], tile[3]};
        if (!path.empty()) {
            // A missing texture is logged but does not fail the load. The layer is still added, so
            // layer indices keep matching the alphamap's weights.
            layer.diffuseTexture = Resources::Load<Texture2D>(path);
            if (!layer.diffuseTexture)
                Debug::LogError("Terrain '" + file + "': no texture '" + path + "'");
        }
        t->terrainLayers.push_back(std::move(layer));
    }
    // Needs 64 bits: 8193 × 8193 cells of 64 layers is 4296015936 weights, already past 32 bits
    // before the multiplication by 4 bytes. Comparing with `left` before allocating keeps a short
    // file from reserving large maps.
    const uint64_t maps = (uint64_t{res} * res + uint64_t{aw} * ah * layers) * sizeof(float);
    if (maps > r.left) return fail("truncated height or alphamap data");
    t->SetHeightmapResolution(static_cast<int>(res));
    t->SetAlphamapResolution(static_cast<int>(aw), static_cast<int>(ah), static_cast<int>(layers));
    if (!r.Read(t->heights_.data(), t->heights_.size()))
        return fail("truncated height or alphamap data");
    // A row at a time, so the plain weights of the whole map are never held at once.
    std::vector<float> row(static_cast<size_t>(aw) * layers);
    for (uint32_t y = 0; y < ah; ++y) {
        if (!r.Read(row.data(), row.size())) return fail("truncated height or alphamap data");
        for (uint32_t x = 0; x < aw; ++x) {
            t->alpha_.SetCell(static_cast<int>(x), static_cast<int>(y), &row[x * layers]);
        }
    }
    // Non-finite values are tested apart because clamp would let NaN through. This restores the
    // 0..1 range that SetHeights also keeps.
    for (float& h : t->heights_) h = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
    return t;
}

bool TerrainData::SaveBinary(const std::string& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    auto put = [&out](const void* p, size_t n) { out.write(static_cast<const char*>(p), n); };
    uint32_t v = 1, res = static_cast<uint32_t>(heightRes_);
    uint32_t a[3] = {static_cast<uint32_t>(alpha_.width()), static_cast<uint32_t>(alpha_.height()),
                     static_cast<uint32_t>(alpha_.layers())};
    float s[3] = {size.x, size.y, size.z};
    put(kMagic, 4);
    put(&v, 4);
    put(&res, 4);
    put(s, sizeof(s));
    put(a, sizeof(a));
    for (int l = 0; l < alpha_.layers(); ++l) {
        // The file holds one entry per alphamap layer, as LoadFile reads that many. Missing layers
        // are written with default values, and entries beyond the alphamap's count are left out.
        TerrainLayer layer =
            l < static_cast<int>(terrainLayers.size()) ? terrainLayers[l] : TerrainLayer{};
        float tile[4] = {layer.tileSize.x, layer.tileSize.y, layer.tileOffset.x,
                         layer.tileOffset.y};
        // Only the resource path is stored, not the picture; an empty one means no texture on
        // loading.
        std::string path = layer.diffuseTexture ? layer.diffuseTexture->path : std::string();
        uint32_t len = static_cast<uint32_t>(path.size());
        put(tile, sizeof(tile));
        put(&len, 4);
        put(path.data(), len);
    }
    put(heights_.data(), heights_.size() * sizeof(float));
    // Goes through Cell to write plain weights, however the map stores them in memory.
    for (int y = 0; y < alpha_.height(); ++y) {
        for (int x = 0; x < alpha_.width(); ++x)
            put(alpha_.Cell(x, y), alpha_.layers() * sizeof(float));
    }
    return static_cast<bool>(out);
}

namespace {
// The initialiser exists for its side effect: it registers the loader during static
// initialisation, and the flag itself is never read.
[[maybe_unused]] const bool registered = [] {
    Resources::RegisterAssetLoader(typeid(TerrainData),
                                   [](const std::string& path) -> std::shared_ptr<Asset> {
                                       std::string file = Resources::FileFor(path, ".terrain");
                                       if (file.empty()) return nullptr;
                                       return TerrainData::LoadFile(file);
                                   });
    return true;
}();
}  // namespace

}  // namespace paddock

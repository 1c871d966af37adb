#pragma once
// A terrain's shape and paint: a square height field (heights 0..1 of size.y, rows along +z),
// and alphamap weights of the texture layers per cell ([y][x][layer], y along +z).
// Loaded from "<path>.terrain" under content/resources (binary, see SaveBinary).
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Vector3.h"
#include "platform/render/SplatMap.h"
#include "platform/render/TerrainLayer.h"

namespace paddock {

class TerrainData : public Asset {
  public:
    Vector3 size{100, 10, 100};  ///< extent along x, height scale, extent along z (m)
    std::vector<TerrainLayer> terrainLayers;

    int heightmapResolution() const { return heightRes_; }
    /// Sets the samples per side (at least 2) and clears the heights to 0.
    void SetHeightmapResolution(int samples);
    /// Height in metres at a sample (clamped to the field).
    float GetHeight(int x, int y) const;
    /// Heights 0..1 of a block, row by row: [(j * width + i)].
    std::vector<float> GetHeights(int x, int y, int width, int height) const;
    void SetHeights(int x, int y, int width, int height, const std::vector<float>& values);
    /// Height in metres, bilinear between samples, at normalised coordinates 0..1.
    float GetInterpolatedHeight(float u, float v) const;
    const std::vector<float>& heights() const { return heights_; }

    int alphamapWidth() const { return alpha_.width(); }
    int alphamapHeight() const { return alpha_.height(); }
    int alphamapLayers() const { return alpha_.layers(); }
    /// Resizes the alphamap; every cell starts fully on layer 0.
    void SetAlphamapResolution(int width, int height, int layers);
    /// Weights of a block, [(j * width + i) * layers + layer]. Cells outside the map read the
    /// nearest edge cell.
    std::vector<float> GetAlphamaps(int x, int y, int width, int height) const;
    void SetAlphamaps(int x, int y, int width, int height, const std::vector<float>& weights);
    float GetAlphamap(int x, int y, int layer) const;

    /// Reads a ".terrain" file; null (with the reason in the log) when it is unusable.
    static std::shared_ptr<TerrainData> LoadFile(const std::string& file);
    /// Layout, little endian: "PTRN", u32 version 1, u32 height resolution, f32 size x y z,
    /// u32 alphamap width, height, layers; per layer f32 tile size x y, f32 tile offset x y,
    /// u32 length and the texture's resource path (empty for none); f32 heights row by row;
    /// f32 weights [y][x][layer].
    bool SaveBinary(const std::string& file) const;

  private:
    int heightRes_ = 0;
    std::vector<float> heights_;
    SplatMap alpha_;
};

}  // namespace paddock

#pragma once
// A terrain's alphamap weights, stored as one small index per cell into a table of the
// distinct weight sets. Painted terrains hold few distinct blends (a generated track has two:
// grass or gravel), so a byte per cell stands in for 4 bytes a layer. A map with more blends
// widens its index to two bytes, and one with more than 65536 keeps the plain weights. Reads
// give back exactly the floats that were written, bit for bit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace paddock {

class SplatMap {
  public:
    /// Every cell fully on layer 0. Sizes below 1 count as 1.
    void Reset(int width, int height, int layers);

    int width() const { return width_; }
    int height() const { return height_; }
    int layers() const { return layers_; }
    bool empty() const { return width_ == 0; }
    /// Bytes a cell takes: 1 or 2 for an index, layers × 4 for plain weights.
    size_t bytesPerCell() const;

    /// The `layers` weights of a cell; x and y must be inside the map.
    const float* Cell(int x, int y) const;
    /// Writes `layers` weights to a cell; x and y must be inside the map.
    void SetCell(int x, int y, const float* weights);

  private:
    enum class Storage { Narrow, Wide, Plain };
    uint32_t IndexOf(const float* weights);
    void Widen();
    void MakePlain();
    size_t At(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

    int width_ = 0, height_ = 0, layers_ = 0;
    Storage storage_ = Storage::Narrow;
    std::vector<uint8_t> narrow_;  // index per cell while the table has at most 256 sets
    std::vector<uint16_t> wide_;   // index per cell while it has at most 65536
    std::vector<float> plain_;     // weights per cell past that
    std::vector<float> table_;     // `layers_` weights per distinct set
    // Finds a set's index from its bytes; the last set found is tried first, as neighbouring
    // cells mostly hold the same blend.
    std::unordered_map<std::string, uint32_t> lookup_;
    uint32_t last_ = 0;
};

}  // namespace paddock

#pragma once
// A picture in RGBA, 8 bits a channel, rows from the bottom up as the renderer uploads them.
// Loaded from "<path>.png" under content/resources, or made in code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Color.h"

namespace paddock {

class Texture2D : public Asset {
  public:
    Texture2D() = default;
    Texture2D(int width, int height);

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    /// width × height × 4 bytes.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }

    /// Clamped to the picture's edges.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    /// Decodes a PNG file; null (with the reason in the log) when it cannot.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& file);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace paddock

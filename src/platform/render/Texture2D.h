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
    const std::vector<uint8_t>& pixels() const {
        Decode();
        return pixels_;
    }
    std::vector<uint8_t>& pixels() {
        Decode();
        return pixels_;
    }

    /// Clamped to the picture's edges.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    /// Decodes a PNG file; null (with the reason in the log) when it cannot. Without a window
    /// only the file's header is read, and the pixels are decoded when something first reads
    /// them: nothing draws, and the game's logic reads few pictures.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& file);

  private:
    /// Decodes the file a headless load left undecoded; a file that fails now stays white.
    void Decode() const;

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable std::string undecoded_;  // the file whose pixels are not read yet
};

}  // namespace paddock

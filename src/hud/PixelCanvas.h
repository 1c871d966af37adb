#pragma once
// A small RGBA picture drawn in code: filled rectangles, lines and a built-in 5x7 capital font.
// Rows run from the top down, as a PNG file holds them.
#include <cstdint>
#include <string>
#include <vector>

namespace paddock {

class PixelCanvas {
  public:
    struct Rgb {
        uint8_t r, g, b;
        bool operator==(const Rgb&) const = default;
    };

    PixelCanvas(int width, int height, Rgb background = Rgb{0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    /// width × height × 4 bytes, opaque.
    const std::vector<uint8_t>& rgba() const { return rgba_; }

    /// Outside the picture: nothing drawn, black read.
    void Set(int x, int y, Rgb c);
    Rgb Get(int x, int y) const;
    void FillRect(int x, int y, int w, int h, Rgb c);
    /// A line `thickness` pixels wide between the two points.
    void Line(float x0, float y0, float x1, float y1, Rgb c, int thickness = 1);
    /// Text from its top-left corner; letters without a glyph (lower case is drawn as upper)
    /// leave a gap. Each font pixel is `scale` × `scale`.
    void Text(int x, int y, const std::string& text, Rgb c, int scale = 1);
    /// (px) width of `text` at `scale`.
    static int TextWidth(const std::string& text, int scale = 1);

  private:
    int width_;
    int height_;
    std::vector<uint8_t> rgba_;
};

}  // namespace paddock

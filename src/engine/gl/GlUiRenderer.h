#pragma once
// Draws the user interface over the 3D scene: every enabled root canvas, lowest sorting
// order first, its graphics in hierarchy order, scaled from canvas to screen pixels. Images
// show their visible fill shape, vector shapes their triangles, texts are laid out in their
// rectangles with DejaVu glyphs. The control with the keyboard focus gets a frame (UINavigation)
// over its canvas.
#include <string>
#include <vector>

#include "engine/gl/GlFontCache.h"
#include "engine/gl/GlSpriteBatch.h"
#include "engine/gl/GlTextureCache.h"
#include "platform/Color.h"
#include "platform/ui/Rect.h"

namespace paddock {

class Image;
class Text;
class VectorShape;

class GlUiRenderer {
  public:
    GlUiRenderer(GlSpriteBatch& sprites, GlTextureCache& textures, GlFontCache& fonts)
        : sprites_(sprites), textures_(textures), fonts_(fonts) {}

    /// Draws every canvas into the bound framebuffer of `width` × `height` pixels.
    void DrawCanvases(int width, int height);
    /// A line of text at a screen position (pixels from the bottom-left, the text's top-left
    /// corner), for overlays such as the frame-rate counter.
    void DrawLabel(const std::string& text, float x, float top, float pixelSize, Color color,
                   int width, int height);
    /// (px) how wide DrawLabel draws `text` at `pixelSize`.
    float LabelWidth(const std::string& text, float pixelSize);
    /// A plain rectangle in screen pixels (from the bottom-left), e.g. behind such a label.
    void DrawBox(Rect screenRect, Color color, int width, int height);
    /// (screen px) the box the glyphs of `text` cover when its canvas is drawn at `scale`
    /// screen px per canvas px, placed exactly as DrawCanvases places them; false when no
    /// glyph shows (an empty text, spaces, or no font).
    bool TextBounds(const Text& text, float scale, Rect& bounds);
    int graphicsDrawn() const { return graphicsDrawn_; }

  private:
    void Begin(int width, int height);
    void DrawImage(const Image& image, float scale);
    void DrawShape(const VectorShape& shape, float scale);
    void DrawText(const Text& text, float scale);
    /// The keyboard focus: a frame round the outside of `canvasRect`.
    void DrawFocusFrame(Rect canvasRect, float scale);
    void DrawTextIn(const std::string& text, const std::string& face, float pixelSize,
                    float lineSpacing, int alignment, Rect screenRect, Color color, bool wrap);
    // Lines of text laid out in a screen rectangle: glyph quads at `k` screen px per font px,
    // each line's left edge and top.
    struct Placed {
        GlFont* font = nullptr;
        float k = 1;
        std::vector<GlFont::Line> lines;
        std::vector<float> left, top;
    };
    bool Place(const std::string& text, const std::string& face, float pixelSize, float lineSpacing,
               int alignment, Rect screenRect, bool wrap, Placed& out);

    GlSpriteBatch& sprites_;
    GlTextureCache& textures_;
    GlFontCache& fonts_;
    Matrix4x4 mvp_;
    std::vector<SpriteVertex> triangles_;  // kept for its storage
    int graphicsDrawn_ = 0;
};

}  // namespace paddock

/*
 * Draws the user interface, and loose labels and boxes, as coloured triangles in target pixels.
 * Each entry point calls Begin for the GL state and mvp_, fills the shared scratch list
 * triangles_, queues it on the sprite batch, then flushes before it turns depth writes on again.
 * Text goes through Place, which picks the font and positions the lines; drawing and measuring
 * share it, so bounds agree with what is drawn.
 */
#include "engine/gl/GlUiRenderer.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UINavigation.h"
#include "platform/ui/VectorShape.h"

namespace paddock {

namespace {
constexpr const char* kLabelFace = "DejaVuSansMono-Bold";
}

// Sets the state all drawing here relies on, and a projection with one unit per pixel, origin at
// the bottom left and y upwards. Callers turn only depth writes back on; depth test, culling and
// blending stay as set here.
void GlUiRenderer::Begin(int width, int height) {
    gl().Viewport(0, 0, width, height);
    gl().Disable(GL_DEPTH_TEST);
    gl().Disable(GL_CULL_FACE);
    gl().DepthMask(GL_FALSE);
    gl().Enable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mvp_ = Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
}

void GlUiRenderer::DrawCanvases(int width, int height) {
    graphicsDrawn_ = 0;
    Begin(width, height);
    GameObject* focus = UINavigation::FrameTarget();
    Canvas* focusCanvas = nullptr;
    // Without a RectTransform focusCanvas stays null, so no canvas matches below and no frame is
    // drawn.
    if (focus) {
        if (auto* rt = focus->GetComponent<RectTransform>()) focusCanvas = rt->canvas();
    }
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        float scale = canvas->scaleFactor();
        for (Graphic* g : canvas->GraphicsInDrawOrder()) {
            // Fully transparent graphics are neither queued nor counted.
            if (g->drawColor().a <= 0) continue;
            if (auto* image = dynamic_cast<Image*>(g)) {
                DrawImage(*image, scale);
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                DrawText(*text, scale);
            } else if (auto* shape = dynamic_cast<VectorShape*>(g)) {
                DrawShape(*shape, scale);
            }
        }
        // Over its own canvas, under the canvases above it.
        if (focus && canvas == focusCanvas)
            DrawFocusFrame(RectTransform::WorldRectOf(focus), scale);
    }
    // The queue must go out while Begin's state still holds, so this comes before the depth mask
    // changes.
    sprites_.Flush();
    gl().DepthMask(GL_TRUE);
}

// The fill shape's points are fractions of the draw rectangle and double as texture coordinates,
// so a partly filled image shows the matching part of its sprite instead of squeezing the whole
// into it.
void GlUiRenderer::DrawImage(const Image& image, float scale) {
    std::vector<Vector2> shape = image.FillShape();
    if (shape.size() < 3) return;
    Rect r = image.GetDrawRect();
    Rect s{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
    Color c = image.drawColor();
    std::vector<SpriteVertex>& tris = triangles_;
    tris.clear();
    auto vertex = [&](Vector2 p) {
        return SpriteVertex{
            s.x + p.x * s.width, s.y + p.y * s.height, 0, p.x, p.y, c.r, c.g, c.b, c.a};
    };
    // A fan around the first point (the centre of a radial fill).
    for (size_t i = 1; i + 1 < shape.size(); ++i) {
        tris.push_back(vertex(shape[0]));
        tris.push_back(vertex(shape[i]));
        tris.push_back(vertex(shape[i + 1]));
    }
    sprites_.Queue(tris, textures_.Get(image.sprite), false, mvp_);
    ++graphicsDrawn_;
}

// Vertices are fractions of the shape's rectangle, each with a colour of its own that is
// multiplied by the graphic's. The white texture leaves that product as it is.
void GlUiRenderer::DrawShape(const VectorShape& shape, float scale) {
    const std::vector<VectorShape::Vertex>& v = shape.triangles();
    if (v.size() < 3) return;
    Rect r = shape.GetWorldRect();
    Rect s{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
    Color c = shape.drawColor();
    std::vector<SpriteVertex>& tris = triangles_;
    tris.clear();
    // Eight vertices, for example, give 8 - 2 = 6, and the last two are dropped.
    const size_t n = v.size() - v.size() % 3;  // whole triangles only
    for (size_t i = 0; i < n; ++i) {
        const VectorShape::Vertex& p = v[i];
        tris.push_back(SpriteVertex{s.x + p.p.x * s.width, s.y + p.p.y * s.height, 0, 0, 0,
                                    p.c.r * c.r, p.c.g * c.g, p.c.b * c.b, p.c.a * c.a});
    }
    sprites_.Queue(tris, textures_.Get(nullptr), false, mvp_);
    ++graphicsDrawn_;
}

// The frame lies wholly outside r, which is grown by w on each side: with w = 3, a 100 x 40
// rectangle at (10, 10) becomes 106 x 46 at (7, 7).
void GlUiRenderer::DrawFocusFrame(Rect r, float scale) {
    const float w = UINavigation::kFrameWidth * scale;
    const Rect s{r.x * scale - w, r.y * scale - w, r.width * scale + 2 * w,
                 r.height * scale + 2 * w};
    const Color c = UINavigation::kFrameColor;
    std::vector<SpriteVertex>& tris = triangles_;
    tris.clear();
    auto band = [&](float x, float y, float bw, float bh) {
        GlSpriteBatch::AddQuad(tris, {x, y, 0}, {x + bw, y, 0}, {x + bw, y + bh, 0}, {x, y + bh, 0},
                               0, 0, 1, 1, c);
    };
    band(s.x, s.y, s.width, w);                             // bottom
    band(s.x, s.y + s.height - w, s.width, w);              // top
    // The side bands stop short of the corners, which belong to the bottom and top bands; an
    // overlap would blend a translucent colour twice.
    band(s.x, s.y + w, w, s.height - 2 * w);                // left
    band(s.x + s.width - w, s.y + w, w, s.height - 2 * w);  // right
    sprites_.Queue(tris, textures_.Get(nullptr), false, mvp_);
}

namespace {
std::string FaceOf(const Text& text) {
    std::string face = text.font.empty() ? "DejaVuSans" : text.font;
    bool bold =
        text.fontStyle == Text::FontStyle::Bold || text.fontStyle == Text::FontStyle::BoldAndItalic;
    // A face already named bold is kept as it is, so the suffix is not added twice. Italic has no
    // effect on the face.
    if (bold && face.find("Bold") == std::string::npos) face += "-Bold";
    return face;
}
}  // namespace

void GlUiRenderer::DrawText(const Text& text, float scale) {
    if (text.text.empty()) return;
    Rect r = text.GetWorldRect();
    DrawTextIn(text.text, FaceOf(text), static_cast<float>(text.fontSize) * scale, text.lineSpacing,
               static_cast<int>(text.alignment),
               {r.x * scale, r.y * scale, r.width * scale, r.height * scale}, text.drawColor(),
               true);
    ++graphicsDrawn_;
}

// Finds the font and the left and top edge of each line within s; false, with nothing to draw,
// when the size is under a pixel or there is no font.
bool GlUiRenderer::Place(const std::string& str, const std::string& face, float px,
                         float lineSpacing, int alignment, Rect s, bool wrap, Placed& out) {
    if (px < 1) return false;
    out.font = fonts_.Get(face, px);
    if (!out.font) return false;
    // The face is packed at whole pixels; glyphs scale to the exact size.
    const float k = out.k = px / out.font->pixelHeight();
    // Layout works in the font's packed pixels, so the width is divided by k: at k = 0.95 a box
    // 190 wide wraps at 200. A width of 0 is passed for no wrapping.
    out.lines = out.font->Layout(str, wrap ? s.width / k : 0);
    float step = out.font->lineHeight() * lineSpacing * k;
    float blockH = out.font->lineHeight() * k + step * static_cast<float>(out.lines.size() - 1);
    // Alignment counts row by row from the upper left: 5 is column 2, row 1, so right and middle.
    int col = alignment % 3, row = alignment / 3;
    float top = s.y + s.height;  // upper
    // With s.y = 0, a height of 100 and a block of 40, the top is at 70 and the block ends at 30,
    // leaving 30 on either side.
    if (row == 1) top = s.y + (s.height + blockH) * 0.5f;
    if (row == 2) top = s.y + blockH;
    out.left.clear();
    out.top.clear();
    for (size_t i = 0; i < out.lines.size(); ++i) {
        float w = out.lines[i].width * k;
        // The column takes none, half or all of the spare width: a line of 120 in 200 is shifted
        // by 0, 40 or 80.
        out.left.push_back(s.x + (s.width - w) * 0.5f * static_cast<float>(col));
        out.top.push_back(top - step * static_cast<float>(i));
    }
    return true;
}

void GlUiRenderer::DrawTextIn(const std::string& str, const std::string& face, float px,
                              float lineSpacing, int alignment, Rect s, Color color, bool wrap) {
    Placed p;
    if (!Place(str, face, px, lineSpacing, alignment, s, wrap, p)) return;
    const float k = p.k;
    std::vector<SpriteVertex>& tris = triangles_;
    tris.clear();
    GLuint page = 0;  // glyphs come from the font's pages, one queued run per page
    for (size_t i = 0; i < p.lines.size(); ++i) {
        const float x = p.left[i], lineTop = p.top[i];
        for (const auto& q : p.lines[i].quads) {
            // A queued run has one texture, so the glyphs gathered so far go out under the old
            // page before the first glyph of the new one is added.
            if (q.texture != page) {
                sprites_.Queue(tris, page, true, mvp_);
                tris.clear();
                page = q.texture;
            }
            // Glyph offsets run down from the line's top while the screen's y runs up, hence the
            // subtraction. Corner a is the lower left, made from y1, so v1 is passed ahead of v0.
            Vector3 a{x + q.x0 * k, lineTop - q.y1 * k, 0}, b{x + q.x1 * k, lineTop - q.y1 * k, 0};
            Vector3 c{x + q.x1 * k, lineTop - q.y0 * k, 0}, d{x + q.x0 * k, lineTop - q.y0 * k, 0};
            GlSpriteBatch::AddQuad(tris, a, b, c, d, q.u0, q.v1, q.u1, q.v0, color);
        }
    }
    sprites_.Queue(tris, page, true, mvp_);
}

// The box round the glyph quads themselves, not the text's rectangle, in target pixels. When it
// returns false, bounds is left untouched.
bool GlUiRenderer::TextBounds(const Text& text, float scale, Rect& bounds) {
    if (text.text.empty()) return false;
    Rect r = text.GetWorldRect();
    Placed p;
    if (!Place(text.text, FaceOf(text), static_cast<float>(text.fontSize) * scale, text.lineSpacing,
               static_cast<int>(text.alignment),
               {r.x * scale, r.y * scale, r.width * scale, r.height * scale}, true, p)) {
        return false;
    }
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (size_t i = 0; i < p.lines.size(); ++i) {
        for (const auto& q : p.lines[i].quads) {
            if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;  // a space
            const float qx0 = p.left[i] + q.x0 * p.k, qx1 = p.left[i] + q.x1 * p.k;
            const float qy0 = p.top[i] - q.y1 * p.k, qy1 = p.top[i] - q.y0 * p.k;
            // The first glyph sets the box; growing it from the initial zeros would stretch it to
            // the screen's corner.
            if (!any) {
                x0 = qx0, y0 = qy0, x1 = qx1, y1 = qy1;
                any = true;
            } else {
                x0 = std::min(x0, qx0), y0 = std::min(y0, qy0);
                x1 = std::max(x1, qx1), y1 = std::max(y1, qy1);
            }
        }
    }
    if (any) bounds = Rect(x0, y0, x1 - x0, y1 - y0);
    return any;
}

void GlUiRenderer::DrawLabel(const std::string& text, float x, float top, float pixelSize,
                             Color color, int width, int height) {
    Begin(width, height);
    // Alignment 0 in a box from y = 0 up to top puts the first line's upper edge at top and its
    // left edge at x. The width of 10000 has no effect, as nothing wraps and column 0 ignores
    // spare width.
    DrawTextIn(text, kLabelFace, pixelSize, 1, 0, {x, 0, 10000, top}, color, false);
    sprites_.Flush();
    gl().DepthMask(GL_TRUE);
}

// The widest line in pixels, with the scale and unwrapped layout DrawLabel uses, so a caller can
// place a label before drawing it. Zero when the font is missing or the size is under a pixel.
float GlUiRenderer::LabelWidth(const std::string& text, float pixelSize) {
    GlFont* font = pixelSize >= 1 ? fonts_.Get(kLabelFace, pixelSize) : nullptr;
    if (!font) return 0;
    const float k = pixelSize / font->pixelHeight();
    float widest = 0;
    for (const auto& line : font->Layout(text, 0)) widest = std::max(widest, line.width * k);
    return widest;
}

// r is in target pixels from the bottom left, with no canvas scale applied. The box is flushed at
// once, so later calls draw over it.
void GlUiRenderer::DrawBox(Rect r, Color color, int width, int height) {
    Begin(width, height);
    std::vector<SpriteVertex>& tris = triangles_;
    tris.clear();
    GlSpriteBatch::AddQuad(tris, {r.x, r.y, 0}, {r.x + r.width, r.y, 0},
                           {r.x + r.width, r.y + r.height, 0}, {r.x, r.y + r.height, 0}, 0, 0, 1, 1,
                           color);
    sprites_.Queue(tris, textures_.Get(nullptr), false, mvp_);
    sprites_.Flush();
    gl().DepthMask(GL_TRUE);
}

}  // namespace paddock

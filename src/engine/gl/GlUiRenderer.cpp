#include "engine/gl/GlUiRenderer.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace paddock {

namespace {
constexpr const char* kLabelFace = "DejaVuSansMono-Bold";
}

void GlUiRenderer::Begin(int width, int height) {
    gl().Viewport(0, 0, width, height);
    gl().Disable(GL_DEPTH_TEST);
    gl().Disable(GL_CULL_FACE);
    gl().DepthMask(GL_FALSE);
    gl().Enable(GL_BLEND);
    gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mvp_ = Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
}

void GlUiRenderer::DrawCanvases(int width, int height) {
    graphicsDrawn_ = 0;
    Begin(width, height);
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        float scale = canvas->scaleFactor();
        for (Graphic* g : canvas->GraphicsInDrawOrder()) {
            if (g->drawColor().a <= 0) continue;
            if (auto* image = dynamic_cast<Image*>(g)) {
                DrawImage(*image, scale);
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                DrawText(*text, scale);
            }
        }
    }
    sprites_.Flush();
    gl().DepthMask(GL_TRUE);
}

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

void GlUiRenderer::DrawText(const Text& text, float scale) {
    if (text.text.empty()) return;
    Rect r = text.GetWorldRect();
    std::string face = text.font.empty() ? "DejaVuSans" : text.font;
    bool bold =
        text.fontStyle == Text::FontStyle::Bold || text.fontStyle == Text::FontStyle::BoldAndItalic;
    if (bold && face.find("Bold") == std::string::npos) face += "-Bold";
    DrawTextIn(text.text, face, static_cast<float>(text.fontSize) * scale, text.lineSpacing,
               static_cast<int>(text.alignment),
               {r.x * scale, r.y * scale, r.width * scale, r.height * scale}, text.drawColor(),
               true);
    ++graphicsDrawn_;
}

void GlUiRenderer::DrawTextIn(const std::string& str, const std::string& face, float px,
                              float lineSpacing, int alignment, Rect s, Color color, bool wrap) {
    if (px < 1) return;
    GlFont* font = fonts_.Get(face, px);
    if (!font) return;
    // The face is packed at whole pixels; glyphs scale to the exact size.
    float k = px / font->pixelHeight();
    auto lines = font->Layout(str, wrap ? s.width / k : 0);
    float step = font->lineHeight() * lineSpacing * k;
    float blockH = font->lineHeight() * k + step * static_cast<float>(lines.size() - 1);
    int col = alignment % 3, row = alignment / 3;
    float top = s.y + s.height;  // upper
    if (row == 1) top = s.y + (s.height + blockH) * 0.5f;
    if (row == 2) top = s.y + blockH;
    std::vector<SpriteVertex>& tris = triangles_;
    tris.clear();
    GLuint page = 0;  // glyphs come from the font's pages, one queued run per page
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        float w = l.width * k;
        float x = s.x + (s.width - w) * 0.5f * static_cast<float>(col);
        float lineTop = top - step * static_cast<float>(i);
        for (const auto& q : l.quads) {
            if (q.texture != page) {
                sprites_.Queue(tris, page, true, mvp_);
                tris.clear();
                page = q.texture;
            }
            Vector3 a{x + q.x0 * k, lineTop - q.y1 * k, 0}, b{x + q.x1 * k, lineTop - q.y1 * k, 0};
            Vector3 c{x + q.x1 * k, lineTop - q.y0 * k, 0}, d{x + q.x0 * k, lineTop - q.y0 * k, 0};
            GlSpriteBatch::AddQuad(tris, a, b, c, d, q.u0, q.v1, q.u1, q.v0, color);
        }
    }
    sprites_.Queue(tris, page, true, mvp_);
}

void GlUiRenderer::DrawLabel(const std::string& text, float x, float top, float pixelSize,
                             Color color, int width, int height) {
    Begin(width, height);
    DrawTextIn(text, kLabelFace, pixelSize, 1, 0, {x, 0, 10000, top}, color, false);
    sprites_.Flush();
    gl().DepthMask(GL_TRUE);
}

float GlUiRenderer::LabelWidth(const std::string& text, float pixelSize) {
    GlFont* font = pixelSize >= 1 ? fonts_.Get(kLabelFace, pixelSize) : nullptr;
    if (!font) return 0;
    const float k = pixelSize / font->pixelHeight();
    float widest = 0;
    for (const auto& line : font->Layout(text, 0)) widest = std::max(widest, line.width * k);
    return widest;
}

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

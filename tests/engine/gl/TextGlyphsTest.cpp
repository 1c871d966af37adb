// Names in the scripts players type them in, drawn by the real renderer: Polish, Greek and
// Cyrillic (and Chinese where the fallback font is installed) show their own glyphs, not the
// '?' or replacement mark of a font that lacks them; a character no font has, and broken
// UTF-8, show the replacement mark; new glyphs grow the font's pages in the middle of a frame
// without moving the glyphs already drawn. Screen texts and 3D texts both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RenderFixture.h"
#include "engine/gl/GlFontCache.h"
#include "platform/Utf8.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace paddock::test {
namespace {

constexpr int kFontSize = 64;

// Pixels whose colour differs between two pictures of the same size.
int Differing(const Picture& a, const Picture& b, int minRowFromTop = 0, int endRow = -1) {
    if (a.width != b.width || a.height != b.height) return -1;
    if (endRow < 0) endRow = a.height;
    int n = 0;
    for (int y = minRowFromTop; y < endRow; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > 40) {
                    ++n;
                    break;
                }
            }
        }
    }
    return n;
}

// Bright pixels: how much text there is.
int Ink(const Picture& p) {
    int n = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4) n += p.rgba[i] > 128;
    return n;
}

// `text` with every code point beyond Latin-1 replaced by `with`.
std::string Replaced(const std::string& text, uint32_t with) {
    std::string out;
    for (uint32_t cp : Utf8::Decode(text)) Utf8::Append(out, cp < 0x100 ? cp : with);
    return out;
}

class TextGlyphs : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        AddCamera("Camera", {0, 1, -10}, {0, 1, 0});
        GameObject* canvasGo = scene_->CreateGameObject("Canvas");
        canvasGo->AddComponent<RectTransform>();
        auto* canvas = canvasGo->AddComponent<Canvas>();
        canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;  // fontSize is pixels
        back_ = Rect(canvasGo, "Back", {0.5f, 0.5f}, {0, 0}, {2000, 2000});
        back_->AddComponent<Image>()->color = Color::black();
        name_ = Label(canvasGo, "Name", {0.5f, 0.75f});
        more_ = Label(canvasGo, "More", {0.5f, 0.25f});
    }

    GameObject* Rect(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos,
                     Vector2 size) {
        GameObject* go = scene_->CreateGameObject(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    Text* Label(GameObject* canvas, const std::string& name, Vector2 anchor) {
        auto* t = Rect(canvas, name, anchor, {0, 0}, {600, 80})->AddComponent<Text>();
        t->fontSize = kFontSize;
        t->color = Color::white();
        return t;
    }
    Picture Show(const std::string& text) {
        name_->text = text;
        return Draw(1);
    }
    GlFont* Font() { return render_->sceneRenderer().fonts().Get("DejaVuSans", kFontSize); }

    GameObject* back_ = nullptr;  // behind the screen texts, over the world
    Text* name_ = nullptr;
    Text* more_ = nullptr;
};

TEST_F(TextGlyphs, NamesInOtherScriptsDrawTheirOwnGlyphs) {
    std::vector<std::string> names = {"Łukasz", "Σπύρος", "Дмитрий", "Łódź Żółć"};
    if (std::filesystem::exists(GlFontCache::DefaultFallbacks().front())) names.push_back("李小龍");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Picture drawn = Show(name);
        const Picture asked = Show(Replaced(name, '?'));
        const Picture marked = Show(Replaced(name, Utf8::kReplacement));
        EXPECT_GT(Ink(drawn), 500) << "the name is not drawn";
        // Each character beyond Latin-1 changes a glyph-sized patch, at least.
        const int changed = static_cast<int>(Utf8::Length(name) - Utf8::Length(Replaced(name, 0)));
        EXPECT_GT(Differing(drawn, asked), 0);
        EXPECT_GT(Differing(drawn, asked), 80 * changed) << "drawn like the '?' text";
        EXPECT_GT(Differing(drawn, marked), 80 * changed) << "drawn like the replacement mark";
        EXPECT_TRUE(drawn.Save("glyphs_" + std::to_string(&name - names.data()) + ".png"));
    }
}

TEST_F(TextGlyphs, MissingCharactersAndBrokenBytesShowTheReplacementMark) {
    const Picture mark = Show(
        "a\xEF\xBF\xBD"
        "b");
    EXPECT_GT(Differing(mark, Show("ab")), 100) << "the mark is not drawn";
    const std::string noFontHasThem[] = {
        "a\xCD\xB8"
        "b",  // U+0378, unassigned in the Greek block
        "a\xF4\x8F\xBF\xBD"
        "b",  // U+10FFFD, private use
        "a\x01"
        "b",  // a control code
    };
    for (const std::string& s : noFontHasThem) EXPECT_EQ(Differing(Show(s), mark), 0) << s;
    const std::string broken[] = {
        "a\xC5"
        "b",
        "a\x80"
        "b",
        "a\xED\xA0"
        "b",
        "a\xC0"
        "b"};
    for (const std::string& s : broken) {
        // One mark for each broken part: one here, except the two-part surrogate and overlong.
        const Picture p = Show(s);
        const bool one = Utf8::Length(s) == 3;
        if (one) {
            EXPECT_EQ(Differing(p, mark), 0) << s;
        } else {
            EXPECT_EQ(Differing(p, Show("a\xEF\xBF\xBD\xEF\xBF\xBD"
                                        "b")),
                      0)
                << s;
        }
    }
}

TEST_F(TextGlyphs, NewGlyphsGrowThePagesWithoutMovingTheOnesDrawn) {
    const Picture before = Show("Łukasz");
    GlFont* font = Font();
    ASSERT_NE(font, nullptr);
    const int pages = font->pageCount();
    // Latin Extended, Greek, Cyrillic and Vietnamese: far more than the first page holds.
    std::string many;
    uint32_t last = 0;
    for (auto [from, to] :
         {std::pair{0x100u, 0x24Fu}, {0x370u, 0x3FFu}, {0x400u, 0x4FFu}, {0x1E00u, 0x1EFFu}}) {
        for (uint32_t cp = from; cp <= to; ++cp) {
            if (!font->Draws(cp)) continue;
            Utf8::Append(many, cp);
            last = cp;
        }
    }
    ASSERT_GT(Utf8::Length(many), 700u);
    // In one frame: the name is queued first, then the long text adds the pages.
    more_->text = many;
    const Picture both = Draw(1);
    EXPECT_GT(font->pageCount(), pages + 1);
    EXPECT_LE(font->pageCount(), GlFont::kMaxPages);
    EXPECT_EQ(Differing(before, both, 0, before.height / 2), 0)
        << "the name changed while the pages grew";
    more_->text.clear();
    EXPECT_EQ(Differing(before, Show("Łukasz")), 0) << "the name changed after the pages grew";

    // The glyphs on the newest page draw as themselves.
    std::string tail;
    Utf8::Append(tail, last);
    Utf8::Append(tail, last);
    const Picture newest = Show(tail);
    EXPECT_GT(Differing(newest, Show("??")), 100);
    EXPECT_GT(Differing(newest, Show("\xEF\xBF\xBD\xEF\xBF\xBD")), 100);
}

TEST_F(TextGlyphs, TextsInTheWorldDrawOtherScriptsToo) {
    name_->text.clear();
    back_->SetActive(false);
    GameObject* cam = GameObject::Find("Camera");
    auto* camera = cam->GetComponent<Camera>();
    camera->clearFlags = Camera::ClearFlags::SolidColor;
    camera->backgroundColor = Color::black();
    GameObject* label = scene_->CreateGameObject("Door");
    label->transform()->SetPosition({0, 1, 0});
    auto* text = label->AddComponent<TextMesh>();
    text->characterSize = 1.5f;  // lines 1.5 m tall
    text->color = Color::white();
    auto show = [&](const std::string& s) {
        text->text = s;
        return Draw(1);
    };
    for (const std::string name : {"Łukasz", "Дмитрий"}) {
        const Picture drawn = show(name);
        EXPECT_GT(Ink(drawn), 300) << name;
        EXPECT_GT(Differing(drawn, show(Replaced(name, '?'))), 100) << name;
    }
}

}  // namespace
}  // namespace paddock::test

// The user interface over the scene at two window sizes of different shapes: images, texts
// and radial fills land on the rectangles the canvas scaling gives them, a held button shows
// its pressed colour, and mouse clicks and finger taps from SDL reach buttons.
#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"

namespace paddock::test {
namespace {

// Builds one fixed canvas layout, draws it through the render fixture and checks pixels or button
// clicks at the places the layout reports. Build makes the objects and returns a Layout of plain
// pointers to them; a test then asks a RectTransform for its screen rectangle and samples the
// Picture from Draw there, or aims a pointer at its centre. Screen rectangles and picture samples
// share one coordinate system with y from the bottom, while SDL positions run from the top and
// have to be flipped.
struct Layout {
    GameObject* panel;
    GameObject* label;
    Image* pie;
    Button* button;
};

class UiDrawing : public RenderFixture {
  protected:
    // Both anchors are the same point, so nothing stretches with the parent and sizeDelta is the
    // whole size in canvas units. Inside this class the method's name hides the rectangle type,
    // which is why that type is written ::paddock::Rect below.
    GameObject* Rect(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos,
                     Vector2 size) {
        GameObject* go = scene_->CreateGameObject(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }

    // The pieces hang from different anchors (two bottom corners, the top right corner and the
    // centre), so a mistake in the scaling for one window shape shows up as a shift. Each has a
    // plain colour of its own that the pixel checks can tell apart.
    Layout Build() {
        AddCamera("Camera", {0, 1, -10}, {0, 1, 0});
        GameObject* canvas = scene_->CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        Layout l;
        l.panel = Rect(canvas, "Panel", {0, 0}, {150, 100}, {200, 100});
        l.panel->AddComponent<Image>()->color = Color::red();
        // The black box lies behind the label so that white pixels counted there come from the
        // glyphs and not from the scene.
        GameObject* box = Rect(canvas, "LabelBox", {1, 1}, {-200, -80}, {300, 100});
        box->AddComponent<Image>()->color = Color::black();
        l.label = Rect(box, "Label", {0.5f, 0.5f}, {0, 0}, {300, 100});
        auto* text = l.label->AddComponent<Text>();
        text->text = "GO!";
        text->fontSize = 60;
        text->alignment = Text::Anchor::MiddleCenter;
        text->color = Color::white();
        GameObject* pieGo = Rect(canvas, "Pie", {0.5f, 0.5f}, {0, 0}, {200, 200});
        l.pie = pieGo->AddComponent<Image>();
        l.pie->color = Color::green();
        l.pie->type = Image::Type::Filled;
        l.pie->fillMethod = Image::FillMethod::Radial360;
        l.pie->SetFillAmount(0.25f);
        GameObject* buttonGo = Rect(canvas, "Button", {1, 0}, {-150, 100}, {200, 80});
        auto* buttonImage = buttonGo->AddComponent<Image>();
        l.button = buttonGo->AddComponent<Button>();
        // The pressed colour is applied to this graphic, whose pixels the held-button test reads.
        l.button->targetGraphic = buttonImage;
        l.button->colors.pressedColor = {0.2f, 0.2f, 0.2f, 1};
        return l;
    }

    // Takes `by` off every side, so the width and height lose twice that: 200 by 100 inset by 2 is
    // 196 by 96. It keeps edge pixels, which may be blended or rounded, out of a colour count.
    static ::paddock::Rect Inset(::paddock::Rect r, float by) {
        return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
    }
};

TEST_F(UiDrawing, ImagesTextsAndFillsLandOnTheirScaledRectangles) {
    // One wide and one narrower shape, 16:9 and 4:3, so scaling that suits only one of them fails
    // on the other.
    const std::pair<int, int> sizes[] = {{1280, 720}, {800, 600}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_TRUE(OpenWindow(w, h));
        ASSERT_EQ(Screen::width(), w);
        Layout l = Build();
        Picture p = Draw(2);
        p.Save("ui_" + std::to_string(w) + "x" + std::to_string(h) + ".png");

        ::paddock::Rect panel = l.panel->GetComponent<RectTransform>()->GetScreenRect();
        EXPECT_GT(p.ShareNear(Color::red(), Inset(panel, 2).x, Inset(panel, 2).y,
                              Inset(panel, 2).width, Inset(panel, 2).height),
                  0.98f);
        // Just outside the panel's right edge: no red.
        EXPECT_LT(p.ShareNear(Color::red(), panel.x + panel.width + 3, panel.y, 10, panel.height),
                  0.02f);

        ::paddock::Rect label = l.label->GetComponent<RectTransform>()->GetScreenRect();
        // The share of near-white pixels has a floor and a ceiling: too few means no text, while
        // half or more would mean a filled block rather than glyphs. The same share then serves as
        // the yardstick for the middle third, which centred text must beat.
        float white =
            p.ShareNear(Color::white(), label.x, label.y, label.width, label.height, 0.2f);
        EXPECT_GT(white, 0.015f) << "no text drawn in the label";
        EXPECT_LT(white, 0.5f);
        // The glyphs sit in the middle third of the box.
        EXPECT_GT(p.ShareNear(Color::white(), label.x + label.width / 3, label.y, label.width / 3,
                              label.height, 0.2f),
                  white);

        ::paddock::Rect pie = l.pie->GetComponent<RectTransform>()->GetScreenRect();
        std::vector<Vector2> shape = l.pie->FillShape();
        // Fewer than three points enclose no area, and stopping here also keeps an empty shape
        // from dividing by zero below.
        ASSERT_GE(shape.size(), 3u);
        Vector2 c;
        for (Vector2 v : shape) c += v;
        // The average of the corners is a point inside the filled quarter, in fractions of the
        // rectangle. For a quarter with corners (0.5, 0.5), (0.5, 1), (1, 1) and (1, 0.5) it is
        // (0.75, 0.75), and its mirror through the centre, (0.25, 0.25), must be unfilled.
        c = c / static_cast<float>(shape.size());
        Color inside = p.At(pie.x + c.x * pie.width, pie.y + c.y * pie.height);
        Color opposite = p.At(pie.x + (1 - c.x) * pie.width, pie.y + (1 - c.y) * pie.height);
        auto green = [](Color k) { return k.g > 0.9f && k.r < 0.1f && k.b < 0.1f; };
        EXPECT_TRUE(green(inside));
        EXPECT_FALSE(green(opposite)) << "the quarter fill covers the opposite quarter";
    }
}

TEST_F(UiDrawing, AHeldButtonShowsItsPressedColour) {
    Layout l = Build();
    ::paddock::Rect r = l.button->GetComponent<RectTransform>()->GetScreenRect();
    Picture before = Draw();
    Color normal = before.At(r.center().x, r.center().y);
    // The press is given straight to UIInput, without SDL, and stays down while the next picture
    // is drawn.
    UIInput::PointerDownAt(r.center());
    Picture held = Draw();
    Color pressed = held.At(r.center().x, r.center().y);
    EXPECT_GT(normal.r, 0.9f);
    EXPECT_LT(pressed.r, 0.3f);
    // Lets the button go, so that the press does not outlast the test.
    UIInput::PointerUpAt(r.center());
}

TEST_F(UiDrawing, MouseClicksAndTapsFromSdlReachButtons) {
    ASSERT_TRUE(OpenWindow(640, 360, /*windowInput=*/true));
    Layout l = Build();
    int clicks = 0;
    // The listener holds a reference to the local counter, so clicks has to outlive every Draw
    // that can press the button.
    l.button->onClick.AddListener([&] { ++clicks; });
    ::paddock::Rect r = l.button->GetComponent<RectTransform>()->GetScreenRect();
    // SDL's window coordinates run from the top.
    int x = static_cast<int>(r.center().x), y = Screen::height() - static_cast<int>(r.center().y);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        // The event carries the test window's id, as a real click in that window would.
        e.button.windowID = window_->id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        // Drawing after each event puts the press and the release in separate frames.
        Draw();
    }
    // Exactly one: the press and the release together make a single click.
    EXPECT_EQ(clicks, 1);
    // A finger tap presses it too (touch positions are fractions of the window, from the top).
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 5;
        e.tfinger.x = r.center().x / Screen::width();
        // Dividing gives the fraction from the bottom and taking it from 1 turns it over: a centre
        // 90 pixels up in a window 360 high is 1 - 0.25 = 0.75 from the top.
        e.tfinger.y = 1 - r.center().y / Screen::height();
        SDL_PushEvent(&e);
        Draw();
    }
    // The count carries on from the mouse click, so the whole tap must add just one.
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace paddock::test

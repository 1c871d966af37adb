// Canvas scaling to phone, tablet and desktop screens, anchored rectangles, image fills.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

namespace paddock::test {
namespace {

// One screen and the scale expected on it. A match of 0 follows the width ratio to 1280 and 1
// follows the height ratio to 720; the mode has a default so that only the Expand and Shrink rows
// need to name it.
struct ScaleCase {
    const char* name;
    int width, height;
    float match;
    float scale;
    Canvas::ScreenMatchMode mode = Canvas::ScreenMatchMode::MatchWidthOrHeight;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, FollowsTheScreenAndKeepsCornersInTheCorners) {
    const ScaleCase& c = GetParam();
    UiWorld w;
    Screen::SetResolution(c.width, c.height);
    GameObject* canvasGo = MakeCanvas();
    Canvas* canvas = canvasGo->GetComponent<Canvas>();
    canvas->matchWidthOrHeight = c.match;
    canvas->screenMatchMode = c.mode;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    // The canvas size is in canvas px, so size times scale must give the screen back. With
    // TabletExpand, 1024 / 0.8 = 1280 across and 768 / 0.8 = 960 up.
    EXPECT_NEAR(canvas->size().x * c.scale, c.width, 1e-2f);
    EXPECT_NEAR(canvas->size().y * c.scale, c.height, 1e-2f);

    // A pause button 20 canvas px in from the top-right corner.
    GameObject* pause =
        MakeRect(canvasGo, "Pause_UI", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50}});
    // The screen rectangle is in device pixels, so the inset and the button grow with the scale.
    // At 1.5 on a 1920 wide screen the right edge is 1920 - 30 = 1890 and the width 150.
    Rect screen = pause->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_NEAR(screen.max().x, c.width - 20 * c.scale, 1e-2f);
    EXPECT_NEAR(screen.max().y, c.height - 20 * c.scale, 1e-2f);
    EXPECT_NEAR(screen.width, 100 * c.scale, 1e-2f);
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of the struct. Without it the parameter would be shown as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

// Halfway blends the two ratios by their geometric mean: sqrt(1.875 * 1.5) = 1.67705 on the phone,
// where a plain average would give 1.6875. Shrink takes the larger ratio. The match value has no
// say in Expand or Shrink: UltrawideExpand has match 0, whose width ratio would be 2, yet expects
// 1.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScale,
    ::testing::Values(
        ScaleCase{"Reference", 1280, 720, 0.5f, 1.0f},
        ScaleCase{"FullHdByWidth", 1920, 1080, 0.0f, 1.5f},
        ScaleCase{"FullHdByHeight", 1920, 1080, 1.0f, 1.5f},
        // Phone 20:9: the width ratio is 1.875, the height ratio 1.5.
        ScaleCase{"PhoneByWidth", 2400, 1080, 0.0f, 1.875f},
        ScaleCase{"PhoneByHeight", 2400, 1080, 1.0f, 1.5f},
        ScaleCase{"PhoneHalfway", 2400, 1080, 0.5f, 1.6770510f},
        // Tablet 4:3: 0.8 across, 1.0667 down.
        ScaleCase{"TabletByWidth", 1024, 768, 0.0f, 0.8f},
        ScaleCase{"TabletByHeight", 1024, 768, 1.0f, 1.0666667f},
        ScaleCase{"TabletHalfway", 1024, 768, 0.5f, 0.9237604f},
        // Expand takes the smaller ratio: the canvas is 1280x960 on the tablet
        // and 1707x720 on a 21:9 monitor, never smaller than the layout.
        ScaleCase{"TabletExpand", 1024, 768, 0.5f, 0.8f, Canvas::ScreenMatchMode::Expand},
        ScaleCase{"UltrawideExpand", 2560, 1080, 0.0f, 1.5f, Canvas::ScreenMatchMode::Expand},
        ScaleCase{"TabletShrink", 1024, 768, 0.0f, 1.0666667f, Canvas::ScreenMatchMode::Shrink}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(Canvas, ConstantPixelSizeAndSortingOrder) {
    UiWorld w;
    Screen::SetResolution(1920, 1080);
    GameObject* over = MakeCanvas("Over", 5);
    GameObject* under = MakeCanvas("Under", 0);
    auto* c = over->GetComponent<Canvas>();
    c->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    // Here the factor is used as given, whatever the screen: 1920 / 2 = 960 canvas px across.
    c->constantScaleFactor = 2;
    EXPECT_FLOAT_EQ(c->size().x, 960);
    // The canvas with order 5 was made first, so creation order alone would fail the checks below:
    // the lower sorting order has to come first, to be drawn underneath.
    std::vector<Canvas*> order = Canvas::RootCanvasesInDrawOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0]->gameObject(), under);
    EXPECT_EQ(order[1]->gameObject(), over);
    // An inactive canvas drops out of the draw list altogether instead of keeping its place in it.
    under->SetActive(false);
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder().size(), 1u);
}

// The five pairs in the spec act as lower-left anchor, upper-right anchor, pivot, offset of the
// pivot from the anchors, and size. The size is added to the span between the anchors, so it is
// the full size when they coincide and a negative margin when they stretch.
struct RectCase {
    const char* what;
    RectSpec spec;
    Rect expected;  // canvas px on a 1280×720 canvas
};

class AnchoredRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(AnchoredRect, IsPlacedInsideTheCanvas) {
    UiWorld w;
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeRect(canvas, "R", GetParam().spec);
    Rect r = go->GetComponent<RectTransform>()->GetWorldRect();
    Rect e = GetParam().expected;
    EXPECT_NEAR(r.x, e.x, 1e-3f) << GetParam().what;
    EXPECT_NEAR(r.y, e.y, 1e-3f) << GetParam().what;
    EXPECT_NEAR(r.width, e.width, 1e-3f) << GetParam().what;
    EXPECT_NEAR(r.height, e.height, 1e-3f) << GetParam().what;
}

void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.what;
}

// The y axis points up. "offset from centre" gives x = 640 + 30 - 50 = 620 and y = 360 - 40 - 25 =
// 295. "stretched with margins" gives 1280 - 20 = 1260 across, centred, which leaves 10 on each
// side. "top-right pivot" gives x = 1280 - 10 - 200 = 1070.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchoredRect,
    ::testing::Values(
        RectCase{"centred",
                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
                 {590, 335, 100, 50}},
        RectCase{"offset from centre",
                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -40}, {100, 50}},
                 {620, 295, 100, 50}},
        RectCase{"bottom-left pivot",
                 {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}},
                 {10, 20, 100, 100}},
        RectCase{"stretched with margins",
                 {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
                 {10, 20, 1260, 680}},
        RectCase{"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {0, 640, 1280, 80}},
        RectCase{
            "right half", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {640, 0, 640, 720}},
        RectCase{"top-right pivot",
                 {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}},
                 {1070, 610, 200, 100}}),
    [](const auto& info) {
        std::string n = info.param.what;
        // GoogleTest takes only letters, digits and underscores in these names, so "right half"
        // becomes "right_half". The cast matters because isalnum is undefined for negative char
        // values.
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// Sharing the fixture's name is fine: the parameterised runs are registered as Cases/AnchoredRect,
// a suite of their own.
TEST(AnchoredRect, NestsInItsParentAndScalesAroundThePivot) {
    UiWorld w;
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeRect(canvas, "Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
    GameObject* child = MakeRect(panel, "Child", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20}});
    // The panel spans 100 to 500 across and 100 to 300 up. The child hangs by its top-right corner
    // from the panel's, hence 500 - 50 = 450 and 300 - 20 = 280.
    EXPECT_EQ(child->GetComponent<RectTransform>()->GetWorldRect(), Rect(450, 280, 50, 20));
    // An object without a rectangle passes its parent's through.
    GameObject* plain = Scene::active()->CreateGameObject("Plain", panel->transform());
    EXPECT_EQ(RectTransform::WorldRectOf(plain), Rect(100, 100, 400, 200));

    // Doubling the panel around its bottom-left pivot doubles the child's offset too.
    panel->transform()->SetLocalScale({2, 2, 1});
    // The panel now reaches 900 by 500 and the child measures 100 by 40, so it starts at 900 - 100
    // = 800 and 500 - 40 = 460.
    EXPECT_EQ(child->GetComponent<RectTransform>()->GetWorldRect(), Rect(800, 460, 100, 40));
}

// Point in a fan polygon (first point is the fan's centre) or a convex quad.
bool Inside(const std::vector<Vector2>& poly, Vector2 p) {
    // Even-odd rule: a ray goes from the point towards larger x, and each edge it crosses flips
    // the answer. An empty polygon never enters the loop, so it contains no point.
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        // An edge passes this test only when its ends lie on different sides of the ray. Level
        // edges are thereby skipped before the division, which would have a zero divisor for them.
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x <
                (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
            in = !in;
        }
    }
    return in;
}

// The points are fractions of the image from 0 to 1, with y up, so the cases do not depend on the
// size of the rectangle. Either list may be empty, as in "radial sliver", and then checks nothing.
struct FillCase {
    const char* what;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<Vector2> inside, outside;
};

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, ShowsTheFilledPart) {
    UiWorld w;
    GameObject* canvas = MakeCanvas();
    auto* img = MakeRect(canvas, "Ring", {})->AddComponent<Image>();
    img->type = Image::Type::Filled;
    img->fillMethod = GetParam().method;
    img->fillOrigin = GetParam().origin;
    img->fillClockwise = GetParam().clockwise;
    img->SetFillAmount(GetParam().amount);
    std::vector<Vector2> shape = img->FillShape();
    for (Vector2 p : GetParam().inside)
        EXPECT_TRUE(Inside(shape, p)) << GetParam().what << " " << p.x << "," << p.y;
    for (Vector2 p : GetParam().outside)
        EXPECT_FALSE(Inside(shape, p)) << GetParam().what << " " << p.x << "," << p.y;
}

using M = Image::FillMethod;
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.what;
}

// For the full radial fill the sweep is 360 degrees times the amount. At 0.8 it covers 288 and
// leaves a 72 degree wedge just right of the bottom; (0.6, 0.1) lies about 14 degrees into that
// wedge, so it is outside. The sliver sweeps only 0.36 degrees, too little to reach points 7
// degrees off the bottom.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(
        // The rev ring: radial 360 from the bottom, clockwise; a quarter is the lower-left.
        FillCase{"radial quarter",
                 M::Radial360,
                 0,
                 true,
                 0.25f,
                 {{0.25f, 0.1f}, {0.1f, 0.4f}},
                 {{0.75f, 0.25f}, {0.25f, 0.75f}}},
        FillCase{"radial 0.8",
                 M::Radial360,
                 0,
                 true,
                 0.8f,
                 {{0.25f, 0.25f}, {0.5f, 0.9f}, {0.9f, 0.6f}},
                 {{0.6f, 0.1f}}},
        FillCase{"radial sliver",
                 M::Radial360,
                 0,
                 true,
                 0.001f,
                 {},
                 {{0.45f, 0.1f}, {0.55f, 0.1f}, {0.5f, 0.9f}}},
        FillCase{"radial anticlockwise",
                 M::Radial360,
                 0,
                 false,
                 0.25f,
                 {{0.75f, 0.1f}},
                 {{0.25f, 0.1f}}},
        FillCase{"bar from the left", M::Horizontal, 0, true, 0.3f, {{0.2f, 0.5f}}, {{0.4f, 0.5f}}},
        FillCase{
            "bar from the right", M::Horizontal, 1, true, 0.3f, {{0.8f, 0.5f}}, {{0.6f, 0.5f}}},
        FillCase{"bar from the bottom", M::Vertical, 0, true, 0.5f, {{0.5f, 0.4f}}, {{0.5f, 0.6f}}},
        FillCase{"half pie from the bottom",
                 M::Radial180,
                 0,
                 true,
                 0.5f,
                 {{0.25f, 0.25f}},
                 {{0.75f, 0.25f}}},
        FillCase{"corner fan", M::Radial90, 0, true, 0.5f, {{0.2f, 0.8f}}, {{0.8f, 0.2f}}}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(ImageFill, AmountIsClampedAndEmptyShowsNothing) {
    UiWorld w;
    auto* img = MakeRect(MakeCanvas(), "I", {})->AddComponent<Image>();
    img->type = Image::Type::Filled;
    img->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
    // A negative amount clamps to 0, which must give no shape at all rather than a degenerate one.
    img->SetFillAmount(-1);
    EXPECT_TRUE(img->FillShape().empty());
    // The amount is still 0 here, so the four corners show that only the Filled type looks at it.
    img->type = Image::Type::Simple;
    EXPECT_EQ(img->FillShape().size(), 4u) << "a simple image ignores the fill";
}

TEST(ImageDrawRect, PreserveAspectFitsAndCentres) {
    UiWorld w;
    auto* img = MakeRect(MakeCanvas(), "Flag", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100}})
                    ->AddComponent<Image>();
    // A square picture in a 200 by 100 rectangle is stretched at first. With the aspect kept, the
    // tighter side decides: min(200 / 50, 100 / 50) = 2 gives 100 by 100, and the spare 100 across
    // is split into 50 on each side.
    img->sprite = std::make_shared<Texture2D>(50, 50);
    EXPECT_EQ(img->GetDrawRect(), Rect(0, 0, 200, 100));
    img->preserveAspect = true;
    EXPECT_EQ(img->GetDrawRect(), Rect(50, 0, 100, 100));
}

}  // namespace
}  // namespace paddock::test

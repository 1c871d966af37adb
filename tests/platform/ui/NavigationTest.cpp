// Keyboard and gamepad navigation on a small canvas: moves by the controls' places on the
// screen, the controls that cannot take the focus, Tab order, presses and cancels, and what the
// focused slider, drop-down and text field do with the keys.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UINavigation.h"

namespace paddock::test {
namespace {

using D = MoveDirection;

// Three rows of buttons on a 1280×720 canvas (centres in canvas px):
//   A (200,500)   [H (400,500) inactive]   B (600,500)   C (1000,500)
//   D (200,300)   E (600,300) not interactable            F (1000,300)
//                 G (600,100)
struct Grid {
    UiWorld world;
    GameObject* canvas = MakeCanvas();
    std::map<std::string, Button*> b;
    std::map<std::string, int> clicks;

    Grid() {
        UINavigation::Reset();
        const std::pair<const char*, Vector2> places[] = {
            {"A", {200, 500}}, {"H", {400, 500}}, {"B", {600, 500}},  {"C", {1000, 500}},
            {"D", {200, 300}}, {"E", {600, 300}}, {"F", {1000, 300}}, {"G", {600, 100}}};
        for (auto [name, at] : places) {
            Button* button = MakeButton(canvas, name, at);
            std::string n = name;
            button->onClick.AddListener([this, n] { ++clicks[n]; });
            b[name] = button;
        }
        b["H"]->gameObject()->SetActive(false);
        b["E"]->interactable = false;
    }
    ~Grid() { UINavigation::Reset(); }

    std::string Focused() const {
        GameObject* go = UINavigation::focused();
        return go ? go->name : "(none)";
    }
    void Focus(const std::string& name) { UINavigation::Focus(b[name]->gameObject()); }
    void Key(KeyCode k, bool shift = false) { UINavigation::KeyDown(k, shift, false); }
};

struct MoveCase {
    const char* from;
    D direction;
    const char* to;  ///< the same as `from` at an edge
};

std::string MoveName(const ::testing::TestParamInfo<MoveCase>& info) {
    static const char* const kDirections[] = {"Left", "Right", "Up", "Down"};
    return std::string(info.param.from) + kDirections[static_cast<int>(info.param.direction)];
}

class NavigationMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(NavigationMove, LandsOnTheNearestControlThatWay) {
    Grid g;
    g.Focus(GetParam().from);
    const bool moved = UINavigation::Move(GetParam().direction);
    EXPECT_EQ(g.Focused(), GetParam().to);
    EXPECT_EQ(moved, std::string(GetParam().from) != GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, NavigationMove,
    ::testing::Values(MoveCase{"A", D::Right, "B"},  // over the inactive H
                      MoveCase{"B", D::Right, "C"}, MoveCase{"C", D::Right, "C"},  // edge: stays
                      MoveCase{"C", D::Left, "B"}, MoveCase{"A", D::Up, "A"},
                      MoveCase{"A", D::Down, "D"},
                      MoveCase{"D", D::Right, "F"},  // past E, which takes no input
                      MoveCase{"B", D::Down, "G"},   // the same column beats a nearer side
                      MoveCase{"G", D::Up, "B"}, MoveCase{"F", D::Up, "C"},
                      MoveCase{"G", D::Left, "D"}),
    MoveName);

TEST(Navigation, ABiggerGraphicOverAControlHidesItAndALabelDoesNot) {
    Grid g;
    // A label over A is part of the picture, not a cover.
    GameObject* label =
        MakeRect(g.canvas, "Label", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 500}, {60, 20}});
    label->AddComponent<Text>()->raycastTarget = true;
    EXPECT_TRUE(UINavigation::IsNavigable(*g.b["A"]));
    // A dialog over the top row, with its own button: the row is out of reach, the rest not.
    GameObject* dialog =
        MakeRect(g.canvas, "Dialog", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {600, 500}, {1100, 150}});
    dialog->AddComponent<Image>();
    Button* ok = MakeButton(dialog, "Ok", {550, 75});
    std::vector<std::string> names;
    for (Selectable* s : UINavigation::Navigables()) names.push_back(s->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"D", "F", "G", "Ok"}));

    // A lost focus comes back on the screen's first control, or on its named main action.
    g.Focus("A");
    EXPECT_TRUE(UINavigation::EnsureFocus());
    EXPECT_EQ(g.Focused(), "D");
    UINavigation::OpenScreen({g.b["B"]->gameObject(), ok->gameObject()});
    EXPECT_EQ(g.Focused(), "Ok") << "B is covered: the next preference";
    dialog->SetActive(false);
    g.Focus("E");  // cannot hold it
    UINavigation::EnsureFocus();
    EXPECT_EQ(g.Focused(), "B") << "the screen's preference again";
}

TEST(Navigation, TabWalksTheHierarchyAndWrapsRound) {
    Grid g;
    g.Focus("F");
    g.Key(KeyCode::Tab);  // shows the focus where it is
    EXPECT_EQ(g.Focused(), "F");
    EXPECT_TRUE(UINavigation::focusVisible());
    std::string walk;
    for (int i = 0; i < 4; ++i) {
        g.Key(KeyCode::Tab);
        walk += g.Focused();
    }
    EXPECT_EQ(walk, "GABC");
    g.Key(KeyCode::Tab, true);
    g.Key(KeyCode::Tab, true);
    EXPECT_EQ(g.Focused(), "A");
}

TEST(Navigation, KeysRevealTheFocusFirstThenMoveAndPress) {
    Grid g;
    g.Key(KeyCode::DownArrow);  // nothing focused: the first control, no move yet
    EXPECT_EQ(g.Focused(), "A");
    EXPECT_TRUE(UINavigation::focusVisible());
    EXPECT_EQ(UINavigation::FrameTarget(), g.b["A"]->gameObject());
    g.Key(KeyCode::DownArrow);
    EXPECT_EQ(g.Focused(), "D");
    g.Key(KeyCode::Return);
    g.Key(KeyCode::KeypadEnter);  // the pad's A
    g.Key(KeyCode::Space);
    UINavigation::KeyDown(KeyCode::Return, false, true);  // auto-repeat presses nothing
    EXPECT_EQ(g.clicks["D"], 3);

    // A press of the mouse hides the frame; the next arrow only brings it back.
    UINavigation::PointerPressed();
    EXPECT_EQ(UINavigation::FrameTarget(), nullptr);
    g.Key(KeyCode::RightArrow);
    EXPECT_EQ(g.Focused(), "D");
    g.Key(KeyCode::RightArrow);
    EXPECT_EQ(g.Focused(), "F");

    // Switched off (a race being driven): the keys do nothing and nothing is framed.
    UINavigation::SetEnabled(false);
    g.Key(KeyCode::LeftArrow);
    g.Key(KeyCode::Return);
    EXPECT_EQ(g.Focused(), "F");
    EXPECT_EQ(g.clicks["F"], 0);
    EXPECT_EQ(UINavigation::FrameTarget(), nullptr);
    UINavigation::SetEnabled(true);

    // A button that stops taking input is not pressed through the keys either.
    g.b["F"]->interactable = false;
    g.Key(KeyCode::Return);
    EXPECT_EQ(g.clicks["F"], 0);
    EXPECT_EQ(g.Focused(), "A") << "the focus left it for the screen's first control";
}

TEST(Navigation, ScreensThatBrowseWithLeftAndRightWalkTheTabOrderUpAndDown) {
    Grid g;
    UINavigation::SetHorizontalMovesFocus(false);
    g.Focus("B");
    g.Key(KeyCode::Tab);
    g.Key(KeyCode::RightArrow);
    EXPECT_EQ(g.Focused(), "B");
    g.Key(KeyCode::DownArrow);
    EXPECT_EQ(g.Focused(), "C");
    g.Key(KeyCode::UpArrow);
    g.Key(KeyCode::UpArrow);
    EXPECT_EQ(g.Focused(), "A");
}

TEST(Navigation, TheLeftStickStepsAndRepeatsWhileHeld) {
    Grid g;
    g.Focus("A");
    UINavigation::SetFocusVisible(true);
    UINavigation::BeginFrame({0.9f, 0.1f}, 0.016f);
    EXPECT_EQ(g.Focused(), "B");
    UINavigation::BeginFrame({0.9f, 0.1f}, 0.2f);  // held, before the first repeat
    EXPECT_EQ(g.Focused(), "B");
    UINavigation::BeginFrame({0.9f, 0.1f}, 0.25f);
    EXPECT_EQ(g.Focused(), "C");
    UINavigation::BeginFrame({0.4f, 0}, 0.016f);  // eased off, not yet released: no step
    UINavigation::BeginFrame({0, 0}, 0.016f);
    UINavigation::BeginFrame({0, -1}, 0.016f);
    EXPECT_EQ(g.Focused(), "F");
}

TEST(Navigation, AFocusedSliderStepsAlongItselfAndPassesTheFocusOnAcross) {
    Grid g;
    GameObject* go =
        MakeRect(g.canvas, "Volume", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {600, 650}, {400, 30}});
    go->AddComponent<Image>();
    auto* s = go->AddComponent<Slider>();
    s->SetValue(0.5f);
    UINavigation::Focus(go);
    EXPECT_TRUE(UINavigation::Move(D::Right));
    EXPECT_TRUE(UINavigation::Move(D::Right));
    EXPECT_FLOAT_EQ(s->value(), 0.7f);
    for (int i = 0; i < 8; ++i) UINavigation::Move(D::Left);
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
    EXPECT_EQ(g.Focused(), "Volume");
    UINavigation::Move(D::Down);
    EXPECT_EQ(g.Focused(), "B");

    // Whole numbers step by at least one.
    s->minValue = 0;
    s->maxValue = 5;
    s->wholeNumbers = true;
    s->SetValue(2);
    EXPECT_TRUE(s->OnMove(D::Right));
    EXPECT_FLOAT_EQ(s->value(), 3);
}

TEST(Navigation, ADropdownOpensWithEnterWalksItsRowsAndEscapeClosesIt) {
    Grid g;
    GameObject* go =
        MakeRect(g.canvas, "Nation", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {600, 650}, {300, 40}});
    go->AddComponent<Image>();
    auto* d = go->AddComponent<Dropdown>();
    d->AddOptions({"Italy", "Japan", "Brazil"});
    UINavigation::Focus(go);
    UINavigation::SetFocusVisible(true);
    g.Key(KeyCode::Return);
    ASSERT_TRUE(d->IsExpanded());
    EXPECT_EQ(UINavigation::FrameTarget()->name, "Item 0: Italy");
    g.Key(KeyCode::DownArrow);
    g.Key(KeyCode::DownArrow);
    g.Key(KeyCode::DownArrow);  // the last row stops it
    g.Key(KeyCode::LeftArrow);  // the open list keeps the focus
    EXPECT_EQ(UINavigation::FrameTarget()->name, "Item 2: Brazil");
    EXPECT_EQ(g.Focused(), "Nation") << "covered by its own blocker, it keeps the focus";
    g.Key(KeyCode::Return);
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 2);

    g.Key(KeyCode::Space);
    g.Key(KeyCode::UpArrow);
    EXPECT_FALSE(UINavigation::cancelUsed());
    g.Key(KeyCode::Escape);
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 2) << "closed without a change";
    EXPECT_TRUE(UINavigation::cancelUsed()) << "the screen's back waits for the next Escape";
    UINavigation::BeginFrame({}, 0.016f);
    EXPECT_FALSE(UINavigation::Cancel()) << "nothing left to cancel";
}

TEST(Navigation, AFocusedTextFieldTakesTypingAndEnterGoesOnToTheNextControl) {
    Grid g;
    GameObject* go =
        MakeRect(g.canvas, "Name", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 650}, {300, 40}});
    go->AddComponent<Image>();
    auto* f = go->AddComponent<InputField>();
    std::vector<std::string> ended;
    f->onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });
    UINavigation::OpenScreen({go});
    EXPECT_TRUE(f->isFocused());
    g.Key(KeyCode::A);
    UIInput::TypeText("Ada");
    g.Key(KeyCode::Space);  // a space, not a press
    UIInput::TypeText(" L");
    EXPECT_TRUE(f->isFocused());
    g.Key(KeyCode::Return);
    EXPECT_EQ(ended, std::vector<std::string>{"Ada L"});
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(g.Focused(), "A") << "the next control in the hierarchy after the field";
    EXPECT_EQ(g.clicks["A"], 0);
}

}  // namespace
}  // namespace paddock::test

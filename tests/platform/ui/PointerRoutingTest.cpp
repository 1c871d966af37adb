// Pointer presses reach the top-most target; hidden, disabled and non-interactable controls
// do nothing; presses by name reach the named object.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/Debug.h"
#include "platform/ui/Text.h"

namespace paddock::test {
namespace {

struct TwoButtons : UiWorld {
    GameObject* canvas = MakeCanvas();
    Button* bottom = MakeButton(canvas, "Bottom", {640, 360});
    Button* top = MakeButton(canvas, "Top", {660, 360});  // later sibling: drawn over Bottom
    int bottomClicks = 0, topClicks = 0;
    TwoButtons() {
        bottom->onClick.AddListener([this] { ++bottomClicks; });
        top->onClick.AddListener([this] { ++topClicks; });
    }
};

struct RoutingCase {
    const char* what;
    void (*change)(TwoButtons&);
    int top, bottom;  // clicks after one click in the overlap
};

class PointerRouting : public ::testing::TestWithParam<RoutingCase> {};

TEST_P(PointerRouting, ClickInTheOverlap) {
    TwoButtons t;
    GetParam().change(t);
    UIInput::ClickAt({650, 360});
    EXPECT_EQ(t.topClicks, GetParam().top) << GetParam().what;
    EXPECT_EQ(t.bottomClicks, GetParam().bottom) << GetParam().what;
}

void PrintTo(const RoutingCase& c, std::ostream* os) {
    *os << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerRouting,
    ::testing::Values(
        RoutingCase{"top-most wins", [](TwoButtons&) {}, 1, 0},
        RoutingCase{"not a raycast target",
                    [](TwoButtons& t) { t.top->GetComponent<Image>()->raycastTarget = false; }, 0,
                    1},
        RoutingCase{"inactive", [](TwoButtons& t) { t.top->gameObject()->SetActive(false); }, 0, 1},
        RoutingCase{"graphic disabled",
                    [](TwoButtons& t) { t.top->GetComponent<Image>()->SetEnabled(false); }, 0, 1},
        // A greyed-out button still covers what is under it.
        RoutingCase{"not interactable", [](TwoButtons& t) { t.top->interactable = false; }, 0, 0},
        RoutingCase{"button disabled", [](TwoButtons& t) { t.top->SetEnabled(false); }, 0, 0},
        RoutingCase{"inactive parent", [](TwoButtons& t) { t.canvas->SetActive(false); }, 0, 0},
        RoutingCase{"canvas with a higher order on top",
                    [](TwoButtons& t) {
                        GameObject* over = MakeCanvas("Over", 1);
                        // Moving Bottom under the higher canvas puts it over Top.
                        t.bottom->transform()->SetParent(over->transform(), false);
                    },
                    0, 1}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST(PointerRouting, ClickOnlyWhenReleasedOverThePressedControl) {
    TwoButtons t;
    UIInput::PointerDownAt({600, 360});  // only Bottom
    EXPECT_EQ(t.bottom->currentSelectionState(), Selectable::SelectionState::Pressed);
    UIInput::PointerUpAt({100, 100});  // released off it
    EXPECT_EQ(t.bottomClicks, 0);
    EXPECT_EQ(t.bottom->currentSelectionState(), Selectable::SelectionState::Normal);
    UIInput::PointerDownAt({100, 100});
    UIInput::PointerUpAt({600, 360});  // pressed elsewhere, released over it
    EXPECT_EQ(t.bottomClicks, 0);
    // A label over the button passes the press to the button below it in the hierarchy.
    GameObject* label = MakeRect(t.bottom->gameObject(), "Label", {});
    label->AddComponent<Text>()->text = "Go";
    UIInput::ClickAt({600, 360});
    EXPECT_EQ(t.bottomClicks, 1);
    // The right mouse button does not click.
    UIInput::ClickAt({600, 360}, -2);
    EXPECT_EQ(t.bottomClicks, 1);
}

TEST(PointerRouting, DownAndUpHandlersGetTheWholePress) {
    UiWorld w;
    GameObject* canvas = MakeCanvas();
    GameObject* brake = MakeRect(canvas, "Brake_UI", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
    auto* hold = brake->AddComponent<HoldProbe>();
    // The picture is a child; the press climbs to the handler.
    MakeRect(brake, "Icon", {})->AddComponent<Image>();
    UIInput::PointerDownAt({100, 100}, 0);  // finger 0
    EXPECT_TRUE(hold->held);
    UIInput::PointerMoveAt({900, 600}, 0);  // slides off
    EXPECT_TRUE(hold->held);
    UIInput::PointerUpAt({900, 600}, 0);  // the up still reaches the pressed object
    EXPECT_FALSE(hold->held);
    EXPECT_EQ(hold->ups, 1);
    // Two fingers on two controls at once.
    GameObject* accel =
        MakeRect(canvas, "Accelerate_UI", {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {200, 200}});
    auto* hold2 = accel->AddComponent<HoldProbe>();
    accel->AddComponent<Image>();
    UIInput::PointerDownAt({100, 100}, 0);
    UIInput::PointerDownAt({1200, 100}, 1);
    EXPECT_TRUE(hold->held);
    EXPECT_TRUE(hold2->held);
    UIInput::PointerUpAt({1200, 100}, 1);
    EXPECT_FALSE(hold2->held);
    EXPECT_TRUE(hold->held);
}

TEST(PointerRouting, HoverHighlightsUnderTheMouse) {
    TwoButtons t;
    UIInput::PointerMoveAt({600, 360});
    EXPECT_EQ(t.bottom->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(t.bottom->GetComponent<Image>()->tint, t.bottom->colors.highlightedColor);
    UIInput::PointerMoveAt({680, 360});
    EXPECT_EQ(t.bottom->currentSelectionState(), Selectable::SelectionState::Normal);
    EXPECT_EQ(t.top->currentSelectionState(), Selectable::SelectionState::Highlighted);
    t.top->interactable = false;
    t.top->LateUpdate();
    EXPECT_EQ(t.top->GetComponent<Image>()->tint, t.top->colors.disabledColor);
}

TEST(PressByName, ReachesTheNamedActiveObjectOnly) {
    TwoButtons t;
    EXPECT_TRUE(UIInput::Press("Bottom"));  // covered by Top, pressed anyway
    EXPECT_EQ(t.bottomClicks, 1);
    EXPECT_EQ(t.topClicks, 0);

    t.bottom->interactable = false;
    EXPECT_TRUE(UIInput::Press("Bottom"));
    EXPECT_EQ(t.bottomClicks, 1) << "not interactable";

    t.top->gameObject()->SetActive(false);
    LogCapture log;
    EXPECT_FALSE(UIInput::Press("Top"));
    EXPECT_FALSE(UIInput::Press("Nowhere"));
    EXPECT_EQ(t.topClicks, 0);
    EXPECT_TRUE(log.ContainsSubstring("'Nowhere': no active object"));
}

TEST(PressByName, HoldsEachNamedObjectOnItsOwnPointer) {
    UiWorld w;
    GameObject* canvas = MakeCanvas();
    auto* left = MakeRect(canvas, "TurnLeft", {})->AddComponent<HoldProbe>();
    auto* brake = MakeRect(canvas, "Brake_UI", {})->AddComponent<HoldProbe>();
    EXPECT_TRUE(UIInput::PointerDown("TurnLeft"));
    EXPECT_TRUE(UIInput::PointerDown("Brake_UI"));
    EXPECT_TRUE(UIInput::PointerDown("TurnLeft"));  // already held: no second down
    EXPECT_EQ(left->downs, 1);
    EXPECT_TRUE(UIInput::PointerUp("TurnLeft"));
    EXPECT_FALSE(left->held);
    EXPECT_TRUE(brake->held);
    LogCapture log;
    EXPECT_FALSE(UIInput::PointerUp("TurnLeft"));
    EXPECT_TRUE(log.ContainsSubstring("without a pointer down"));
    // The object goes away while held: its press ends without a call into it.
    brake->gameObject()->SetActive(false);
    EXPECT_TRUE(UIInput::PointerUp("Brake_UI"));
    EXPECT_EQ(brake->ups, 0);
}

}  // namespace
}  // namespace paddock::test

namespace paddock::test {
namespace {

TEST(ButtonListeners, OwnedListenersEndWithTheirOwnerAndCanBeRemoved) {
    UiWorld w;
    Button* b = MakeButton(MakeCanvas(), "Respawn_UI", {640, 360});
    auto* owner = Scene::active()->CreateGameObject("Car")->AddComponent<UIProbe>();
    int calls = 0;
    b->onClick.AddListener(owner, [&] { ++calls; });
    b->onClick.AddListener([&] { ++calls; });
    UIInput::Press("Respawn_UI");
    EXPECT_EQ(calls, 2);
    Object::Destroy(owner->gameObject());
    w.engine.RunFrames(1);
    UIInput::Press("Respawn_UI");
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(b->onClick.listenerCount(), 1);
    int id = b->onClick.AddListener([&] { calls += 10; });
    b->onClick.RemoveListener(id);
    UIInput::Press("Respawn_UI");
    EXPECT_EQ(calls, 4);
}

}  // namespace
}  // namespace paddock::test

/*
 * Moves the focus between controls from keys and a gamepad stick. The focus itself is UIInput's
 * selected object; the rest lives in one shared State. BeginFrame and KeyDown turn input into
 * Step, Tab, Submit or Cancel, which offer the event to the focused control or pick another
 * through FindNeighbour or TabFrom. Candidates come from Navigables, which tests each control on
 * the spot, so nothing is cached when the screen changes. BeginFrame clears the frame's cancel
 * flag, so it has to run before that frame's keys.
 */
#include "platform/ui/UINavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/NavigationKeys.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIInput.h"

namespace paddock {

namespace {

struct State {
    bool enabled = true;
    // Whether the focus is shown. Keys and stick steps turn it on, a pointer press turns it off,
    // and the selection stays as it was.
    bool visible = false;
    // When false, left and right do not move the focus, and up and down walk the tab order instead
    // of searching by position.
    bool horizontal = true;
    bool cancelUsed = false;
    std::vector<Ref<GameObject>> preferred;
    // The stick's held step and the time to its next repeat.
    bool stickHeld = false;
    MoveDirection stickDirection = MoveDirection::Up;
    float stickTimer = 0;
};

State& S() {
    static State s;
    return s;
}

Rect ScreenRect(const GameObject* go) {
    Rect r = RectTransform::WorldRectOf(go);
    float k = 1;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        // Each canvas on the way up overwrites k, so the outermost one decides. With factor 2, a
        // 100 by 40 rectangle at (10, 20) becomes 200 by 80 at (20, 40).
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) k = c->scaleFactor();
    }
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

Selectable* FocusedSelectable() {
    GameObject* go = UIInput::selected();
    return go ? go->GetComponent<Selectable>() : nullptr;
}

// An open drop-down list covers its own control; the control keeps the focus while it is open.
bool HoldsFocus(Selectable& s) {
    if (!s.IsInteractable()) return false;
    auto* d = dynamic_cast<Dropdown*>(&s);
    return (d && d->IsExpanded()) || UINavigation::IsNavigable(s);
}

Vector2 Unit(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left:
            return {-1, 0};
        case MoveDirection::Right:
            return {1, 0};
        case MoveDirection::Up:
            return {0, 1};
        case MoveDirection::Down:
            return {0, -1};
    }
    return {0, 0};
}

// The arrows and the stick: a focus that was not shown is only shown by the first step.
void Step(MoveDirection d) {
    State& s = S();
    const bool horizontal = d == MoveDirection::Left || d == MoveDirection::Right;
    // This returns before the control is asked, so here a slider gets no left or right either; a
    // direct call to Move still offers them.
    if (horizontal && !s.horizontal) return;
    const bool wasShown = s.visible && FocusedSelectable() && HoldsFocus(*FocusedSelectable());
    s.visible = true;
    if (!wasShown) {
        UINavigation::EnsureFocus();
        return;
    }
    UINavigation::Move(d);
}

void StickStep(Vector2 stick, float dt) {
    State& s = S();
    const float ax = std::fabs(stick.x), ay = std::fabs(stick.y);
    // Two thresholds keep a stick trembling near one of them from stepping repeatedly. Only
    // falling below the release level ends the hold; between the two, the hold stays and its
    // repeat timer stands still.
    if (std::max(ax, ay) < NavigationKeys::kStickRelease) {
        s.stickHeld = false;
        return;
    }
    if (std::max(ax, ay) < NavigationKeys::kStickPush) return;  // between: no new step
    // The larger axis wins, and an exact diagonal counts as vertical.
    MoveDirection d = ax > ay ? (stick.x > 0 ? MoveDirection::Right : MoveDirection::Left)
                              : (stick.y > 0 ? MoveDirection::Up : MoveDirection::Down);
    if (!s.stickHeld || d != s.stickDirection) {
        s.stickHeld = true;
        s.stickDirection = d;
        s.stickTimer = NavigationKeys::kStickFirstRepeat;
        Step(d);
        return;
    }
    s.stickTimer -= dt;
    if (s.stickTimer <= 0) {
        // Adding instead of assigning keeps the overshoot: a timer that ends at -0.03 makes the
        // next wait 0.03 shorter, so the average rate does not depend on the frame time.
        s.stickTimer += NavigationKeys::kStickRepeat;
        Step(d);
    }
}

Selectable* TabFrom(const GameObject* from, bool backwards) {
    std::vector<Selectable*> list = UINavigation::Navigables();
    if (list.empty()) return nullptr;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](Selectable* s) { return s->gameObject() == from; });
    // Without a known starting point, going forwards begins at the first control and backwards at
    // the last.
    if (it == list.end()) return backwards ? list.back() : list.front();
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    std::ptrdiff_t i = it - list.begin();
    // Wraps at both ends. Adding n - 1 avoids a negative remainder: with three controls, backwards
    // from 0 gives (0 + 2) % 3 = 2.
    i = backwards ? (i + n - 1) % n : (i + 1) % n;
    return list[static_cast<size_t>(i)];
}

}  // namespace

bool UINavigation::IsNavigable(const Selectable& control) {
    if (!control.IsInteractable()) return false;
    const GameObject* go = control.gameObject();
    Canvas* canvas = control.GetComponentInParent<Canvas>();
    if (!canvas || !canvas->rootCanvas()->isActiveAndEnabled()) return false;
    const Rect r = ScreenRect(go);
    if (r.width <= 0 || r.height <= 0) return false;
    // The centre stands for the whole control: one partly off the screen still counts while its
    // centre is on it.
    const Vector2 c = r.center();
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(Screen::width()) ||
        c.y > static_cast<float>(Screen::height()))
        return false;
    const float area = r.width * r.height;
    // Walks the graphics at the centre from the top down. One in the control's own hierarchy means
    // it can be reached; a larger foreign one above it means it is covered. Smaller ones are
    // passed over, so a 50 by 20 badge does not block a 100 by 40 button, but a full-screen panel
    // does.
    for (Graphic* g : UIInput::RaycastAll(c)) {
        const GameObject* hit = g->gameObject();
        if (hit->transform()->IsChildOf(go->transform())) return true;
        const Rect h = ScreenRect(hit);
        if (h.width * h.height > area) return false;
    }
    // A control with no raycast target of its own gets here when nothing larger lies over its
    // centre.
    return true;
}

std::vector<Selectable*> UINavigation::Navigables() {
    std::vector<Selectable*> out;
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) {
        for (Selectable* s : c->GetComponentsInChildren<Selectable>()) {
            if (IsNavigable(*s)) out.push_back(s);
        }
    }
    return out;
}

Selectable* UINavigation::FindNeighbour(const Selectable& from, MoveDirection direction) {
    const Vector2 d = Unit(direction);
    const Rect a = ScreenRect(from.gameObject());
    const Vector2 c = a.center();
    // Half the sizes across the move, to see whether two controls share a row or column.
    const float halfAcross = std::fabs(d.x) > 0 ? a.height * 0.5f : a.width * 0.5f;
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : Navigables()) {
        if (s == &from) continue;
        const Rect b = ScreenRect(s->gameObject());
        const Vector2 v = b.center() - c;
        const float along = v.x * d.x + v.y * d.y;
        // Controls level with or behind the start are left out, such as one in the same row when
        // moving up.
        if (along <= 0.5f) continue;  // not that way
        const float across = std::fabs(v.x * d.y - v.y * d.x);
        const float otherHalf = std::fabs(d.x) > 0 ? b.height * 0.5f : b.width * 0.5f;
        const float gap = std::max(0.0f, across - halfAcross - otherHalf);
        // Nearest that way; a control in the same row or column wins over one off to a side.
        const float score = along + 0.2f * across + 3 * gap;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

bool UINavigation::Move(MoveDirection direction) {
    Selectable* current = FocusedSelectable();
    if (!current || !HoldsFocus(*current)) return EnsureFocus();
    // The control is asked first, so a slider can step its value instead of losing the focus.
    if (current->OnMove(direction)) return true;
    const bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
    if (!S().horizontal) {
        if (horizontal) return false;
        return Tab(direction == MoveDirection::Up);
    }
    Selectable* next = FindNeighbour(*current, direction);
    if (!next) return false;  // the edge: the focus stays
    Focus(next->gameObject());
    return true;
}

bool UINavigation::Tab(bool backwards) {
    Selectable* current = FocusedSelectable();
    if (current) {
        auto* d = dynamic_cast<Dropdown*>(current);
        // Closed before the search, because an open list would still lie over controls when
        // TabFrom tests them.
        if (d && d->IsExpanded()) d->Hide();  // leaving an open list closes it
    }
    Selectable* next = TabFrom(current ? current->gameObject() : nullptr, backwards);
    if (!next) return false;
    Focus(next->gameObject());
    return true;
}

bool UINavigation::Submit() {
    Selectable* current = FocusedSelectable();
    if (!current || !HoldsFocus(*current)) return EnsureFocus();
    GameObject* go = current->gameObject();
    const bool field = dynamic_cast<InputField*>(current) != nullptr;
    if (!current->OnSubmit()) return false;
    // Enter in a text field ends the edit and goes on to the next control, as in a form.
    if (field && go->activeInHierarchy()) {
        if (Selectable* next = TabFrom(go, false)) Focus(next->gameObject());
    }
    return true;
}

bool UINavigation::Cancel() {
    Selectable* current = FocusedSelectable();
    if (!current || !current->OnCancel()) return false;
    // Stays set until the next BeginFrame, so a screen can tell that its own back action should
    // not run for this press.
    S().cancelUsed = true;
    return true;
}

GameObject* UINavigation::focused() {
    return UIInput::selected();
}

void UINavigation::Focus(GameObject* go) {
    UIInput::SetSelected(go);
}

void UINavigation::OpenScreen(const std::vector<GameObject*>& preferred) {
    State& s = S();
    s.preferred.clear();
    for (GameObject* go : preferred) {
        if (go) s.preferred.emplace_back(go);
    }
    // The old screen's control gives way even when it is still on the screen.
    Selectable* current = FocusedSelectable();
    GameObject* keep = current ? current->gameObject() : nullptr;
    // EnsureFocus accepts a current control that still holds the focus, so it must be cleared for
    // the preferred list to count. The old one is put back only when no candidate is found.
    UIInput::SetSelected(nullptr);
    if (!EnsureFocus() && keep) UIInput::SetSelected(keep);
}

bool UINavigation::EnsureFocus() {
    Selectable* current = FocusedSelectable();
    if (current && HoldsFocus(*current)) return true;
    GameObject* pick = nullptr;
    // The first preferred control that is navigable now wins; entries that are gone, hidden or
    // covered are skipped, and the front of the tab order is the fallback.
    for (const Ref<GameObject>& p : S().preferred) {
        GameObject* go = p.get();
        Selectable* s = go ? go->GetComponent<Selectable>() : nullptr;
        if (s && IsNavigable(*s)) {
            pick = go;
            break;
        }
    }
    if (!pick) {
        std::vector<Selectable*> list = Navigables();
        if (!list.empty()) pick = list.front()->gameObject();
    }
    if (!pick) return false;  // nothing on the screen takes the focus (a loading screen)
    Focus(pick);
    return true;
}

void UINavigation::BeginFrame(Vector2 stick, float dt) {
    State& s = S();
    s.cancelUsed = false;
    if (!s.enabled) {
        // A stick still pushed when navigation is enabled again then counts as a new push and
        // steps at once.
        s.stickHeld = false;
        return;
    }
    // A hidden focus is not repaired here; the next key or stick step does that.
    if (s.visible) EnsureFocus();
    StickStep(stick, dt);
}

void UINavigation::KeyDown(KeyCode key, bool shiftHeld, bool repeat) {
    State& s = S();
    if (!s.enabled) return;
    switch (key) {
        case KeyCode::LeftShift:
        case KeyCode::RightShift:
        case KeyCode::LeftControl:
        case KeyCode::RightControl:
        case KeyCode::LeftAlt:
        case KeyCode::RightAlt:
            return;  // modifiers alone are no use of the keyboard yet
        default:
            break;
    }
    if (key == NavigationKeys::kUp) return Step(MoveDirection::Up);
    if (key == NavigationKeys::kDown) return Step(MoveDirection::Down);
    if (key == NavigationKeys::kLeft) return Step(MoveDirection::Left);
    if (key == NavigationKeys::kRight) return Step(MoveDirection::Right);
    if (key == NavigationKeys::kNext) {
        const bool wasShown = s.visible && FocusedSelectable();
        s.visible = true;
        if (!wasShown) {
            EnsureFocus();
        } else {
            Tab(shiftHeld);
        }
        return;
    }
    s.visible = true;
    // Typing goes to the focused field; a lost focus comes back first so that it can.
    EnsureFocus();
    // Held keys repeat for the arrows and the next-control key above, but one press cancels or
    // submits only once.
    if (repeat) return;
    if (key == NavigationKeys::kCancel) {
        Cancel();
        return;
    }
    for (KeyCode k : NavigationKeys::kSubmit) {
        if (key != k) continue;
        // In a text field the space bar is a character to type, not a submit.
        if (key == KeyCode::Space && dynamic_cast<InputField*>(FocusedSelectable())) return;
        Submit();
        return;
    }
}

void UINavigation::PointerPressed() {
    S().visible = false;
}

bool UINavigation::focusVisible() {
    return S().visible;
}

void UINavigation::SetFocusVisible(bool visible) {
    S().visible = visible;
}

void UINavigation::SetEnabled(bool enabled) {
    // Only BeginFrame, KeyDown and FrameTarget check this; direct calls such as Move or Submit
    // still act.
    S().enabled = enabled;
}

bool UINavigation::enabled() {
    return S().enabled;
}

void UINavigation::SetHorizontalMovesFocus(bool moves) {
    S().horizontal = moves;
}

bool UINavigation::horizontalMovesFocus() {
    return S().horizontal;
}

bool UINavigation::cancelUsed() {
    return S().cancelUsed;
}

GameObject* UINavigation::FrameTarget() {
    const State& s = S();
    if (!s.enabled || !s.visible) return nullptr;
    Selectable* current = FocusedSelectable();
    if (!current || !HoldsFocus(*current)) return nullptr;
    if (auto* d = dynamic_cast<Dropdown*>(current); d && d->IsExpanded()) {
        // The frame goes round the highlighted row of an open list, while the focus stays on the
        // drop-down.
        if (GameObject* row = d->highlightedItem()) return row;
    }
    return current->gameObject();
}

void UINavigation::Reset() {
    // Settings go back to their defaults along with the stick state and preferred list; UIInput's
    // selection is not touched.
    S() = State{};
}

}  // namespace paddock

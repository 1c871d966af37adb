#pragma once
// Menus and panels without a mouse. One control has the focus: UIInput's selected object, so a
// press with the mouse moves the focus too. The arrow keys (and the pad's D-pad and left stick)
// move it to the nearest control that way on the screen, Tab and Shift+Tab walk the controls in
// hierarchy order (wrapping round), Enter or Space presses it, Escape lets it cancel first (an
// open drop-down list closes) before the screen's own back action. The focused control sees
// the move, press and cancel first: a slider steps its value with the arrows along it, a
// drop-down walks its open list, a text field takes typed text while it has the focus.
//
// A control can take the focus when it is interactable, on an active object of an enabled
// canvas, its centre is on the screen, and no bigger graphic lies over that centre (a dialog,
// a drop-down's blocker); smaller ones over it, such as its label, do not hide it.
//
// The focus frame shows once the keys or the pad have been used and hides again at a press of
// the mouse or a finger; the first arrow or Tab press after that only shows it. A screen opens
// with the focus on its main action (see OpenScreen), else on its first control.
#include <vector>

#include "platform/Color.h"
#include "platform/Vector2.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/MoveDirection.h"
#include "platform/ui/Rect.h"

namespace paddock {

class GameObject;
class Selectable;

class UINavigation {
  public:
    // Fed by the input system, once a frame and for each key.
    /// Starts the frame: forgets last frame's cancel, puts a lost focus back on the screen's
    /// default while the frame shows, and steps with the left stick (`stick`, y up, -1..1).
    static void BeginFrame(Vector2 stick, float unscaledDeltaTime);
    /// A key went down (`repeat` for the keyboard's auto-repeat; moves repeat, presses do not).
    static void KeyDown(KeyCode key, bool shiftHeld, bool repeat);
    /// The mouse or a finger pressed: the frame hides.
    static void PointerPressed();

    // The actions; each returns whether something took it.
    static bool Move(MoveDirection direction);
    static bool Tab(bool backwards);
    static bool Submit();
    static bool Cancel();

    /// The focused control's object, or null.
    static GameObject* focused();
    static void Focus(GameObject* go);
    /// Whether the control can take the focus now (see above).
    static bool IsNavigable(const Selectable& control);
    /// The controls that can, in hierarchy order (lowest canvas first).
    static std::vector<Selectable*> Navigables();
    /// Where a move from `from` lands, or null at the edge.
    static Selectable* FindNeighbour(const Selectable& from, MoveDirection direction);

    /// A screen opened: its main actions in order of preference (the first that can take the
    /// focus gets it, else the screen's first control). They stay the screen's default when
    /// the focus is lost later (the focused button hid itself).
    static void OpenScreen(const std::vector<GameObject*>& preferred);
    /// Focuses the default when nothing that can take the focus has it; false when there is
    /// nothing to focus.
    static bool EnsureFocus();

    static bool focusVisible();
    static void SetFocusVisible(bool visible);
    /// Off while the player drives: the keys are the car's then, and nothing is framed.
    static void SetEnabled(bool enabled);
    static bool enabled();
    /// Off on screens whose left and right arrows are their own (browsing cars and tracks);
    /// up and down then walk the Tab order, so every control stays in reach.
    static void SetHorizontalMovesFocus(bool moves);
    static bool horizontalMovesFocus();
    /// Whether a control used this frame's cancel (a drop-down closed): the screen's back
    /// action then stays put.
    static bool cancelUsed();

    /// What the frame goes round (the focused control, or the row its open list stands on),
    /// or null when no frame shows.
    static GameObject* FrameTarget();
    static constexpr Color kFrameColor{0.0f, 0.9f, 1.0f, 1.0f};
    /// (canvas px) the frame's width, drawn round the outside of the control.
    static constexpr float kFrameWidth = 4;

    /// Forgets the focus and every setting (start-up, tests).
    static void Reset();
};

}  // namespace paddock

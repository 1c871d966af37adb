#pragma once
// Routes pointer presses and typing to the user interface. A press at a screen position goes
// to the top-most raycast-target graphic under it (higher canvases first, then later in the
// hierarchy): the nearest object from there upwards with a pointer-down handler gets the
// press, its release goes back to that object wherever it happens, and a click follows when
// the release lands over the same click handler. Presses by object name deliver the same
// events to an active object found by name, whatever covers it. Only enabled components on
// active objects receive events; non-interactable controls ignore them.
//
// Screen positions are pixels from the bottom-left corner, y up.
#include <string>
#include <vector>

#include "platform/Vector2.h"

namespace paddock {

class GameObject;
class Graphic;

class UIInput {
  public:
    // Pointers at a position. Mouse buttons use ids -1 (left), -2 (right), -3 (middle);
    // touches their finger id.
    static void PointerDownAt(Vector2 screenPosition, int pointerId = -1);
    static void PointerUpAt(Vector2 screenPosition, int pointerId = -1);
    /// Hover (enter/exit) and dragging of a held press.
    static void PointerMoveAt(Vector2 screenPosition, int pointerId = -1);
    /// Down and up at the same place.
    static void ClickAt(Vector2 screenPosition, int pointerId = -1);

    // Pointers by object name (tests, scripted runs). False, with a warning in the log, when
    // no active object has that name. Each name has its own pointer, so several objects can
    // be held at once.
    static bool Press(const std::string& objectName);
    static bool PointerDown(const std::string& objectName);
    static bool PointerUp(const std::string& objectName);

    /// The top-most raycast-target graphic under a screen position, or null.
    static Graphic* Raycast(Vector2 screenPosition);
    /// Every one under it, top-most first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPosition);
    /// Whether the pointer's last known position is over a raycast target.
    static bool IsPointerOverGameObject(int pointerId = -1);

    /// The control presses last landed on (a focused text field), or null.
    static GameObject* selected();
    /// Deselects the old control and selects the new one (either may be null).
    static void SetSelected(GameObject* go);

    // Keyboard editing, forwarded to the selected control.
    static void TypeText(const std::string& utf8);
    static void Backspace();
    static void Submit();

    /// Forgets every pointer and the selection (scene change).
    static void Reset();
};

}  // namespace paddock

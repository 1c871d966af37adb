#pragma once
// What a pointer handler learns about the press, release or click it receives.
#include "platform/Vector2.h"

namespace paddock {

class GameObject;

struct PointerEventData {
    /// Mouse buttons are -1 (left), -2 (right), -3 (middle); touches their finger id from 0;
    /// presses by object name use ids from kNamedPointerBase up.
    int pointerId = -1;
    static constexpr int kNamedPointerBase = 1000;

    Vector2 position;       ///< (screen px) where the pointer is now
    Vector2 pressPosition;  ///< (screen px) where it went down
    Vector2 delta;          ///< (screen px) movement since the last event of this pointer
    /// The object the pointer went down on (its handler's object), if any.
    GameObject* pointerPress = nullptr;
    /// The object under the pointer (the top-most raycast target), if any.
    GameObject* pointerCurrentRaycast = nullptr;
    /// Delivered to a named object rather than found under a position.
    bool byName = false;

    /// The left mouse button, a finger or a press by name: what clicks controls.
    bool isPrimary() const { return pointerId == -1 || pointerId >= 0; }
};

}  // namespace paddock

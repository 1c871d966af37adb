#pragma once
// One thing an input source saw since its last poll, in the order it happened.
#include <string>

#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/input/KeyCode.h"

namespace paddock {

struct InputEvent {
    enum class Type {
        KeyDown,           ///< key; repeat marks the keyboard's auto-repeat (text editing only)
        KeyUp,             ///< key
        Text,              ///< text: typed characters, UTF-8
        Axis,              ///< name, value: a gamepad stick or trigger now stands at value
        Stick,             ///< vector: a gamepad's left stick now stands at (x, y up), for menus
        Acceleration,      ///< vector: the device's acceleration in g
        PointerDown,       ///< pointerId, position
        PointerUp,         ///< pointerId, position
        PointerMove,       ///< pointerId, position
        NamedPointerDown,  ///< name: pointer down on the active object of that name
        NamedPointerUp,    ///< name
        NamedPress,        ///< name: down and up at once
    };

    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    bool repeat = false;
    std::string name;  ///< axis or object name
    std::string text;
    float value = 0;
    Vector3 vector;
    int pointerId = -1;  ///< mouse buttons -1, -2, -3; touches their finger id
    Vector2 position;    ///< (screen px) from the bottom-left, y up

    static InputEvent Key(KeyCode k, bool down) {
        InputEvent e;
        e.type = down ? Type::KeyDown : Type::KeyUp;
        e.key = k;
        return e;
    }
    static InputEvent AxisValue(const std::string& axis, float v) {
        InputEvent e;
        e.type = Type::Axis;
        e.name = axis;
        e.value = v;
        return e;
    }
    static InputEvent Pointer(Type t, int id, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.pointerId = id;
        e.position = p;
        return e;
    }
    static InputEvent Named(Type t, const std::string& objectName) {
        InputEvent e;
        e.type = t;
        e.name = objectName;
        return e;
    }
};

}  // namespace paddock

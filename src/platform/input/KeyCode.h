#pragma once
// Keyboard keys by what is printed on them (US layout), then the game controller's buttons and
// the directions of its sticks and triggers, which are held like keys. Names are the enumerator
// names ("Escape", "A", "Alpha1", "LeftShift", "F1", "PadX", "PadRightTrigger"), used by input
// scripts and by the stored key bindings.
#include <optional>
#include <string>

namespace paddock {

enum class KeyCode {
    None = 0,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadEnter,
    KeypadPlus,
    KeypadMinus,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    // Game controller buttons.
    PadA,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadStart,
    PadLeftShoulder,
    PadRightShoulder,
    PadLeftStick,
    PadRightStick,
    PadDpadUp,
    PadDpadDown,
    PadDpadLeft,
    PadDpadRight,
    // Game controller sticks and triggers, one direction each: 0..1, held from halfway.
    PadLeftStickLeft,
    PadLeftStickRight,
    PadLeftStickUp,
    PadLeftStickDown,
    PadRightStickLeft,
    PadRightStickRight,
    PadRightStickUp,
    PadRightStickDown,
    PadLeftTrigger,
    PadRightTrigger,
    Count
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

/// A game controller's button, stick or trigger direction.
constexpr bool IsPadKey(KeyCode key) {
    return key >= KeyCode::PadA && key < KeyCode::Count;
}
/// A stick or trigger direction: it has a value from 0 to 1, not only held or not.
constexpr bool IsPadAxis(KeyCode key) {
    return key >= KeyCode::PadLeftStickLeft && key < KeyCode::Count;
}

const char* KeyCodeName(KeyCode key);
/// The key with that name, or nothing.
std::optional<KeyCode> KeyCodeFromName(const std::string& name);

}  // namespace paddock

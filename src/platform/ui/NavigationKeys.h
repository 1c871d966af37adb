#pragma once
// The fixed keys and stick settings of keyboard and gamepad navigation in menus and race
// panels. They are not rebindable. The gamepad's D-pad, A and B, and Start reach the game as
// the arrow keys, KeypadEnter and Escape (see the window's input source), so these keys serve
// the pad as well; its left stick is read as its own value.
#include <array>

#include "platform/input/KeyCode.h"

namespace paddock {

struct NavigationKeys {
    static constexpr KeyCode kUp = KeyCode::UpArrow;
    static constexpr KeyCode kDown = KeyCode::DownArrow;
    static constexpr KeyCode kLeft = KeyCode::LeftArrow;
    static constexpr KeyCode kRight = KeyCode::RightArrow;
    /// Forwards; with a Shift key held, backwards.
    static constexpr KeyCode kNext = KeyCode::Tab;
    /// Press the focused control. Space types a space instead while a text field has the focus.
    static constexpr std::array<KeyCode, 3> kSubmit = {KeyCode::Return, KeyCode::KeypadEnter,
                                                       KeyCode::Space};
    /// Close an open list; the screen's back action (or the race's pause) follows.
    static constexpr KeyCode kCancel = KeyCode::Escape;

    /// A stick pushed this far along one axis is a step that way...
    static constexpr float kStickPush = 0.5f;
    /// ...and must come back under this before it steps anew.
    static constexpr float kStickRelease = 0.35f;
    /// (s) a stick held over: the first repeat, then every next one.
    static constexpr float kStickFirstRepeat = 0.4f;
    static constexpr float kStickRepeat = 0.15f;
};

}  // namespace paddock

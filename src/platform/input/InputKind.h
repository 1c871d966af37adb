#pragma once
// Which hands an input came from: the keys or a game controller, or a finger on the screen.
// The mouse, the tilt sensor and presses of named objects are of neither kind.
namespace paddock {

enum class InputKind { None = 0, KeysOrPad = 1, Touch = 2 };

}  // namespace paddock

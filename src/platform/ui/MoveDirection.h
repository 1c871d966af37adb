#pragma once
// A step of keyboard or gamepad navigation across the screen.
namespace paddock {

enum class MoveDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

}  // namespace paddock

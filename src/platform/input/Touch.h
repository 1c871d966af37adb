#pragma once
// A finger on the screen during one frame.
#include "platform/Vector2.h"

namespace paddock {

struct Touch {
    enum class Phase { Began = 0, Moved = 1, Stationary = 2, Ended = 3 };
    int fingerId = 0;
    Vector2 position;  ///< (screen px) from the bottom-left, y up
    Vector2 deltaPosition;
    Phase phase = Phase::Began;
};

}  // namespace paddock

#pragma once
// A named axis or button made of keys: the keys push the value toward -1 or +1 at
// `sensitivity` per second and it falls back to 0 at `gravity` per second; with `snap`, a
// press the other way starts from 0.
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace paddock {

struct InputAxis {
    std::string name;
    std::vector<KeyCode> negative;
    std::vector<KeyCode> positive;
    float sensitivity = 3;  ///< (1/s)
    float gravity = 3;      ///< (1/s)
    bool snap = true;
};

}  // namespace paddock

// What the X server shows of a window, for tests that drive the game's real window. Kept apart
// from the tests: Xlib's macros (None, Bool) clash with the game's and gtest's names.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Color.h"

namespace paddock::test {

struct WindowPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  ///< rows from the top

    /// The window's contents now; empty when the display or the window cannot be read.
    static WindowPicture Grab(unsigned long window);
    /// Pixels within `tolerance` (0..255 per channel) of `colour`.
    int Count(Color colour, int tolerance = 24) const;
};

}  // namespace paddock::test

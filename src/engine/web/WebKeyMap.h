#pragma once
// The keyboard's keys by the browser's KeyboardEvent.code ("KeyW", "ArrowUp", "Digit1"...),
// which names the key's place on the keyboard whatever its layout, as SDL's scancodes do.
#include <string_view>

#include "platform/input/KeyCode.h"

namespace paddock {

class WebKeyMap {
  public:
    /// KeyCode::None for a key the game has no name for.
    static KeyCode FromCode(std::string_view code);
};

}  // namespace paddock

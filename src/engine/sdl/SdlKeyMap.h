#pragma once
// SDL scancodes (key positions, US layout) to the game's key codes.
#include <SDL_scancode.h>

#include "platform/input/KeyCode.h"

namespace paddock {

class SdlKeyMap {
  public:
    /// KeyCode::None for keys the game does not know.
    static KeyCode FromScancode(SDL_Scancode scancode);
    static SDL_Scancode ToScancode(KeyCode key);
};

}  // namespace paddock

#pragma once
// Where input comes from: the window's keyboard, mouse, touch and game controllers, or a
// script. The input system polls every source once a frame, before Start and Update.
// Gamepad axis values are reported after the source's own dead zone.
#include <vector>

#include "platform/input/InputEvent.h"

namespace paddock {

class IInputSource {
  public:
    IInputSource() = default;
    virtual ~IInputSource();
    IInputSource(const IInputSource&) = delete;
    IInputSource& operator=(const IInputSource&) = delete;

    /// Appends what happened since the last poll, in order.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
};

}  // namespace paddock

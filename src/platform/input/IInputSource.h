#pragma once
// Where input comes from: the window's keyboard, mouse, touch and game controllers, or a
// script. The input system polls every source once a frame, before Start and Update.
// Gamepad axis values are reported after the source's own dead zone.
#include <vector>

#include "platform/input/InputDevices.h"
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
    /// Adds the devices this source reads as they are now (asked when the source is added and
    /// once a frame after Poll, so a pad plugged in or pulled out counts from that frame). A
    /// source that knows of no device, such as a script, adds nothing.
    virtual void AddDevices(InputDevices& devices) const;
};

}  // namespace paddock

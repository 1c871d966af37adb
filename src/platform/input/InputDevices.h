#pragma once
// What the player can play with on this machine, as the input sources know it. A machine the
// sources say nothing about (a headless run) has none of them.
namespace paddock {

struct InputDevices {
    bool keyboard = false;
    int gamepads = 0;          ///< game controllers plugged in now
    bool touchScreen = false;  ///< a screen the player touches directly (not a touchpad)
    bool accelerometer = false;

    bool keysOrPad() const { return keyboard || gamepads > 0; }
};

}  // namespace paddock

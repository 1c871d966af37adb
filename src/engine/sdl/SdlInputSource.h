#pragma once
// Input from SDL's event queue: keyboard keys and typing, the mouse and touches as pointers
// (positions in drawable pixels from the bottom-left), game controllers and the accelerometer.
//
// Controllers, plugged in before or during the run: every button is a controller key (PadA,
// PadX, PadStart...) and every stick and trigger direction one with a value (PadLeftStickLeft,
// PadRightTrigger...), which the player's bindings turn into driving, nitro, respawn, camera,
// look-back and pause. The buttons that move through the menus also give the keys the menus
// read: the D-pad the arrow keys, A KeypadEnter (confirm), B Escape (the back key). Sticks and
// triggers have a dead zone of 0.15, rescaled so values start from 0. The left stick's
// directions also move the focus in menus.
//
// Devices: a keyboard on desktop systems, the controllers plugged in, a touch screen when SDL
// knows a direct touch device, and an accelerometer on the device or a controller.
//
// Acceleration is reported in g with the phone convention of the game (flat on a table, face
// up: (0, 0, -1)), from the device's accelerometer or a controller's motion sensor.
//
// Window events are handled here too: a resize updates Screen, closing the window quits.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/input/IInputSource.h"

namespace paddock {

class SdlWindow;

class SdlInputSource : public IInputSource {
  public:
    /// `window` gives the drawable size for pointer positions; it may be null (tests).
    explicit SdlInputSource(SdlWindow* window);
    ~SdlInputSource() override;

    void Poll(std::vector<InputEvent>& events) override;
    void AddDevices(InputDevices& devices) const override;

    /// Handles one SDL event (an SDL_Event*), appending what it means.
    void Translate(const void* sdlEvent, std::vector<InputEvent>& events);
    int controllerCount() const { return static_cast<int>(controllers_.size()); }

    static constexpr float kDeadZone = 0.15f;
    /// A raw stick or trigger value (-32768..32767) after the dead zone, -1..1.
    static float StickValue(int16_t raw);

  private:
    struct Pad {
        void* controller = nullptr;  // SDL_GameController*
        float axes[6] = {};          // by SDL_GameControllerAxis, after the dead zone
        float sent[10] = {};         // the directions last reported, as in kDirections
    };
    void OpenController(int deviceIndex);
    void CloseController(int32_t instanceId);
    void PadChanged(Pad& pad, std::vector<InputEvent>& events);
    void OpenAccelerometer();
    int FingerId(int64_t sdlFinger, bool allocate);

    SdlWindow* window_;
    std::map<int32_t, Pad> controllers_;
    void* accelerometer_ = nullptr;  // SDL_Sensor*
    std::map<int64_t, int> fingers_;
};

}  // namespace paddock

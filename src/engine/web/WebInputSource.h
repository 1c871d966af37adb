#pragma once
// The page's keyboard, mouse, touch and tilt, through emscripten's HTML5 events. The browser
// calls back between frames; what it reports waits here, in order, for the next poll.
//
// Touches are pointers of their own, numbered as phones number fingers (the lowest id free),
// so several on-screen buttons can be held at once. The device's orientation becomes the
// acceleration of gravity in g along the screen's axes as the player holds it (x to the right,
// y up, z out of the screen; lying flat reads (0, 0, -1)).
#include <map>
#include <string>
#include <vector>

#include "platform/Vector3.h"
#include "platform/input/IInputSource.h"

namespace paddock {

class WebCanvas;

class WebInputSource : public IInputSource {
  public:
    explicit WebInputSource(WebCanvas& canvas);
    ~WebInputSource() override;

    void Poll(std::vector<InputEvent>& events) override;
    void AddDevices(InputDevices& devices) const override;

    /// Gravity in g along the screen's axes for a device at the orientation angles `beta` and
    /// `gamma` (degrees, as DeviceOrientationEvent gives them) with its screen turned by
    /// `screenAngle` degrees (screen.orientation.angle).
    static Vector3 Gravity(double beta, double gamma, double screenAngle);

    // Called by the browser's event handlers (public for them only).
    void OnKey(const char* code, const char* key, bool down, bool repeat, bool modifier);
    void OnMouse(int button, bool down, bool move, double x, double y);
    void OnTouch(long identifier, int phase, double x, double y);
    void OnOrientation(double beta, double gamma);
    void OnFocus(bool focused);

  private:
    /// A point on the canvas in CSS pixels from its top-left, in screen pixels from the
    /// bottom-left.
    Vector2 ToScreen(double x, double y) const;
    int FingerId(long identifier, bool allocate);

    WebCanvas& canvas_;
    std::vector<InputEvent> pending_;
    std::map<long, int> fingers_;
    bool touchScreen_ = false;
    bool keyboard_ = false;
    bool tilted_ = false;  // an orientation with angles has been reported: the device has one
};

}  // namespace paddock

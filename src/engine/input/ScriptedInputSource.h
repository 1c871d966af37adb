#pragma once
// Input from a JSON script (`--input FILE`), for tests and headless runs. The script is a
// list of events, each due at a frame number (Time::frameCount, the first frame is 1) or at a
// game time in seconds (Time::time; it stands still while the game is paused, so use frames
// there), delivered in file order once due:
//
//   [{"frame": 120, "axis": "Vertical", "value": 1},          gamepad-like axis, held
//    {"frame": 130, "axis": "PadRightTrigger", "value": 0.5},  a controller's stick or trigger
//    {"frame": 140, "key": "PadX", "down": true},              a controller's button
//    {"time": 3.5, "key": "Escape", "down": true},             key down ("down": false: up;
//                                                              no "down": a tap, up next frame)
//    {"frame": 300, "press": "Accelerate_UI"},                 pointer down and up by name
//    {"frame": 10, "pointerDown": "Brake_UI"}, {"frame": 20, "pointerUp": "Brake_UI"},
//    {"frame": 5, "acceleration": [0.3, 0, 0]},                device tilt in g
//    {"frame": 40, "text": "Ayrton"},                          typing into the focused field
//    {"frame": 50, "click": [640, 360]}]                       left click at screen px
//
// {"events": [...]} is read the same. "comment" is allowed on any event. In that form the
// script may also say which devices the machine it plays has, as the game sees them (none
// otherwise): {"devices": ["touchScreen", "accelerometer"], "events": [...]}, from "keyboard",
// "gamepad", "touchScreen" and "accelerometer". A malformed script is refused whole, with file
// and place of every fault.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/input/IInputSource.h"

namespace paddock {

class ScriptedInputSource : public IInputSource {
  public:
    /// Null, with the faults in `error` (one per line), when the file cannot be used.
    static std::unique_ptr<ScriptedInputSource> Load(const std::string& file, std::string& error);
    /// The same for a script already in memory; `file` names it in messages.
    static std::unique_ptr<ScriptedInputSource> Parse(const std::string& text,
                                                      const std::string& file, std::string& error);

    void Poll(std::vector<InputEvent>& events) override;
    void AddDevices(InputDevices& devices) const override;
    /// Every event has been delivered.
    bool finished() const;
    size_t size() const { return steps_.size(); }

  private:
    struct Step {
        bool atTime = false;
        uint64_t frame = 0;
        double time = 0;
        std::vector<InputEvent> events;  // delivered together
        bool tap = false;                // a key up follows on the next poll
        bool done = false;
    };
    std::vector<Step> steps_;
    std::vector<InputEvent> nextPoll_;
    InputDevices devices_;
};

}  // namespace paddock

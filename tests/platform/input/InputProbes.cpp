/*
 * Adds one row per Update with what a component sees of Input in that frame, next to the pedal's
 * state and the pauses counted so far.
 */
#include "InputProbes.h"

#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UIEvents.h"

namespace paddock::test {

void InputRecorder::Update() {
    // The link is tested before the pedal is read, so a recorder without one notes false.
    rows.push_back({Time::frameCount(), Input::GetKeyDown(KeyCode::Escape),
                    Input::GetKey(KeyCode::Escape), Input::GetKeyUp(KeyCode::Escape),
                    Input::GetAxisRaw("Vertical"), Input::GetAxis("Vertical"),
                    Input::acceleration().x, brake && brake->held, pauses});
}

PADDOCK_REGISTER_COMPONENT(PadButton)
PADDOCK_REGISTER_COMPONENT(InputRecorder)
PADDOCK_UI_HANDLER(InputRecorder, Paused)

}  // namespace paddock::test

#include "engine/input/InputSystem.h"

#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UINavigation.h"

namespace paddock {

InputSystem::InputSystem() {
    Input::Reset();
    UIInput::Reset();
    UINavigation::Reset();
}

void InputSystem::AddSource(std::unique_ptr<IInputSource> source) {
    if (!source) return;
    sources_.push_back(std::move(source));
    // Known before the first frame: the starts of a frame run before its input is polled.
    RefreshDevices();
}

void InputSystem::RefreshDevices() {
    InputDevices devices;
    for (auto& s : sources_) s->AddDevices(devices);
    Input::SetDevices(devices);
}

void InputSystem::PollForFilter() {
    std::vector<InputEvent> events;
    for (auto& s : sources_) s->Poll(events);
    RefreshDevices();
    if (filter_) filter_(events);
}

void InputSystem::BeginFrame(Scene&) {
    events_.clear();
    for (auto& s : sources_) s->Poll(events_);
    if (filter_) filter_(events_);
    RefreshDevices();
    Input::ProcessFrame(events_, Time::unscaledDeltaTime());
    UINavigation::BeginFrame(Input::leftStick(), Time::unscaledDeltaTime());
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);

    using T = InputEvent::Type;
    for (const InputEvent& e : events_) {
        switch (e.type) {
            case T::PointerDown:
                UINavigation::PointerPressed();
                UIInput::PointerDownAt(e.position, e.pointerId);
                break;
            case T::PointerUp:
                UIInput::PointerUpAt(e.position, e.pointerId);
                break;
            case T::PointerMove:
                UIInput::PointerMoveAt(e.position, e.pointerId);
                break;
            case T::NamedPointerDown:
                UIInput::PointerDown(e.name);
                break;
            case T::NamedPointerUp:
                UIInput::PointerUp(e.name);
                break;
            case T::NamedPress:
                UIInput::Press(e.name);
                break;
            case T::Text:
                UIInput::TypeText(e.text);
                break;
            case T::KeyDown:
                // Auto-repeat counts here: holding Backspace keeps deleting.
                if (e.key == KeyCode::Backspace) UIInput::Backspace();
                if (UINavigation::enabled()) {
                    // Moves, presses and cancels of the focused control; Enter in a text
                    // field ends its edit there.
                    UINavigation::KeyDown(e.key, shift, e.repeat);
                } else if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter) {
                    UIInput::Submit();
                }
                break;
            case T::KeyUp:
            case T::Axis:
            case T::Acceleration:
                break;
        }
    }
}

void InputSystem::OnSceneUnloading(Scene&) {
    UIInput::Reset();
    // The next scene starts with navigation on; a player on the keys keeps the frame shown.
    const bool shown = UINavigation::focusVisible();
    UINavigation::Reset();
    UINavigation::SetFocusVisible(shown);
}

}  // namespace paddock

/*
 * Turns the page's keyboard, mouse, touch, tilt and focus events into the engine's input. The
 * constructor registers callbacks that carry this object's address; the free functions unpack a
 * browser event and call the matching On method, which queues it in pending_ until Poll hands the
 * queue over. Focus skips the queue and goes straight to Application. Tilt comes through a
 * JavaScript listener that calls the exported function at the end. The On methods also note which
 * devices have shown themselves, for AddDevices to report.
 */
#include "engine/web/WebInputSource.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/web/WebCanvas.h"
#include "engine/web/WebKeyMap.h"
#include "platform/Application.h"
#include "platform/ui/Screen.h"

namespace paddock {

namespace {
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

enum TouchPhase { kTouchStart, kTouchMove, kTouchEnd };

EM_BOOL KeyEvent(int type, const EmscriptenKeyboardEvent* e, void* self) {
    // With Ctrl or Cmd held the key itself is still reported, but it types no text and the browser
    // keeps its shortcut.
    const bool modifier = e->ctrlKey || e->metaKey;
    static_cast<WebInputSource*>(self)->OnKey(e->code, e->key, type == EMSCRIPTEN_EVENT_KEYDOWN,
                                              e->repeat, modifier);
    // The page keeps its own keys (reload, developer tools, copy) and scrolls no more.
    const KeyCode k = WebKeyMap::FromCode(e->code);
    return k != KeyCode::None && !modifier && !(k >= KeyCode::F1 && k <= KeyCode::F12);
}

EM_BOOL MouseEvent(int type, const EmscriptenMouseEvent* e, void* self) {
    static_cast<WebInputSource*>(self)->OnMouse(e->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN,
                                                type == EMSCRIPTEN_EVENT_MOUSEMOVE, e->targetX,
                                                e->targetY);
    return EM_TRUE;
}

EM_BOOL TouchEvent(int type, const EmscriptenTouchEvent* e, void* self) {
    // A cancelled touch falls into the last case too, so a finger the browser takes away still
    // releases its pointer.
    const int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? kTouchStart
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kTouchMove
                                                           : kTouchEnd;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that merely rest on the screen; without this check they
        // would repeat the event of the finger that caused it.
        if (!t.isChanged) continue;
        static_cast<WebInputSource*>(self)->OnTouch(t.identifier, phase, t.targetX, t.targetY);
    }
    // No mouse clicks made up from the touches: they would press the buttons twice.
    return EM_TRUE;
}

EM_BOOL FocusEvent(int type, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebInputSource*>(self)->OnFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

// Only hiding is passed on. Becoming visible again changes nothing here; focus returns through
// FocusEvent.
EM_BOOL VisibilityEvent(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    if (e->hidden) static_cast<WebInputSource*>(self)->OnFocus(false);
    return EM_FALSE;
}

// One printable character in UTF-8.
bool IsOneCharacter(const char* s) {
    // An empty string has the terminating zero as its lead byte and is refused here with the
    // control characters.
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead < 0x20 || lead == 0x7f) return false;
    // The lead byte gives the length UTF-8 promises, which must be the whole string: "Enter"
    // starts with a one-byte letter but has five bytes, so it is no character, while "Ä" has two
    // bytes and passes.
    const size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
    return std::strlen(s) == length;
}

// clang-format off
// The page's orientation events, without the ones a browser with no sensor sends with no
// angles (emscripten's own handler would pass those on as a flat device).
EM_JS(void, ListenForOrientation, (void* self), {
    Module.paddockOrientation = function (e) {
        if (typeof e.beta !== "number" || typeof e.gamma !== "number") return;
        Module._paddock_web_orientation(self, e.beta, e.gamma);
    };
    window.addEventListener("deviceorientation", Module.paddockOrientation, true);
});
// Removal works only with the same function object and capture flag that were registered, which is
// why the listener is kept on Module.
EM_JS(void, StopListeningForOrientation, (), {
    if (Module.paddockOrientation)
        window.removeEventListener("deviceorientation", Module.paddockOrientation, true);
    Module.paddockOrientation = null;
});
EM_JS(int, PageHasTouchScreen, (), {
    return (navigator.maxTouchPoints || 0) > 0 ? 1 : 0;
});
EM_JS(int, PageHasFinePointer, (), {
    return window.matchMedia && window.matchMedia("(any-pointer: fine)").matches ? 1 : 0;
});
// Falls back to the older window.orientation, then to 0. That one may be negative, which does no
// harm: -90 and 270 have the same sine and cosine.
EM_JS(double, ScreenAngle, (), {
    if (screen.orientation && typeof screen.orientation.angle === "number")
        return screen.orientation.angle;
    return typeof window.orientation === "number" ? window.orientation : 0;
});
// clang-format on
}  // namespace

// The callbacks hold this as a bare pointer, so the object must stay at its address until the
// destructor has removed them. The canvas must outlive it, as the destructor reads the selector
// again.
WebInputSource::WebInputSource(WebCanvas& canvas) : canvas_(canvas) {
    const char* target = canvas_.selector().c_str();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, EM_TRUE, &KeyEvent);
    emscripten_set_keyup_callback(window, this, EM_TRUE, &KeyEvent);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, &MouseEvent);
    // Releases and moves anywhere on the page: a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(window, this, EM_TRUE, &MouseEvent);
    emscripten_set_mousemove_callback(target, this, EM_TRUE, &MouseEvent);
    emscripten_set_touchstart_callback(target, this, EM_TRUE, &TouchEvent);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, &TouchEvent);
    emscripten_set_touchend_callback(target, this, EM_TRUE, &TouchEvent);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, &TouchEvent);
    ListenForOrientation(this);
    emscripten_set_focus_callback(window, this, EM_TRUE, &FocusEvent);
    emscripten_set_blur_callback(window, this, EM_TRUE, &FocusEvent);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &VisibilityEvent);
    touchScreen_ = PageHasTouchScreen() != 0;
    // A phone or tablet has no keyboard to speak of; a page with a mouse has one.
    keyboard_ = PageHasFinePointer() != 0 || !touchScreen_;
}

// A null callback removes the handler for that target and event, so each registration in the
// constructor needs its counterpart here, on the same target.
WebInputSource::~WebInputSource() {
    const char* target = canvas_.selector().c_str();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    StopListeningForOrientation();
    emscripten_set_focus_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

// Appends in order of arrival and leaves what is already in the caller's list alone; clearing the
// queue makes each event count once.
void WebInputSource::Poll(std::vector<InputEvent>& events) {
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

// Only ever adds to what the caller has already found. The answer can change during a session,
// since a first key, touch or tilt reading sets its flag.
void WebInputSource::AddDevices(InputDevices& devices) const {
    devices.keyboard = devices.keyboard || keyboard_;
    devices.touchScreen = devices.touchScreen || touchScreen_;
    devices.accelerometer = devices.accelerometer || tilted_;
}

// The result has length 1. Flat on a table (all angles 0) it is (0, 0, -1); upright (beta 90) it
// is (0, -1, 0). On its side with gamma -90 and a screen angle of 90 it is again (0, -1, 0), down
// the screen as the player sees it.
Vector3 WebInputSource::Gravity(double beta, double gamma, double screenAngle) {
    // Up in the device's own axes for the Z-X'-Y'' angles, then turned into the screen's axes;
    // gravity points the other way.
    const double b = beta * kDegrees, g = gamma * kDegrees, s = screenAngle * kDegrees;
    const double ux = -std::cos(b) * std::sin(g);
    const double uy = std::sin(b);
    const double uz = std::cos(b) * std::cos(g);
    const double sx = ux * std::cos(s) - uy * std::sin(s);
    const double sy = ux * std::sin(s) + uy * std::cos(s);
    return {static_cast<float>(-sx), static_cast<float>(-sy), static_cast<float>(-uz)};
}

// Scales CSS pixels to screen pixels and flips y, which the page counts from the top. With a
// 400x300 canvas and an 800x600 screen, (100, 50) becomes (200, 500). A canvas without a size is
// taken at scale 1 instead of dividing by zero.
Vector2 WebInputSource::ToScreen(double x, double y) const {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_.selector().c_str(), &cssW, &cssH);
    const double sx = cssW > 0 ? Screen::width() / cssW : 1;
    const double sy = cssH > 0 ? Screen::height() / cssH : 1;
    return {static_cast<float>(x * sx), static_cast<float>(Screen::height() - y * sy)};
}

// Gives browser touch identifiers, which may be large numbers, the smallest free id from 0 up.
// With fingers 0 and 1 down, lifting 0 lets the next touch be 0 while the other stays 1. An
// unknown touch that may not allocate gets a negative id, which OnTouch drops.
int WebInputSource::FingerId(long identifier, bool allocate) {
    auto it = fingers_.find(identifier);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -100;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& kv) { return kv.second == id; })) {
        ++id;
    }
    fingers_[identifier] = id;
    return id;
}

// A press can queue two events, the key and then its text; a release queues the key alone. Held
// keys repeat both. A key missing from the map can still type.
void WebInputSource::OnKey(const char* code, const char* key, bool down, bool repeat,
                           bool modifier) {
    keyboard_ = true;
    const KeyCode k = WebKeyMap::FromCode(code);
    if (k != KeyCode::None) {
        InputEvent e = InputEvent::Key(k, down);
        e.repeat = repeat;
        pending_.push_back(e);
    }
    // A key that types one character is named by that character ("a", "Ä"); the others by
    // words ("Enter", "Shift").
    if (down && !modifier && IsOneCharacter(key)) {
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.text = key;
        pending_.push_back(e);
    }
}

void WebInputSource::OnMouse(int button, bool down, bool move, double x, double y) {
    using T = InputEvent::Type;
    if (move) {
        pending_.push_back(InputEvent::Pointer(T::PointerMove, -1, ToScreen(x, y)));
        return;
    }
    // The browser numbers left 0, middle 1 and right 2; they become -1, -3 and -2, clear of the
    // finger ids. Other buttons get 0 and are dropped.
    const int id = button == 0 ? -1 : button == 2 ? -2 : button == 1 ? -3 : 0;
    if (id == 0) return;
    pending_.push_back(
        InputEvent::Pointer(down ? T::PointerDown : T::PointerUp, id, ToScreen(x, y)));
}

void WebInputSource::OnTouch(long identifier, int phase, double x, double y) {
    using T = InputEvent::Type;
    touchScreen_ = true;
    const int id = FingerId(identifier, phase == kTouchStart);
    if (id < 0) return;
    const T t = phase == kTouchStart ? T::PointerDown
                : phase == kTouchEnd ? T::PointerUp
                                     : T::PointerMove;
    pending_.push_back(InputEvent::Pointer(t, id, ToScreen(x, y)));
    // Freed only after the release is queued, which still needed the id.
    if (phase == kTouchEnd) fingers_.erase(identifier);
}

void WebInputSource::OnOrientation(double beta, double gamma) {
    // Checked before tilted_ is set, so an unusable reading does not announce an accelerometer.
    if (!std::isfinite(beta) || !std::isfinite(gamma)) return;
    tilted_ = true;
    InputEvent e;
    e.type = InputEvent::Type::Acceleration;
    e.vector = Gravity(beta, gamma, ScreenAngle());
    pending_.push_back(e);
}

void WebInputSource::OnFocus(bool focused) {
    Application::SetFocused(focused);
}

}  // namespace paddock

// The JavaScript listener calls this by its plain C name, so it needs C linkage and must be kept
// by the linker, as no C++ code calls it.
extern "C" EMSCRIPTEN_KEEPALIVE void paddock_web_orientation(void* source, double beta,
                                                             double gamma) {
    static_cast<paddock::WebInputSource*>(source)->OnOrientation(beta, gamma);
}

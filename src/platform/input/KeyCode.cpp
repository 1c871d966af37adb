/*
 * Converts keys to names and back through one table indexed by the enumerator's value, so both
 * directions agree as long as the table keeps the enum's order. A key added to the enum needs its
 * name at the same index here; a table left short still compiles, with null pointers at its end.
 */
#include "platform/input/KeyCode.h"

namespace paddock {

namespace {
// In enumerator order.
const char* const kNames[kKeyCodeCount] = {
    "None",        "Backspace",  "Tab",         "Return",      "Escape",
    "Space",       "Delete",     "Insert",      "Home",        "End",
    "PageUp",      "PageDown",   "UpArrow",     "DownArrow",   "RightArrow",
    "LeftArrow",   "LeftShift",  "RightShift",  "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",   "Alpha0",      "Alpha1",      "Alpha2",
    "Alpha3",      "Alpha4",     "Alpha5",      "Alpha6",      "Alpha7",
    "Alpha8",      "Alpha9",     "A",           "B",           "C",
    "D",           "E",          "F",           "G",           "H",
    "I",           "J",          "K",           "L",           "M",
    "N",           "O",          "P",           "Q",           "R",
    "S",           "T",          "U",           "V",           "W",
    "X",           "Y",          "Z",           "F1",          "F2",
    "F3",          "F4",         "F5",          "F6",          "F7",
    "F8",          "F9",         "F10",         "F11",         "F12",
    "Keypad0",     "Keypad1",    "Keypad2",     "Keypad3",     "Keypad4",
    "Keypad5",     "Keypad6",    "Keypad7",     "Keypad8",     "Keypad9",
    "KeypadEnter", "KeypadPlus", "KeypadMinus", "Minus",       "Equals",
    "Comma",       "Period",     "Slash",
};
}  // namespace

const char* KeyCodeName(KeyCode key) {
    int i = static_cast<int>(key);
    // Count, or a number cast from outside the enum, reads as "None" instead of running past the
    // table. Escape is 4 and gives kNames[4].
    return i >= 0 && i < kKeyCodeCount ? kNames[i] : "None";
}

// Linear search with an exact, case-sensitive match: "A" gives index 32, "a" gives nothing.
std::optional<KeyCode> KeyCodeFromName(const std::string& name) {
    for (int i = 0; i < kKeyCodeCount; ++i) {
        if (name == kNames[i]) return static_cast<KeyCode>(i);
    }
    // An empty result means an unknown name; "None" is in the table and yields KeyCode::None.
    return std::nullopt;
}

}  // namespace paddock

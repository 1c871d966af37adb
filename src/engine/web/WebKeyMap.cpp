/*
 * Turns the browser's key names into KeyCode values in two steps. Names that follow no pattern are
 * looked up in a table; letters, digits, keypad digits and function keys are worked out from a
 * prefix and a position in a run of KeyCode values. A name that fits neither way gives
 * KeyCode::None. No state is kept, so calls may come in any order.
 */
#include "engine/web/WebKeyMap.h"

#include <utility>

namespace paddock {

namespace {
constexpr std::pair<std::string_view, KeyCode> kKeys[] = {
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Enter", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Delete", KeyCode::Delete},
    {"Insert", KeyCode::Insert},
    {"Home", KeyCode::Home},
    {"End", KeyCode::End},
    {"PageUp", KeyCode::PageUp},
    {"PageDown", KeyCode::PageDown},
    {"ArrowUp", KeyCode::UpArrow},
    {"ArrowDown", KeyCode::DownArrow},
    {"ArrowRight", KeyCode::RightArrow},
    {"ArrowLeft", KeyCode::LeftArrow},
    {"ShiftLeft", KeyCode::LeftShift},
    {"ShiftRight", KeyCode::RightShift},
    {"ControlLeft", KeyCode::LeftControl},
    {"ControlRight", KeyCode::RightControl},
    {"AltLeft", KeyCode::LeftAlt},
    {"AltRight", KeyCode::RightAlt},
    {"NumpadEnter", KeyCode::KeypadEnter},
    {"NumpadAdd", KeyCode::KeypadPlus},
    {"NumpadSubtract", KeyCode::KeypadMinus},
    {"Minus", KeyCode::Minus},
    {"Equal", KeyCode::Equals},
    {"Comma", KeyCode::Comma},
    {"Period", KeyCode::Period},
    {"Slash", KeyCode::Slash},
};

// Right only while the values after `first` are consecutive: Offset(KeyCode::A, 22) is W only if A
// to Z stand unbroken in KeyCode.
KeyCode Offset(KeyCode first, int i) {
    return static_cast<KeyCode>(static_cast<int>(first) + i);
}
}  // namespace

KeyCode WebKeyMap::FromCode(std::string_view code) {
    for (const auto& [name, key] : kKeys) {
        if (code == name) return key;
    }
    // "KeyA".."KeyZ", "Digit0".."Digit9", "Numpad0".."Numpad9", "F1".."F12": in order in KeyCode.
    auto suffix = [&](std::string_view prefix) -> std::string_view {
        // An empty view means either that the prefix is absent or that nothing follows it; both
        // fail the size tests below. substr(0, n) stops at the end of a shorter name, so short
        // names are fine here.
        return code.substr(0, prefix.size()) == prefix ? code.substr(prefix.size())
                                                       : std::string_view{};
    };
    if (std::string_view s = suffix("Key"); s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z')
        return Offset(KeyCode::A, s[0] - 'A');
    if (std::string_view s = suffix("Digit"); s.size() == 1 && s[0] >= '0' && s[0] <= '9')
        return Offset(KeyCode::Alpha0, s[0] - '0');
    if (std::string_view s = suffix("Numpad"); s.size() == 1 && s[0] >= '0' && s[0] <= '9')
        return Offset(KeyCode::Keypad0, s[0] - '0');
    if (std::string_view s = suffix("F"); !s.empty() && s.size() <= 2) {
        int n = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return KeyCode::None;
            n = n * 10 + (c - '0');
        }
        // "F11" builds n = 1, then 11, and lands 10 places after F1; "F13" falls outside the range
        // and ends as None.
        if (n >= 1 && n <= 12) return Offset(KeyCode::F1, n - 1);
    }
    return KeyCode::None;
}

}  // namespace paddock

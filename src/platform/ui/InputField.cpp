/*
 * Filters text into a one-line field and follows an edit from focus to its end. Typed, set and
 * authored text all go through Append, which applies the content type and the limit one code point
 * at a time. The selection held by UIInput drives the focus: ActivateInputField requests it,
 * OnSelect begins the edit, and OnDeselect ends it and reports the text. The label is updated
 * before change handlers run.
 */
#include "platform/ui/InputField.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Utf8.h"
#include "platform/ui/UIInput.h"

namespace paddock {

namespace {

// The well-formed code points of `s` with their bytes: malformed bytes are dropped, so a
// field never holds a broken sequence.
struct CodePoint {
    uint32_t value;
    // Points into the decoded string, so it is valid only while that string lives unchanged.
    std::string_view bytes;
};

std::vector<CodePoint> Decode(std::string_view s) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < s.size();) {
        const size_t from = i;
        bool valid = false;
        // Next moves i past the bytes it read; the loop has no other step.
        const uint32_t v = Utf8::Next(s, i, &valid);
        if (valid) out.push_back({v, s.substr(from, i - from)});
    }
    return out;
}

size_t CountCodePoints(const std::string& s) {
    return Utf8::Length(s);
}

bool IsDigit(uint32_t c) {
    return c >= '0' && c <= '9';
}
bool IsAsciiLetter(uint32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Letters beyond ASCII (accents, other scripts) count as letters in names.
bool IsLetter(uint32_t c) {
    return IsAsciiLetter(c) || c >= 0xC0;
}

}  // namespace

std::string InputField::Append(std::string current, const std::string& typed) const {
    size_t count = CountCodePoints(current);
    for (const CodePoint& cp : Decode(typed)) {
        // Only accepted characters count: a digits-only field with a limit of 2 turns "a1b23" into
        // "12".
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        uint32_t c = cp.value;
        std::string bytes(cp.bytes);
        if (c < 0x20 || c == 0x7F) continue;  // one line: no control characters
        bool ok = true;
        switch (contentType) {
            case ContentType::Standard:
            case ContentType::Password:
                break;
            case ContentType::IntegerNumber:
                // Tested against what has been accepted so far, so "-5-3" becomes "-53".
                ok = IsDigit(c) || (c == '-' && current.empty());
                break;
            case ContentType::DecimalNumber:
                ok = IsDigit(c) || (c == '-' && current.empty()) ||
                     (c == '.' && current.find('.') == std::string::npos);
                break;
            case ContentType::Alphanumeric:
                ok = IsDigit(c) || IsAsciiLetter(c);
                break;
            case ContentType::Pin:
                ok = IsDigit(c);
                break;
            case ContentType::Name: {
                // An empty field acts as if after a space, so the first letter is capitalised: "
                // anna  lee" becomes "Anna Lee". One byte is enough to look at, since no byte of a
                // multi-byte UTF-8 character is ASCII.
                char last = current.empty() ? ' ' : current.back();
                if (c == ' ') {
                    ok = !current.empty() && last != ' ';
                } else if (c == '\'' || c == '-') {
                    ok = !current.empty() && last != ' ' && last != '\'' && last != '-';
                } else {
                    ok = IsLetter(c);
                    // ASCII capitals lie 32 below their small letters: 'a' is 97, 'A' is 65. Other
                    // letters keep their case.
                    if (ok && last == ' ' && c >= 'a' && c <= 'z')
                        bytes = std::string(1, static_cast<char>(c - 32));
                }
                break;
            }
        }
        if (!ok) continue;
        current += bytes;
        ++count;
    }
    return current;
}

void InputField::SetText(const std::string& text) {
    std::string before = text_;
    SetTextWithoutNotify(text);
    Changed(before);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    // Starts from empty, so the text is replaced and the leading-character rules apply anew.
    text_ = Append({}, text);
    UpdateLabel();
}

void InputField::ProcessText(const std::string& utf8) {
    if (!focused_) return;
    std::string before = text_;
    text_ = Append(text_, utf8);
    UpdateLabel();
    Changed(before);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    std::string before = text_;
    // One code point, all its bytes: the field never keeps half a sequence.
    std::vector<CodePoint> cps = Decode(text_);
    // For "café" the last code point has two bytes, so five bytes become three.
    text_.resize(cps.empty() ? 0 : text_.size() - cps.back().bytes.size());
    UpdateLabel();
    Changed(before);
}

void InputField::Changed(const std::string& before) {
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    UIInput::SetSelected(gameObject());
}

void InputField::DeactivateInputField() {
    if (UIInput::selected() == gameObject()) {
        UIInput::SetSelected(nullptr);  // ends the edit through OnDeselect
    } else if (focused_) {
        // Reached when the selection has already moved elsewhere but the edit is still open.
        focused_ = false;
        onEndEdit.Invoke(text_);
    }
}

void InputField::OnSelect() {
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the event, so a handler that leads back here does not end the edit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::Start() {
    text_ = Append({}, text_);  // authored text obeys the same rules
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // A field disabled in mid-edit still reports its text through onEndEdit.
    DeactivateInputField();
}

void InputField::UpdateLabel() {
    // Masking gives one asterisk per code point, so a two-byte letter shows as one.
    bool masked = contentType == ContentType::Password || contentType == ContentType::Pin;
    if (Text* t = textComponent.get())
        t->text = masked ? std::string(CountCodePoints(text_), '*') : text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

PADDOCK_REGISTER_COMPONENT(InputField)

}  // namespace paddock

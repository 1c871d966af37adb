#pragma once
// A one-line text field. A press on it focuses it (UIInput makes it the selected control);
// while focused, typed text is appended and Backspace removes the last character; Return or a
// press elsewhere ends the edit. Text that does not fit the content type or the character
// limit is refused character by character, also when game code sets it.
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace paddock {

class InputField : public Selectable {
  public:
    enum class ContentType {
        Standard = 0,
        IntegerNumber = 1,  ///< digits, a leading minus
        DecimalNumber = 2,  ///< digits, a leading minus, one point
        Alphanumeric = 3,   ///< ASCII letters and digits
        Name = 4,           ///< letters, single spaces, apostrophes and hyphens; words capitalised
        Password = 5,       ///< as Standard, shown as asterisks
        Pin = 6,            ///< digits, shown as asterisks
    };

    static void Reflect(TypeBuilder<InputField>& t) {
        Selectable::Reflect(t);
        t.Field("text", &InputField::text_)
            .Field("characterLimit", &InputField::characterLimit)
            .Field("contentType", &InputField::contentType)
            .Field("textComponent", &InputField::textComponent)
            .Field("placeholder", &InputField::placeholder)
            .Field("onValueChanged", &InputField::onValueChanged)
            .Field("onEndEdit", &InputField::onEndEdit);
    }

    int characterLimit = 0;  ///< characters (not bytes); 0 is no limit
    ContentType contentType = ContentType::Standard;
    Ref<Text> textComponent;   ///< shows the contents
    Ref<Graphic> placeholder;  ///< enabled while the field is empty
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    /// Keeps what fits the content type and the limit; runs onValueChanged on a change.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused_; }

    /// Focuses the field (makes it the selected control).
    void ActivateInputField();
    /// Ends the edit: onEndEdit runs with the text.
    void DeactivateInputField();

    // Keyboard, while focused (UIInput forwards these to the selected control).
    void ProcessText(const std::string& utf8);
    void Backspace();
    void Submit() { DeactivateInputField(); }
    /// Enter ends the edit (UINavigation then moves on to the next control).
    bool OnSubmit() override {
        Submit();
        return true;
    }

    void OnSelect() override;
    void OnDeselect() override;
    void Start() override;
    void OnDisable() override;

  private:
    /// `current` with as much of `typed` appended as the rules allow.
    std::string Append(std::string current, const std::string& typed) const;
    void Changed(const std::string& before);
    void UpdateLabel();

    std::string text_;
    bool focused_ = false;
};

}  // namespace paddock

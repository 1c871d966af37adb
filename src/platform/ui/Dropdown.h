#pragma once
// A choice of one option from a list. The caption shows the chosen option; a click opens the
// list over everything else on the canvas ("Dropdown List", one "Item N: text" object per
// option, pressable by name) with a "Blocker" behind it that closes it when a press lands
// elsewhere.
#include <string>
#include <vector>

#include "platform/ui/DropdownOption.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace paddock {

class Dropdown : public Selectable, public IPointerClickHandler {
  public:
    static void Reflect(TypeBuilder<Dropdown>& t) {
        Selectable::Reflect(t);
        t.Field("options", &Dropdown::options)
            .Field("value", &Dropdown::value_)
            .Field("captionText", &Dropdown::captionText)
            .Field("captionImage", &Dropdown::captionImage)
            .Field("itemHeight", &Dropdown::itemHeight)
            .Field("onValueChanged", &Dropdown::onValueChanged);
    }

    std::vector<DropdownOption> options;
    Ref<Text> captionText;    ///< shows the chosen option's text
    Ref<Image> captionImage;  ///< shows its picture; disabled for options without one
    float itemHeight = 0;     ///< (canvas px) of one list row; 0 takes the drop-down's height
    UIEvent<int> onValueChanged;

    /// Index of the chosen option (0 when there are none).
    int value() const;
    /// Clamped to the options; runs onValueChanged when the index changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    /// Writes the chosen option into the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    /// The row of the open list the keyboard stands on (the chosen option when it opens).
    int highlightedIndex() const { return highlighted_; }
    /// Its object, or null while the list is closed.
    GameObject* highlightedItem() const;

    // Keyboard and gamepad: Enter opens the list and chooses the row it stands on, up and
    // down walk the rows, Escape closes the list without a change.
    bool OnSubmit() override;
    bool OnCancel() override;
    bool OnMove(MoveDirection direction) override;

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& eventData) override;
    /// A list row was clicked.
    void OnItemChosen(int index);

  private:
    int Constrain(int index) const;
    int value_ = 0;
    int highlighted_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace paddock

#pragma once
// An on/off switch: a click flips it; its check mark graphic is shown while it is on.
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace paddock {

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    static void Reflect(TypeBuilder<Toggle>& t) {
        Selectable::Reflect(t);
        t.Field("isOn", &Toggle::isOn_)
            .Field("graphic", &Toggle::graphic)
            .Field("onValueChanged", &Toggle::onValueChanged);
    }

    /// The check mark, enabled exactly while the toggle is on.
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Runs onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override;
    void OnPointerClick(const PointerEventData& eventData) override;
    /// Flips it, as a click does.
    bool OnSubmit() override;

  private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace paddock

#pragma once
// The settings screen's race view switches: whether the HUD's minimap turns with the car or
// keeps north up, and whether the computer driver's view of the car in sight is drawn. Each
// is stored as it is clicked, and its label says which way it stands.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace paddock {

class ViewSettings : public Component {
  public:
    static void Reflect(TypeBuilder<ViewSettings>& t);

    Ref<Toggle> minimapToggle;     ///< (optional) its onValueChanged calls SetMinimapRotates
    Ref<Text> minimapLabel;        ///< (optional)
    Ref<Toggle> driverViewToggle;  ///< (optional) its onValueChanged calls SetDriverView
    Ref<Text> driverViewLabel;     ///< (optional)

    void Update() override;

    // Bound to the toggles.
    void SetMinimapRotates(bool on);
    void SetDriverView(bool on);

  private:
    /// The toggles and labels as the profile holds them (a game reset clears both).
    void ShowStored();
};

}  // namespace paddock

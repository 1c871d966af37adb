/*
 * Keeps two switches and their labels in step with the stored profile. A click stores the new
 * value and redraws from the store, and each update redraws from it too, so a change made
 * elsewhere also reaches the screen. The profile is the only state; nothing is cached here.
 */
#include "career/ViewSettings.h"

#include "career/MenuWidgets.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/ui/UIEvents.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(ViewSettings)
[[maybe_unused]] static const bool kSetMinimapRotatesHandler =
    UIEvents::RegisterHandler<ViewSettings>("SetMinimapRotates", &ViewSettings::SetMinimapRotates);
// The bool exists only so that its initialiser registers the handler during static initialisation.
[[maybe_unused]] static const bool kSetDriverViewHandler =
    UIEvents::RegisterHandler<ViewSettings>("SetDriverView", &ViewSettings::SetDriverView);

namespace {
bool Stored(const ProfileKey& key) {
    // The key's own default applies while nothing is stored, so an untouched switch shows that
    // default.
    return PlayerPrefs::GetInt(key, key.intDefault) != 0;
}
void Show(Toggle* toggle, Text* label, bool on, const char* onText, const char* offText) {
    // Set without notifying, because the change event would call the setter, which clicks and
    // stores again.
    if (toggle && toggle->isOn() != on) toggle->SetIsOnWithoutNotify(on);
    if (label) label->text = on ? onText : offText;
}
}  // namespace

void ViewSettings::Reflect(TypeBuilder<ViewSettings>& t) {
    t.Field("minimapToggle", &ViewSettings::minimapToggle)
        .Field("minimapLabel", &ViewSettings::minimapLabel)
        .Field("driverViewToggle", &ViewSettings::driverViewToggle)
        .Field("driverViewLabel", &ViewSettings::driverViewLabel);
}

void ViewSettings::Update() {
    ShowStored();
}

void ViewSettings::SetMinimapRotates(bool on) {
    MenuWidgets::Click();
    PlayerPrefs::SetInt(ProfileKeys::MinimapRotates, on ? 1 : 0);
    // Redrawn at once, so the label does not wait for the next update.
    ShowStored();
}

void ViewSettings::SetDriverView(bool on) {
    MenuWidgets::Click();
    PlayerPrefs::SetInt(ProfileKeys::DriverView, on ? 1 : 0);
    ShowStored();
}

void ViewSettings::ShowStored() {
    Show(minimapToggle.get(), minimapLabel.get(), Stored(ProfileKeys::MinimapRotates),
         "MINIMAP: TURNS", "MINIMAP: NORTH UP");
    Show(driverViewToggle.get(), driverViewLabel.get(), Stored(ProfileKeys::DriverView),
         "DRIVER VIEW: ON", "DRIVER VIEW: OFF");
}

}  // namespace paddock

/*
 * Lets the player pick the speed unit and the true-speed readout, storing each choice through
 * SpeedUnits as it is clicked. No choice is held here: the handlers write to the store, and
 * ShowStored reads it back into the widgets, every frame and again right after a unit click.
 */
#include "career/SpeedSettings.h"

#include "career/MenuWidgets.h"
#include "hud/SpeedUnits.h"
#include "platform/ui/UIEvents.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(SpeedSettings)
PADDOCK_UI_HANDLER(SpeedSettings, UseMph)
PADDOCK_UI_HANDLER(SpeedSettings, UseKmh)
[[maybe_unused]] static const bool kSetTrueSpeedHandler =
    UIEvents::RegisterHandler<SpeedSettings>("SetTrueSpeed", &SpeedSettings::SetTrueSpeed);

void SpeedSettings::Reflect(TypeBuilder<SpeedSettings>& t) {
    t.Field("mphButton", &SpeedSettings::mphButton)
        .Field("kmhButton", &SpeedSettings::kmhButton)
        .Field("trueSpeedToggle", &SpeedSettings::trueSpeedToggle)
        .Field("chosenColor", &SpeedSettings::chosenColor)
        .Field("otherColor", &SpeedSettings::otherColor);
}

void SpeedSettings::Update() {
    ShowStored();
}

void SpeedSettings::UseMph() {
    MenuWidgets::Click();
    SpeedUnits::Store(SpeedUnits::Unit::Mph);
    ShowStored();
}

void SpeedSettings::UseKmh() {
    MenuWidgets::Click();
    SpeedUnits::Store(SpeedUnits::Unit::Kmh);
    ShowStored();
}

void SpeedSettings::SetTrueSpeed(bool on) {
    MenuWidgets::Click();
    SpeedUnits::StoreTrueSpeed(on);
}

void SpeedSettings::ShowStored() {
    // Any stored unit other than Kmh marks the mph button.
    const bool kmh = SpeedUnits::Stored() == SpeedUnits::Unit::Kmh;
    if (Image* b = mphButton.get()) b->color = kmh ? otherColor : chosenColor;
    if (Image* b = kmhButton.get()) b->color = kmh ? chosenColor : otherColor;
    if (Toggle* t = trueSpeedToggle.get()) {
        // Setting the toggle with notification would raise onValueChanged, bound to SetTrueSpeed,
        // and so click and store again though the player touched nothing.
        if (t->isOn() != SpeedUnits::TrueSpeed()) t->SetIsOnWithoutNotify(SpeedUnits::TrueSpeed());
    }
}

}  // namespace paddock

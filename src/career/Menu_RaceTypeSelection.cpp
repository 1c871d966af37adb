/*
 * Holds the race setup that the player steps through with buttons, and writes it into the display
 * fields on every update. Each button handler clicks first and then changes one value by one.
 * Lowering the laps and changing the opponents check their limit on the spot, while race type
 * steps run unchecked and rely on the next Update to bring the value back into range. Start has to
 * find the MenuScript, since both the click and the race type display go through it.
 */
#include "career/Menu_RaceTypeSelection.h"

#include <algorithm>
#include <string>

#include "career/MenuScript.h"
#include "platform/GameObject.h"
#include "platform/ui/UIEvents.h"
#include "race/RaceTypeTable.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(Menu_RaceTypeSelection)
PADDOCK_UI_HANDLER(Menu_RaceTypeSelection, NextRaceType)
PADDOCK_UI_HANDLER(Menu_RaceTypeSelection, PrevRaceType)
PADDOCK_UI_HANDLER(Menu_RaceTypeSelection, AddLap)
PADDOCK_UI_HANDLER(Menu_RaceTypeSelection, MinusLap)
PADDOCK_UI_HANDLER(Menu_RaceTypeSelection, AddOpponent)
PADDOCK_UI_HANDLER(Menu_RaceTypeSelection, MinusOpponent)

void Menu_RaceTypeSelection::Reflect(TypeBuilder<Menu_RaceTypeSelection>& t) {
    t.Field("ms", &Menu_RaceTypeSelection::ms)
        .Field("raceType", &Menu_RaceTypeSelection::raceType)
        .Field("laps", &Menu_RaceTypeSelection::laps)
        .Field("opponents", &Menu_RaceTypeSelection::opponents)
        .Field("maxOpponents", &Menu_RaceTypeSelection::maxOpponents)
        .Field("raceTypeField", &Menu_RaceTypeSelection::raceTypeField)
        .Field("lapField", &Menu_RaceTypeSelection::lapField)
        .Field("opponentField", &Menu_RaceTypeSelection::opponentField);
}

void Menu_RaceTypeSelection::Start() {
    ms = GetComponent<MenuScript>();
}

void Menu_RaceTypeSelection::Update() {
    // Undoes a step past either end: 0 becomes 1, and Count() + 1 becomes Count(). It has to come
    // before the lookup below, which then gets a value from 1 to Count().
    raceType = std::clamp(raceType, 1, RaceTypeTable::Count());
    MenuScript* menu = ms.get();
    // The race type name is written only during track selection; laps and opponents are written in
    // any menu state.
    if (InputField* f = raceTypeField.get();
        f && menu && menu->menuState == MenuScript::MenuState::TrackSelection) {
        f->SetText(RaceTypeTable::FromStored(raceType)->displayName);
    }
    if (InputField* f = lapField.get()) f->SetText(std::to_string(laps));
    if (InputField* f = opponentField.get()) f->SetText(std::to_string(opponents));
}

void Menu_RaceTypeSelection::Click() {
    if (MenuScript* menu = ms.get()) menu->PlayButtonSFX();
}

void Menu_RaceTypeSelection::NextRaceType() {
    Click();
    ++raceType;
}

void Menu_RaceTypeSelection::PrevRaceType() {
    Click();
    --raceType;
}

void Menu_RaceTypeSelection::AddLap() {
    Click();
    ++laps;
}

void Menu_RaceTypeSelection::MinusLap() {
    Click();
    if (laps > 1) --laps;
}

void Menu_RaceTypeSelection::AddOpponent() {
    Click();
    if (opponents < maxOpponents) ++opponents;
}

void Menu_RaceTypeSelection::MinusOpponent() {
    Click();
    if (opponents > 0) --opponents;
}

}  // namespace paddock

/*
 * Each button handler stores its level and then recolours the buttons from what the profile gives
 * back, so the marks follow the stored level and not the click. Update repeats the recolouring
 * every frame, which picks up a level changed elsewhere. The component keeps no copy of the level.
 */
#include "career/DifficultySettings.h"

#include "career/Difficulty.h"
#include "career/MenuWidgets.h"
#include "platform/ui/UIEvents.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(DifficultySettings)
PADDOCK_UI_HANDLER(DifficultySettings, UseEasy)
PADDOCK_UI_HANDLER(DifficultySettings, UseMedium)
PADDOCK_UI_HANDLER(DifficultySettings, UseHard)

void DifficultySettings::Reflect(TypeBuilder<DifficultySettings>& t) {
    t.Field("easyButton", &DifficultySettings::easyButton)
        .Field("mediumButton", &DifficultySettings::mediumButton)
        .Field("hardButton", &DifficultySettings::hardButton)
        .Field("chosenColor", &DifficultySettings::chosenColor)
        .Field("otherColor", &DifficultySettings::otherColor);
}

void DifficultySettings::Update() {
    ShowStored();
}

void DifficultySettings::UseEasy() {
    MenuWidgets::Click();
    Difficulty::Store(Difficulty::Level::Easy);
    ShowStored();
}

void DifficultySettings::UseMedium() {
    MenuWidgets::Click();
    Difficulty::Store(Difficulty::Level::Medium);
    ShowStored();
}

void DifficultySettings::UseHard() {
    MenuWidgets::Click();
    Difficulty::Store(Difficulty::Level::Hard);
    ShowStored();
}

void DifficultySettings::ShowStored() {
    const Difficulty::Level level = Difficulty::Stored();
    // One button at a time gets chosenColor. Stored reads an unknown value as medium, so a stored
    // 7 marks the medium button and gives the other two otherColor.
    auto mark = [&](const Ref<Image>& button, Difficulty::Level of) {
        if (Image* b = button.get()) b->color = level == of ? chosenColor : otherColor;
    };
    mark(easyButton, Difficulty::Level::Easy);
    mark(mediumButton, Difficulty::Level::Medium);
    mark(hardButton, Difficulty::Level::Hard);
}

}  // namespace paddock

/*
 * Copies the stored name, team, gender, age and nation from the profile into the card's widgets on
 * every Update, so a changed profile shows without any notification. A widget whose reference is
 * unset is skipped.
 */
#include "career/CardUpdateSC.h"

#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(CardUpdateSC)

void CardUpdateSC::Reflect(TypeBuilder<CardUpdateSC>& t) {
    t.Field("cardDriverName", &CardUpdateSC::cardDriverName)
        .Field("cardTeamName", &CardUpdateSC::cardTeamName)
        .Field("cardGender", &CardUpdateSC::cardGender)
        .Field("cardAge", &CardUpdateSC::cardAge)
        .Field("cardNation", &CardUpdateSC::cardNation)
        .Field("cardNationImages", &CardUpdateSC::cardNationImages);
}

void CardUpdateSC::Update() {
    if (Text* t = cardDriverName.get()) t->text = PlayerPrefs::GetString(ProfileKeys::PlayerName);
    if (Text* t = cardTeamName.get()) t->text = PlayerPrefs::GetString(ProfileKeys::TeamName);
    if (Text* t = cardGender.get()) t->text = PlayerPrefs::GetString(ProfileKeys::Gender);
    if (Text* t = cardAge.get()) t->text = PlayerPrefs::GetString(ProfileKeys::Age);
    const int nation = PlayerPrefs::GetInt(ProfileKeys::Nation);
    // The stored nation is an index into cardNationImages: with 3 images, 0 to 2 pick a flag,
    // while -1 or 3 leaves the sprite as it was.
    if (Image* flag = cardNation.get();
        flag && nation >= 0 && nation < static_cast<int>(cardNationImages.size())) {
        flag->sprite = cardNationImages[nation];
    }
}

}  // namespace paddock

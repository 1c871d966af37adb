/*
 * Stores the answers of the driver profile form and fills the driver card from what was stored.
 * Save writes the values first and then reads them back, so the card shows the profile rather than
 * the widgets. The flag that Save sets last is the one Created tests.
 */
#include "career/ProfileForm.h"

#include "career/MenuWidgets.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"

namespace paddock {

using W = MenuWidgets;

void ProfileForm::Save() {
    W::Click();
    // A missing widget still overwrites its key, with an empty string for the texts and 0 for the
    // two dropdowns.
    PlayerPrefs::SetString(ProfileKeys::PlayerName,
                           w_.playerNameField ? w_.playerNameField->text() : "");
    PlayerPrefs::SetString(ProfileKeys::TeamName, w_.teamNameField ? w_.teamNameField->text() : "");
    PlayerPrefs::SetString(ProfileKeys::Gender, w_.Gender ? w_.Gender->text : "");
    PlayerPrefs::SetString(ProfileKeys::Age, w_.Age ? w_.Age->text : "");
    PlayerPrefs::SetInt(ProfileKeys::Nation, w_.Nation ? w_.Nation->value() : 0);
    PlayerPrefs::SetInt(ProfileKeys::GenderValue,
                        w_.Gender_Dropdown ? w_.Gender_Dropdown->value() : 0);

    W::SetText(w_.cardDriverName, PlayerPrefs::GetString(ProfileKeys::PlayerName));
    W::SetText(w_.cardTeamName, PlayerPrefs::GetString(ProfileKeys::TeamName));
    W::SetText(w_.cardGender, PlayerPrefs::GetString(ProfileKeys::Gender));
    W::SetText(w_.cardAge, PlayerPrefs::GetString(ProfileKeys::Age));
    if (Image* flag = w_.cardNation.get()) {
        // At gives null for an index outside the list, and the card then keeps its current
        // picture.
        if (const Picture* p = W::At(w_.cardNationImages, PlayerPrefs::GetInt(ProfileKeys::Nation)))
            flag->sprite = *p;
    }
    if (Image* picture = w_.Gender_Image.get()) {
        if (const Picture* p =
                W::At(w_.GenderImages, PlayerPrefs::GetInt(ProfileKeys::GenderValue))) {
            picture->sprite = *p;
        }
    }
    PlayerPrefs::SetInt(ProfileKeys::ProfileCreated, 1);
}

void ProfileForm::LoadStoredName() {
    // Without a stored name the field keeps the text it has.
    if (InputField* f = w_.playerNameField.get();
        f && PlayerPrefs::HasKey(ProfileKeys::PlayerName)) {
        f->SetText(PlayerPrefs::GetString(ProfileKeys::PlayerName));
    }
}

bool ProfileForm::Created() {
    return W::Flag(ProfileKeys::ProfileCreated);
}

void ProfileForm::ShowNextButton() {
    W::Show(w_.ProfileNextButton, true);
}

}  // namespace paddock

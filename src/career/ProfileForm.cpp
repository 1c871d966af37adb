#include "career/ProfileForm.h"

#include "career/MenuWidgets.h"
#include "platform/PlayerPrefs.h"

namespace paddock {

using W = MenuWidgets;

void ProfileForm::Save() {
    W::Click();
    PlayerPrefs::SetString("PlayerName", w_.playerNameField ? w_.playerNameField->text() : "");
    PlayerPrefs::SetString("TeamName", w_.teamNameField ? w_.teamNameField->text() : "");
    PlayerPrefs::SetString("Gender", w_.Gender ? w_.Gender->text : "");
    PlayerPrefs::SetString("Age", w_.Age ? w_.Age->text : "");
    PlayerPrefs::SetInt("Nation", w_.Nation ? w_.Nation->value() : 0);
    PlayerPrefs::SetInt("GenderValue", w_.Gender_Dropdown ? w_.Gender_Dropdown->value() : 0);

    W::SetText(w_.cardDriverName, PlayerPrefs::GetString("PlayerName"));
    W::SetText(w_.cardTeamName, PlayerPrefs::GetString("TeamName"));
    W::SetText(w_.cardGender, PlayerPrefs::GetString("Gender"));
    W::SetText(w_.cardAge, PlayerPrefs::GetString("Age"));
    if (Image* flag = w_.cardNation.get()) {
        if (const Picture* p = W::At(w_.cardNationImages, PlayerPrefs::GetInt("Nation")))
            flag->sprite = *p;
    }
    if (Image* picture = w_.Gender_Image.get()) {
        if (const Picture* p = W::At(w_.GenderImages, PlayerPrefs::GetInt("GenderValue"))) {
            picture->sprite = *p;
        }
    }
    PlayerPrefs::SetInt("PROFILECREATED", 1);
}

void ProfileForm::LoadStoredName() {
    if (InputField* f = w_.playerNameField.get(); f && PlayerPrefs::HasKey("PlayerName")) {
        f->SetText(PlayerPrefs::GetString("PlayerName"));
    }
}

bool ProfileForm::Created() {
    return W::Flag("PROFILECREATED");
}

void ProfileForm::ShowNextButton() {
    W::Show(w_.ProfileNextButton, true);
}

}  // namespace paddock

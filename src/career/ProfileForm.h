#pragma once
// The driver profile form and the driver card it fills. Nothing is checked: an empty name is
// stored as typed.
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace paddock {

class ProfileForm {
  public:
    using Picture = std::shared_ptr<Texture2D>;

    /// The menu's authored widgets of the form and the card; the menu owns them.
    struct Widgets {
        const Ref<InputField>& playerNameField;  ///< optional
        const Ref<InputField>& teamNameField;
        const Ref<Text>& Gender;
        const Ref<Text>& Age;
        const Ref<Dropdown>& Nation;
        const Ref<Dropdown>& Gender_Dropdown;
        const Ref<Text>& cardDriverName;
        const Ref<Text>& cardTeamName;
        const Ref<Text>& cardGender;
        const Ref<Text>& cardAge;
        const Ref<Image>& cardNation;
        const Ref<Image>& Gender_Image;
        const std::vector<Picture>& cardNationImages;
        const std::vector<Picture>& GenderImages;
        const Ref<GameObject>& ProfileNextButton;
    };

    explicit ProfileForm(const Widgets& widgets) : w_(widgets) {}

    /// Click, store the six answers, fill the card from the store and mark the profile made.
    void Save();
    /// A stored driver name goes back into its field (the team name does not).
    void LoadStoredName();
    /// A profile has been stored ("PROFILECREATED").
    static bool Created();
    /// The form's next button, hidden until the first profile is stored.
    void ShowNextButton();

  private:
    Widgets w_;
};

}  // namespace paddock

#pragma once
// The settings screen's difficulty choice: three buttons, the chosen one marked, stored at
// once as it is clicked (Difficulty has what each level does).
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace paddock {

class DifficultySettings : public Component {
  public:
    static void Reflect(TypeBuilder<DifficultySettings>& t);

    Ref<Image> easyButton, mediumButton, hardButton;  ///< (optional) coloured as chosen or not
    Color chosenColor = Color::white();
    Color otherColor = {0.5f, 0.5f, 0.5f, 1};

    void Update() override;

    // Bound to the buttons.
    void UseEasy();
    void UseMedium();
    void UseHard();

  private:
    /// The marks as the profile holds them (a game reset brings back medium).
    void ShowStored();
};

}  // namespace paddock

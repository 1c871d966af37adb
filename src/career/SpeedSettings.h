#pragma once
// The settings screen's speed choices: the unit of every speed the game writes (MPH or KM/H,
// the chosen button marked) and whether the HUD's readout shows the true speed. Both are stored
// at once, as they are clicked.
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

namespace paddock {

class SpeedSettings : public Component {
  public:
    static void Reflect(TypeBuilder<SpeedSettings>& t);

    Ref<Image> mphButton, kmhButton;  ///< (optional) coloured as chosen or not
    Ref<Toggle> trueSpeedToggle;      ///< (optional) its onValueChanged calls SetTrueSpeed
    Color chosenColor = Color::white();
    Color otherColor = {0.5f, 0.5f, 0.5f, 1};

    void Update() override;

    // Bound to the buttons and the toggle.
    void UseMph();
    void UseKmh();
    void SetTrueSpeed(bool on);

  private:
    /// The marks and the toggle as the profile holds them (a game reset clears both).
    void ShowStored();
};

}  // namespace paddock

#pragma once
// The garage's car selection: the display cars shown one at a time, their statistic bars, the
// car bought once and the car chosen for the race. Only a car the player owns (bought, or free)
// can be chosen or raced.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "career/CarFigures.h"
#include "career/MenuCar.h"
#include "platform/Ref.h"
#include "platform/Vector3.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace paddock {

class CarSelectionScreen {
  public:
    /// The menu's authored cars, widgets and statistic start values; the menu owns them.
    struct Widgets {
        std::vector<MenuCar>& menuCars;
        const bool& shouldRotateCar;
        const Ref<Text>& carName;
        const Ref<Text>& carFigures;
        const Ref<Image>& topSpeed_StatBar;
        const Ref<Image>& acceleration_StatBar;
        const Ref<Image>& handling_StatBar;
        const Ref<Image>& braking_StatBar;
        const int& topSpeedStart;
        const int& accelerationStart;
        const int& handlingStart;
        const int& breakingStart;
    };

    explicit CarSelectionScreen(const Widgets& widgets) : w_(widgets) {}

    /// A scene can not author an image's own "type" (the key names the component), so the
    /// stat bars are made filled bars here.
    void MakeStatBarsFilled();
    /// The stored car (or the first owned one) is shown, the others hidden; every car's
    /// orientation is kept as the one a hidden car returns to.
    void InitializeVehicles();
    void Prev() { --playerVehicleIndex_; }
    void Next() { ++playerVehicleIndex_; }
    /// Keeps the browse within the list.
    void ClampIndex();
    /// A browse that was not confirmed goes back to the stored car.
    void DropBrowse() { playerVehicleIndex_ = GetVehicleIndex(); }
    /// Click and store the shown car as the race car; refused, with a message, for a car the
    /// player does not own. True when stored.
    bool SelectVehicle();
    void SaveVehicleIndex(int index);
    int GetVehicleIndex() const;
    /// Once per car: an owned car is not paid for again. True when the car was bought.
    bool BuyVehicle();
    /// Keeps the chosen car when the player owns it (bought, or free); otherwise takes the
    /// first owned car in its place, stored, with a message. False when no car is owned.
    bool TakeOwnedVehicle();
    /// The car at the browse index, if the index is on the list.
    const MenuCar* Chosen() const;

    /// Every frame: the chosen car's statistics and their bars.
    void RefreshStats();
    /// The chosen car's name on the car selection screen.
    void ShowName();
    /// The chosen car's measured figures under its statistic bars, in the player's speed unit;
    /// empty for a car the figures file does not know.
    void ShowFigures();
    /// Every frame: the chosen car shown and turning, the others hidden and turned back; a
    /// car's "PriceSign" keeps its facing through both.
    void UpdateDisplayCars();

    int playerVehicleIndex() const { return playerVehicleIndex_; }

  private:
    Widgets w_;
    int playerVehicleIndex_ = 0;
    Vector3 initialRotation;  ///< (deg) the display cars' orientation when not selected
    std::optional<std::map<std::string, CarFigures>> figures_;  ///< read when first shown
};

}  // namespace paddock

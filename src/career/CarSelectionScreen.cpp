/*
 * Runs the garage's car browsing, buying and choosing on widgets and cars that belong to the menu.
 * The browse index is shared by nearly every method, while the stored index in PlayerPrefs changes
 * only when a car is selected or an unowned choice is replaced. Prev and Next move the browse
 * index without limits, so ClampIndex has to follow them before the display is updated. Ownership
 * is a flag stored under the car's name, written on purchase and checked before a car is stored as
 * the choice.
 */
#include "career/CarSelectionScreen.h"

#include <algorithm>

#include "career/MenuWidgets.h"
#include "career/PlayerData.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace paddock {

using W = MenuWidgets;

namespace {

// A car can be raced once it is bought, and from the start when it costs nothing.
bool Owned(const MenuCar& car) {
    return car.price <= 0 || W::Flag(car.name);
}

// The lowest index of an owned car, or -1 when there is none.
int FirstOwned(const std::vector<MenuCar>& cars) {
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        if (Owned(cars[i])) return i;
    }
    return -1;
}

}  // namespace

void CarSelectionScreen::MakeStatBarsFilled() {
    for (const Ref<Image>* bar : {&w_.topSpeed_StatBar, &w_.acceleration_StatBar,
                                  &w_.handling_StatBar, &w_.braking_StatBar}) {
        // Only bars still of the Simple type are changed, so one already set up otherwise keeps
        // its type and fill method.
        if (Image* i = bar->get(); i && i->type == Image::Type::Simple) {
            i->type = Image::Type::Filled;
            i->fillMethod = Image::FillMethod::Horizontal;
        }
    }
}

void CarSelectionScreen::InitializeVehicles() {
    playerVehicleIndex_ = GetVehicleIndex();
    // Has to come before the loop: it may move the index to another car, and the loop hides every
    // car but the one at the index.
    TakeOwnedVehicle();
    for (int i = 0; i < static_cast<int>(w_.menuCars.size()); ++i) {
        GameObject* car = w_.menuCars[i].car.get();
        if (!car) continue;
        initialRotation = car->transform()->eulerAngles();
        if (i != playerVehicleIndex_) car->SetActive(false);
    }
}

void CarSelectionScreen::ClampIndex() {
    const int cars = static_cast<int>(w_.menuCars.size());
    // The browse stops at the ends instead of wrapping: with 5 cars, 5 becomes 4 and -1 becomes 0.
    // The inner max keeps the upper bound from falling below the lower one for an empty list,
    // which std::clamp does not allow.
    playerVehicleIndex_ = std::clamp(playerVehicleIndex_, 0, std::max(0, cars - 1));
}

bool CarSelectionScreen::TakeOwnedVehicle() {
    const int cars = static_cast<int>(w_.menuCars.size());
    // An empty list counts as success and leaves the index alone; it also has to be caught before
    // the clamp, whose upper bound would be -1.
    if (cars == 0) return true;
    playerVehicleIndex_ = std::clamp(playerVehicleIndex_, 0, cars - 1);
    const MenuCar& chosen = w_.menuCars[playerVehicleIndex_];
    if (Owned(chosen)) return true;
    const int first = FirstOwned(w_.menuCars);
    // With no owned car the index stays on the clamped choice and nothing is stored.
    if (first < 0) {
        Debug::LogWarning("No car of the garage is yours yet: buy one to race.");
        return false;
    }
    Debug::LogWarning("The chosen car " + chosen.name + " was never bought; racing the " +
                      w_.menuCars[first].name + " instead.");
    playerVehicleIndex_ = first;
    SaveVehicleIndex(first);
    return true;
}

const MenuCar* CarSelectionScreen::Chosen() const {
    return W::At(w_.menuCars, playerVehicleIndex_);
}

bool CarSelectionScreen::SelectVehicle() {
    if (const MenuCar* car = Chosen(); car && !Owned(*car)) {
        W::Click();
        Debug::Log("Buy this vehicle before you race with it!");
        return false;
    }
    SaveVehicleIndex(playerVehicleIndex_);
    W::Click();
    return true;
}

void CarSelectionScreen::SaveVehicleIndex(int index) {
    PlayerPrefs::SetInt(ProfileKeys::PlayerVehicleIndex, index);
}

int CarSelectionScreen::GetVehicleIndex() const {
    return PlayerPrefs::GetInt(ProfileKeys::PlayerVehicleIndex);
}

// Buying does not store the car as the race choice; that takes SelectVehicle. Free cars count as
// owned, so they stop at the ownership check and no price is deducted. A balance exactly equal to
// the price is enough.
bool CarSelectionScreen::BuyVehicle() {
    const MenuCar* car = Chosen();
    if (!car) return false;
    if (Owned(*car)) {
        Debug::Log("You already own this vehicle!");
        return false;
    }
    if (PlayerData::currency < car->price) {
        Debug::Log("You don't have enough currency to buy this vehicle!");
        return false;
    }
    PlayerData::DeductCurrency(car->price);
    PlayerPrefs::SetInt(car->name, 1);
    return true;
}

void CarSelectionScreen::RefreshStats() {
    // Prev and Next can leave the index off the list until it is clamped, so it is checked before
    // it is used.
    if (playerVehicleIndex_ < 0 || playerVehicleIndex_ >= static_cast<int>(w_.menuCars.size())) {
        return;
    }
    MenuCar& car = w_.menuCars[playerVehicleIndex_];
    // The statistics are profile values plus the menu's start values, under the same keys
    // whichever car is chosen; they overwrite what the MenuCar held. A stored 10 on a start of 45
    // gives 55, and so a bar filled to 0.55.
    car.topSpeed =
        static_cast<float>(PlayerPrefs::GetInt(ProfileKeys::TopSpeedMenu) + w_.topSpeedStart);
    car.acceleration = static_cast<float>(PlayerPrefs::GetInt(ProfileKeys::AccelerationMenu) +
                                          w_.accelerationStart);
    car.handling =
        static_cast<float>(PlayerPrefs::GetInt(ProfileKeys::HandlingMenu) + w_.handlingStart);
    car.braking =
        static_cast<float>(PlayerPrefs::GetInt(ProfileKeys::BreakingMenu) + w_.breakingStart);
    auto fill = [](const Ref<Image>& bar, float value) {
        if (Image* i = bar.get()) i->SetFillAmount(value / 100.0f);
    };
    fill(w_.topSpeed_StatBar, car.topSpeed);
    fill(w_.acceleration_StatBar, car.acceleration);
    fill(w_.handling_StatBar, car.handling);
    fill(w_.braking_StatBar, car.braking);
}

void CarSelectionScreen::ShowName() {
    if (const MenuCar* car = Chosen()) W::SetText(w_.carName, car->name);
}

void CarSelectionScreen::ShowFigures() {
    if (!w_.carFigures) return;
    // Read once: the optional tells "not read yet" from "read but empty", so a missing or broken
    // file is not opened and logged again on each call.
    if (!figures_) figures_ = CarFigures::ReadAll();
    const MenuCar* car = Chosen();
    // The figures are the template's: the display car names the template the track loads.
    const auto it = car ? figures_->find(car->resourceName) : figures_->end();
    W::SetText(w_.carFigures, it != figures_->end() ? it->second.Text() : std::string());
}

void CarSelectionScreen::UpdateDisplayCars() {
    for (int i = 0; i < static_cast<int>(w_.menuCars.size()); ++i) {
        GameObject* car = w_.menuCars[i].car.get();
        if (!car) continue;
        // The price sign over the car keeps facing the camera while the car turns under it.
        Transform* sign = car->transform()->Find("PriceSign");
        // The sign's world rotation is taken before the car is turned or reset and put back after
        // either, since a child turns with its parent.
        const Quaternion signFacing = sign ? sign->rotation() : Quaternion();
        if (i == playerVehicleIndex_) {
            car->SetActive(true);
            if (w_.shouldRotateCar) {
                // Scaled by the frame time, so the car turns 2 degrees per second at any frame
                // rate.
                car->transform()->Rotate({0, 2.0f * Time::deltaTime(), 0}, true);
            }
        } else {
            car->SetActive(false);
            car->transform()->SetEulerAngles(initialRotation);
        }
        if (sign) sign->SetRotation(signFacing);
    }
}

}  // namespace paddock

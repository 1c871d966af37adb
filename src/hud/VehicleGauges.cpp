#include "hud/VehicleGauges.h"

#include <algorithm>
#include <string>

#include "hud/HudText.h"
#include "hud/RaceUI.h"
#include "hud/SpeedUnits.h"
#include "platform/GameObject.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/RaceContext.h"

namespace paddock {

void VehicleGauges::SetUpRing() {
    if (Image* ring = ui_.CircleImage.get()) {
        ring->type = Image::Type::Filled;
        ring->fillMethod = Image::FillMethod::Radial360;
        ring->fillOrigin = 0;
    }
}

void VehicleGauges::ShowTacometer() {
    if (GameObject* taco = ui_.Tacometer.get()) taco->SetActive(!RaceContext::CameraChanged());
}

void VehicleGauges::Write(const GameObject* car) {
    const Car_Controller* controller = car ? car->GetComponent<Car_Controller>() : nullptr;
    if (!controller) return;
    // The readout shows twice the controller's speed, a figure of no unit, so its label stays
    // empty; the true-speed setting shows the speed itself, labelled with its unit.
    const bool trueSpeed = SpeedUnits::TrueSpeed();
    const std::string speed = trueSpeed ? SpeedUnits::Number(controller->currentSpeed)
                                        : HudText::Number(2 * controller->currentSpeed);
    HudText::Set(ui_.currentSpeed, speed);
    if (Text* unit = ui_.speedUnit.get()) {
        const char* label = trueSpeed ? SpeedUnits::Name(SpeedUnits::Stored()) : "";
        if (unit->text != label) unit->text = label;
    }
    if (Text* gear = ui_.currentGear.get()) {
        // Reversing, the letter stands where the gear's number would.
        gear->text = controller->reversingfortacometer ? std::string("R")
                                                       : std::to_string(controller->currentGear);
    }
    if (ui_.needle) {
        const float x = controller->tacometer * 0.8f;
        // The ring never empties completely.
        if (Image* ring = ui_.CircleImage.get()) ring->SetFillAmount(std::max(x, 0.001f));
        ui_.current = Color::Lerp(ui_.start, ui_.end, x);
        if (Image* ring = ui_.CircleImage.get()) ring->color = ui_.current;
    }
    if (!ui_.speedText3D) {
        if (GameObject* go = GameObject::Find("3DSpeedText"))
            ui_.speedText3D = go->GetComponent<TextMesh>();
    }
    if (TextMesh* t = ui_.speedText3D.get()) t->text = speed;
}

}  // namespace paddock

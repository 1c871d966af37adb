#pragma once
// The player's hands on the car: keyboard axes on desktop, on-screen buttons or the device's
// tilt on phones, written into the car controller every frame; also the manual respawn.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "vehicle/UIButton.h"

namespace paddock {

class Car_Controller;

class PlayerControl : public Component {
  public:
    enum class InputTypes { Desktop = 0, Mobile = 1, Automatic = 2 };
    enum class SteerType { TiltToSteer = 0, TouchSteer = 1 };

    InputTypes inputType = InputTypes::Automatic;
    SteerType steerType = SteerType::TiltToSteer;  ///< set by the MobileControlManager
    // The on-screen buttons, looked up by name at start.
    Ref<UIButton> accelerate, brake, nitro, rightTurn, leftTurn;

    static void Reflect(TypeBuilder<PlayerControl>& t);

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Puts the car back at the node behind the last one it reached, once the race runs.
    void Respawn();

  private:
    void FindUI();
    void DesktopControl();
    void MobileControl();

    Car_Controller* car_controller = nullptr;
};

}  // namespace paddock

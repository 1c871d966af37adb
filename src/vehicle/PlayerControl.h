#pragma once
// The player's hands on the car: keyboard axes on desktop, on-screen buttons or the device's
// tilt on phones, written into the car controller every frame; also the manual respawn.
//
// The control follows the player's hands. At start: the keys or a game controller give the
// desktop control with the on-screen sets hidden, a touch screen without them the touch or tilt
// set of the stored control type, and a machine with neither (a headless run) keeps the
// authored type. Then the first input of the other kind hands over: a finger on the screen
// shows the stored set and drives by it, a key or a pushed pad hides it and goes back.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputKind.h"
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

    /// The control to start with on a machine with `devices`.
    static InputTypes ForDevices(InputTypes authored, const InputDevices& devices);
    /// The control once an input of `kind` has come in.
    static InputTypes ForInput(InputTypes current, InputKind kind);

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Puts the car back at the node behind the last one it reached, once the race runs.
    void Respawn();

  private:
    void UseControl(InputTypes type);
    void FindUI();
    void DesktopControl();
    void MobileControl();

    Car_Controller* car_controller = nullptr;
};

}  // namespace paddock

/*
 * Picks between key and on-screen driving and copies the chosen input into the car controller each
 * frame. Start settles the first choice from the devices; Update compares it with the latest kind
 * of input and goes through UseControl again only on a change. UseControl keeps the input type,
 * the panels and the button references in step. The on-screen respawn button and the respawn key
 * both end in Respawn.
 */
#include "vehicle/PlayerControl.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "vehicle/Car_Controller.h"
#include "vehicle/MobileControlManager.h"

namespace paddock {

namespace {

// Null both when no object has the name and when the object found carries no UIButton.
UIButton* ButtonNamed(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<UIButton>() : nullptr;
}

}  // namespace

void PlayerControl::Reflect(TypeBuilder<PlayerControl>& t) {
    t.Field("inputType", &PlayerControl::inputType)
        .Field("steerType", &PlayerControl::steerType)
        .Field("accelerate", &PlayerControl::accelerate)
        .Field("brake", &PlayerControl::brake)
        .Field("nitro", &PlayerControl::nitro)
        .Field("rightTurn", &PlayerControl::rightTurn)
        .Field("leftTurn", &PlayerControl::leftTurn);
}

// Keys or a pad win over a touch screen, so a machine with both starts on Desktop whatever was
// authored. Touch alone replaces only Desktop: an authored Automatic stays Automatic, which Update
// and UseControl treat like Mobile because they test for Desktop alone.
PlayerControl::InputTypes PlayerControl::ForDevices(InputTypes authored,
                                                    const InputDevices& devices) {
    if (devices.keysOrPad()) return InputTypes::Desktop;
    if (devices.touchScreen && authored == InputTypes::Desktop) return InputTypes::Mobile;
    return authored;
}

// Touch during Automatic returns Automatic, so Update sees no change and does not set up the
// panels again.
PlayerControl::InputTypes PlayerControl::ForInput(InputTypes current, InputKind kind) {
    if (kind == InputKind::KeysOrPad) return InputTypes::Desktop;
    if (kind == InputKind::Touch && current == InputTypes::Desktop) return InputTypes::Mobile;
    return current;
}

void PlayerControl::Awake() {
    car_controller = GetComponent<Car_Controller>();
}

void PlayerControl::Start() {
    UseControl(ForDevices(inputType, Input::devices()));
    // Once per start, for every control: the button is on screen for the mouse as well.
    if (GameObject* respawn = GameObject::Find("Respawn_UI")) {
        if (Button* button = respawn->GetComponent<Button>()) {
            Ref<PlayerControl> self(this);
            // The listener may outlive this component, so it captures a Ref and tests it instead
            // of using a bare this.
            button->onClick.AddListener([self] {
                if (self) self->Respawn();
            });
        }
    }
}

void PlayerControl::UseControl(InputTypes type) {
    inputType = type;
    MobileControlManager* manager = MobileControlManager::instance;
    if (type == InputTypes::Desktop) {
        if (manager) manager->HidePanels();
        return;
    }
    // The manager picks the steering first, so the turn buttons are looked up only for touch.
    if (manager) manager->UpdateControls(this);
    FindUI();
}

void PlayerControl::FindUI() {
    Scene* scene = Scene::active();
    if (!scene || !scene->FindObjectOfType<UIButton>()) return;
    accelerate = ButtonNamed("Accelerate_UI");
    brake = ButtonNamed("Brake_UI");
    if (steerType == SteerType::TouchSteer) {
        rightTurn = ButtonNamed("TurnRight");
        leftTurn = ButtonNamed("TurnLeft");
    }
    // A nitro button that is not found keeps the earlier reference, while the pedals above are
    // overwritten even with null.
    if (UIButton* n = ButtonNamed("Nitro_UI")) nitro = n;
}

void PlayerControl::Update() {
    if (!car_controller) return;
    const InputTypes next = ForInput(inputType, Input::lastInputKind());
    // The switch comes before the input is read, so the new control already drives in this frame.
    if (next != inputType) UseControl(next);
    if (inputType == InputTypes::Desktop) {
        DesktopControl();
    } else {
        MobileControl();
    }
}

void PlayerControl::DesktopControl() {
    const float vertical = Input::GetAxis("Vertical");
    car_controller->steerInput = Mathf::Clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
    // One axis feeds both pedals: a vertical of -0.4 gives motor 0 and brake 0.4, so the two are
    // never pressed together.
    car_controller->motorInput = Mathf::Clamp(vertical, 0.0f, 1.0f);
    car_controller->brakeInput = Mathf::Clamp(-vertical, 0.0f, 1.0f);
    car_controller->usingNitro = Input::GetButton("Nitro");
    if (Input::GetButton("Respawn") && RaceManager::instance) Respawn();
}

void PlayerControl::MobileControl() {
    // Both pedals must have been found before anything is written, tilt steering included.
    if (!accelerate || !brake) return;
    if (steerType == SteerType::TiltToSteer) {
        // Raw sensor value: a hard tilt may steer past full lock's input of 1.
        car_controller->steerInput = Input::acceleration().x;
    } else if (rightTurn && leftTurn) {
        car_controller->steerInput = rightTurn->inputValue;
        // Left wins while it is held: right at 0.6 and left at 0.3 steer by -0.3. Once left is
        // released, the steering takes the right button's value again.
        if (leftTurn->buttonPressed) car_controller->steerInput = -leftTurn->inputValue;
    }
    car_controller->motorInput = accelerate->inputValue;
    car_controller->brakeInput = brake->inputValue;
    if (nitro) car_controller->usingNitro = nitro->buttonPressed;
}

void PlayerControl::Respawn() {
    RaceManager* race = RaceManager::instance;
    if (!race || !race->raceStarted) return;
    Statistics* stats = GetComponent<Statistics>();
    // The coroutine needs a node to return the car to, so a car that has passed none stays where
    // it is.
    if (!stats || !stats->lastPassedNode) return;
    race->StartCoroutine(race->Respawn(gameObject(), stats->lastPassedNode, 3));
}

PADDOCK_REGISTER_COMPONENT(PlayerControl)

}  // namespace paddock

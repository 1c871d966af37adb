/*
 * Runs one car on a rigid body with four wheel colliders. Setup happens once, on the first enable;
 * after that each frame picks the gear and engine sound, and each physics step turns the inputs
 * into torques and forces. A step goes through Drive and then Brake, or through Stop while control
 * is withheld; wheel models, downforce and anti-roll bars follow either way. Drive measures speed,
 * direction and limit near its end, so its torques rest on the previous step's readings while
 * Brake sees fresh ones. Both update methods return early unless setup found the body and the
 * wheel parts, so the helpers use those without null checks.
 */
#include "vehicle/Car_Controller.h"

#include <cmath>

#include "hud/SoundManager.h"
#include "platform/Debug.h"
#include "platform/FieldTraits.h"
#include "platform/Mathf.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Quaternion.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/RaceContext.h"

namespace paddock {

namespace {
// The physics body works in m/s and the gear, limit and read-out logic in mph: 50 m/s * 2.237 =
// 111.85, shown as 112. Multiply on the way out of the body, divide on the way in.
constexpr float kMphPerMps = 2.237f;
// Reverse and the first moments from standstill are held to this (mph).
constexpr float kCrawlSpeed = 25;
constexpr float kOffRoadDrag = 5000;      // (N)
constexpr float kCoastingForce = 250;     // (N)
constexpr float kYawAssistTorque = 5000;  // (N·m at full steering)
constexpr float kNitroFlameRate = 50;     // emission of a burning flame (particles/s)

// Closes the fraction t of the remaining gap on each call, so the flame swells or dies away
// smoothly. From 0 toward 50 with t = 0.2 the rate goes 10, 18, 24.4. A child without a particle
// system is left alone.
void MoveEmissionToward(Transform& child, float target, float t) {
    if (auto* flame = child.gameObject()->GetComponent<ParticleSystem>()) {
        flame->emissionRate = Mathf::Lerp(flame->emissionRate, target, t);
    }
}
}  // namespace

// Lists the authored settings, the inputs and the read-outs. Working state such as gearRatio and
// speedLimit is not listed, because Initialize and Drive compute it afresh.
void Car_Controller::Reflect(TypeBuilder<Car_Controller>& t) {
    t.Field("_propulsion", &Car_Controller::_propulsion)
        .Field("engineTorque", &Car_Controller::engineTorque)
        .Field("brakeTorque", &Car_Controller::brakeTorque)
        .Field("maxSteerAngle", &Car_Controller::maxSteerAngle)
        .Field("topSpeed", &Car_Controller::topSpeed)
        .Field("topSpeedStart", &Car_Controller::topSpeedStart)
        .Field("boost", &Car_Controller::boost)
        .Field("numberOfGears", &Car_Controller::numberOfGears)
        .Field("centerOfMass", &Car_Controller::centerOfMass)
        .Field("antiRollAmount", &Car_Controller::antiRollAmount)
        .Field("downforce", &Car_Controller::downforce)
        .Field("steerHelper", &Car_Controller::steerHelper)
        .Field("traction", &Car_Controller::traction)
        .Field("brakeForce", &Car_Controller::brakeForce)
        .Field("slipstreamRayHeight", &Car_Controller::slipstreamRayHeight)
        .Field("slipstreamRayLength", &Car_Controller::slipstreamRayLength)
        .Field("slipstreamBoost", &Car_Controller::slipstreamBoost)
        .Field("canSlipstream", &Car_Controller::canSlipstream)
        .Field("nitro", &Car_Controller::nitro)
        .Field("nitroBoostAmount", &Car_Controller::nitroBoostAmount)
        .Field("nitroRegenerationRate", &Car_Controller::nitroRegenerationRate)
        .Field("nitroDepletionRate", &Car_Controller::nitroDepletionRate)
        .Field("nitroCapacity", &Car_Controller::nitroCapacity)
        .Field("controllable", &Car_Controller::controllable)
        .Field("FL_Wheel", &Car_Controller::FL_Wheel)
        .Field("FR_Wheel", &Car_Controller::FR_Wheel)
        .Field("RL_Wheel", &Car_Controller::RL_Wheel)
        .Field("RR_Wheel", &Car_Controller::RR_Wheel)
        .Field("FL_WheelCollider", &Car_Controller::FL_WheelCollider)
        .Field("FR_WheelCollider", &Car_Controller::FR_WheelCollider)
        .Field("RL_WheelCollider", &Car_Controller::RL_WheelCollider)
        .Field("RR_WheelCollider", &Car_Controller::RR_WheelCollider)
        .Field("engineAudioSource", &Car_Controller::engineAudioSource)
        .Field("engineSound", &Car_Controller::engineSound)
        .Field("nitroAudioSource", &Car_Controller::nitroAudioSource)
        .Field("nitroSound", &Car_Controller::nitroSound)
        .Field("crashSounds", &Car_Controller::crashSounds)
        .Field("Pilot", &Car_Controller::Pilot)
        .Field("PilotHelmet", &Car_Controller::PilotHelmet)
        .Field("Sponsor1PilotTexture", &Car_Controller::Sponsor1PilotTexture)
        .Field("Sponsor2PilotTexture", &Car_Controller::Sponsor2PilotTexture)
        .Field("Sponsor3PilotTexture", &Car_Controller::Sponsor3PilotTexture)
        .Field("Sponsor4PilotTexture", &Car_Controller::Sponsor4PilotTexture)
        .Field("Helmet1PilotTexture", &Car_Controller::Helmet1PilotTexture)
        .Field("Helmet2PilotTexture", &Car_Controller::Helmet2PilotTexture)
        .Field("Helmet3PilotTexture", &Car_Controller::Helmet3PilotTexture)
        .Field("Helmet4PilotTexture", &Car_Controller::Helmet4PilotTexture)
        .Field("liveryRenderer", &Car_Controller::liveryRenderer)
        .Field("Sponsor1LiveryTexture", &Car_Controller::Sponsor1LiveryTexture)
        .Field("Sponsor2LiveryTexture", &Car_Controller::Sponsor2LiveryTexture)
        .Field("Sponsor3LiveryTexture", &Car_Controller::Sponsor3LiveryTexture)
        .Field("Sponsor4LiveryTexture", &Car_Controller::Sponsor4LiveryTexture)
        .Field("brakelightGroup", &Car_Controller::brakelightGroup)
        .Field("steeringWheel", &Car_Controller::steeringWheel)
        .Field("cockpitMirrors", &Car_Controller::cockpitMirrors)
        .Field("nitroGroup", &Car_Controller::nitroGroup)
        .Field("motorInput", &Car_Controller::motorInput)
        .Field("brakeInput", &Car_Controller::brakeInput)
        .Field("steerInput", &Car_Controller::steerInput)
        .Field("usingNitro", &Car_Controller::usingNitro)
        .Field("currentSpeed", &Car_Controller::currentSpeed)
        .Field("currentGear", &Car_Controller::currentGear)
        .Field("tacometer", &Car_Controller::tacometer)
        .Field("reversing", &Car_Controller::reversing)
        .Field("reversingfortacometer", &Car_Controller::reversingfortacometer);
}

void Car_Controller::OnEnable() {
    // Enabling the car again must not repeat the setup: Initialize would restart the engine sound
    // and could take control away from a car that is already racing.
    if (initialized_) return;
    initialized_ = true;
    Initialize();
    // Initialize has to come first, since it decides valid_. A car that cannot drive is not given
    // the player's looks or top speed.
    if (valid_ && CompareTag("Player")) SetUpPlayerCar();
}

void Car_Controller::Initialize() {
    rigid = GetComponent<Rigidbody>();
    // Both lists and kWheelNames share one order, FL, FR, RL, RR. WheelAllignment pairs model and
    // collider by index, and the error messages pick their wheel name the same way.
    wheeltransformList = {FL_Wheel, FR_Wheel, RL_Wheel, RR_Wheel};
    wheelcolliderList = {FL_WheelCollider, FR_WheelCollider, RL_WheelCollider, RR_WheelCollider};

    // A car without its body or any of its eight wheel parts cannot drive: say which part is
    // missing and leave the car standing instead of failing later in a physics step.
    static const char* const kWheelNames[] = {"FL_Wheel", "FR_Wheel", "RL_Wheel", "RR_Wheel"};
    // Starts true and is only ever cleared below, so one run reports each missing part instead of
    // stopping at the first.
    valid_ = true;
    if (!rigid) {
        Debug::LogError("Car_Controller on '" + gameObject()->path() +
                        "': the car has no Rigidbody; it will not drive.");
        valid_ = false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!wheeltransformList[i]) {
            Debug::LogError("Car_Controller on '" + gameObject()->path() + "': " + kWheelNames[i] +
                            " is not set; the car will not drive.");
            valid_ = false;
        }
        if (!wheelcolliderList[i]) {
            Debug::LogError("Car_Controller on '" + gameObject()->path() + "': " + kWheelNames[i] +
                            "Collider is not set; the car will not drive.");
            valid_ = false;
        }
    }
    if (rigid) rigid->SetCenterOfMass(centerOfMass);

    // A negative gear count becomes an empty list; cast straight to size_t it would ask for an
    // enormous one. ShiftGears returns early when the list is empty.
    gearRatio.assign(static_cast<size_t>(std::max(numberOfGears, 0)), 0.0f);
    for (int i = 0; i < numberOfGears; ++i) {
        // Even steps from 0 up: with topSpeed 120 and 6 gears the thresholds are 0, 20, 40, 60, 80
        // and 100 before the last one is replaced.
        gearRatio[i] = topSpeed * static_cast<float>(i) / static_cast<float>(numberOfGears);
    }
    // Lifts the last threshold well above the top speed (100 becomes 170 in that example), so a
    // car running at its limit still has a band above it. The empty check matters because back()
    // on an empty vector is undefined.
    if (!gearRatio.empty()) gearRatio.back() = topSpeed + 50;

    if (engineAudioSource) {
        engineAudioSource->clip = engineSound;
        engineAudioSource->loop = true;
        engineAudioSource->spatialBlend = 1;
        engineAudioSource->minDistance = 5;
        engineAudioSource->Play();
    }
    // Prepared but not started here: Nitro starts the loop at the first burn and from then on only
    // moves its volume.
    if (nitroAudioSource) {
        nitroAudioSource->clip = nitroSound;
        nitroAudioSource->loop = true;
        nitroAudioSource->spatialBlend = 1;
        nitroAudioSource->minDistance = 5;
    }
    if (nitroGroup) nitroGroup->SetActive(false);
    // With a race manager present the car waits on its brakes until something calls EnableControl.
    // Without one, the authored value of controllable stands.
    if (controllable && RaceContext::RaceManagerExists()) controllable = false;
}

void Car_Controller::SetUpPlayerCar() {
    // One row per sponsor. Pointers to members let a single loop pick the matching driver, helmet
    // and livery textures out of this car's fields.
    struct SponsorLook {
        int sponsor;
        std::shared_ptr<Texture2D> Car_Controller::*driver;
        std::shared_ptr<Texture2D> Car_Controller::*helmet;
        std::shared_ptr<Texture2D> Car_Controller::*livery;
    };
    static const SponsorLook kLooks[] = {
        {1, &Car_Controller::Sponsor1PilotTexture, &Car_Controller::Helmet1PilotTexture,
         &Car_Controller::Sponsor1LiveryTexture},
        {2, &Car_Controller::Sponsor2PilotTexture, &Car_Controller::Helmet2PilotTexture,
         &Car_Controller::Sponsor2LiveryTexture},
        {3, &Car_Controller::Sponsor3PilotTexture, &Car_Controller::Helmet3PilotTexture,
         &Car_Controller::Sponsor3LiveryTexture},
        {4, &Car_Controller::Sponsor4PilotTexture, &Car_Controller::Helmet4PilotTexture,
         &Car_Controller::Sponsor4LiveryTexture},
    };
    // The loop does not stop at the first match, so if several sponsors are flagged the later row
    // paints over the earlier one.
    for (const SponsorLook& look : kLooks) {
        if (PlayerPrefs::GetInt(ProfileKeys::SponsorChosen(look.sponsor)) != 1) continue;
        if (Pilot) Pilot->material()->mainTexture = this->*look.driver;
        if (PilotHelmet) PilotHelmet->material()->mainTexture = this->*look.helmet;
        PaintLivery(this->*look.livery);
    }
    // Built from topSpeedStart and not from topSpeed itself, so running it twice would not add the
    // stored part twice. A stored 15 on a start of 100 gives 115 mph.
    topSpeed = PlayerPrefs::GetFloat(ProfileKeys::TopSpeed) + topSpeedStart;
}

void Car_Controller::PaintLivery(const std::shared_ptr<Texture2D>& livery) {
    // Without a renderer to name the material, or without a texture, the car keeps its present
    // look.
    if (!liveryRenderer || !livery) return;
    // The body's parts share the model's livery material: they all get one copy of it, so
    // the other cars drawn from the same model (the garage's, a ghost's) keep theirs.
    const std::shared_ptr<Material> original = liveryRenderer->sharedMaterial();
    if (!original) return;
    // After a first painting the livery renderer already carries this car's own copy, so changing
    // the texture on that copy is enough and no second copy is made.
    if (original == painted_) {
        painted_->mainTexture = livery;
        return;
    }
    auto painted = std::make_shared<Material>(*original);
    painted->path.clear();
    painted->name += " (Sponsor)";
    painted->mainTexture = livery;
    // Slots are matched by pointer against the material held in `original`, which stays valid
    // while the slots change. Because m is a reference, the assignment swaps the material inside
    // the renderer; other materials on the same renderer are untouched.
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) {
        for (std::shared_ptr<Material>& m : r->materials) {
            if (m == original) m = painted;
        }
    }
    painted_ = painted;
}

void Car_Controller::Update() {
    if (!valid_) return;
    ShiftGears();
}

void Car_Controller::ShiftGears() {
    size_t i = 0;
    // Counts the thresholds already reached, and the count is the gear. A speed equal to a
    // threshold counts as reached, so a car at rest passes the first threshold of 0 and sits in
    // gear 1. With 0, 20, 40, 60, 80, 170 a speed of 50 passes three and gives gear 3.
    while (i < gearRatio.size() && !(currentSpeed < gearRatio[i])) {
        ++i;
        currentGear = static_cast<int>(i);
    }
    if (gearRatio.empty()) return;
    float low = i > 0 ? gearRatio[i - 1] : 0.0f;
    // Past the last threshold there is no next gear: the engine sits at the top of its band.
    float band = i < gearRatio.size() ? low + gearRatio[i] : 0.0f;
    // Adding the lower threshold to both sides keeps the revs from dropping to zero after a shift.
    // In gear 3 (40 to 60) a speed of 50 gives (40 + 50) / (40 + 60) = 0.9, and the gear starts at
    // 0.8. In gear 1, where the lower threshold is 0, it runs from 0 to 1.
    float position = band > 0 ? (low + currentSpeed) / band : 1.0f;
    if (i >= gearRatio.size()) position = 1.0f;

    if (engineAudioSource) {
        // The position of 0..1 becomes a pitch of 1..2, so the engine idles at the clip's natural
        // pitch.
        engineAudioSource->pitch = position + 1;
        // The engine is never aimed at silence: no throttle still targets 0.5, and full throttle
        // stops at 0.8. The Lerp eases toward that target over several frames.
        float target = Mathf::Clamp(std::fabs(motorInput), 0.5f, 0.8f);
        engineAudioSource->volume =
            Mathf::Lerp(engineAudioSource->volume, target, Time::deltaTime() * 5);
    }
    tacometer = position;
}

void Car_Controller::FixedUpdate() {
    if (!valid_) return;
    // Brake must follow Drive: it reads the reversing flag and velocityDir that Drive has just
    // refreshed, and it overrides the motor torque Drive has just set.
    if (controllable) {
        Drive();
        Brake();
    } else {
        Stop();
    }
    WheelAllignment();
    ApplyDownforce();
    StabilizerBars();
    // The tag first: only the player's car asks the profile, and only when it has changed.
    static const std::string kPlayerTag = "Player";
    if (CompareTag(kPlayerTag) && OffRoad() && currentSpeed > kCrawlSpeed) {
        // Applied only above the crawl speed, so the ground slows a fast car but does not hold it
        // down to a standstill.
        rigid->AddForce(-transform()->forward() * kOffRoadDrag);
    }
}

bool Car_Controller::OffRoad() {
    // The preference change count is the key for the kept answer, which spares a lookup by name on
    // each physics step.
    return offRoad_.For(PlayerPrefs::Changes(), [] {
        static const std::string kOffRoadKey = ProfileKeys::OffRoad;
        return PlayerPrefs::GetInt(kOffRoadKey) == 1;
    });
}

WheelCollider* Car_Controller::DrivenLeft() const {
    // Anything other than FWD means the rear axle. Drive, Brake and Traction all pick their wheels
    // through this pair, so they agree on which axle is driven.
    return _propulsion == Propulsion::FWD ? FL_WheelCollider.get() : RL_WheelCollider.get();
}

WheelCollider* Car_Controller::DrivenRight() const {
    return _propulsion == Propulsion::FWD ? FR_WheelCollider.get() : RR_WheelCollider.get();
}

void Car_Controller::Drive() {
    WheelCollider* left = DrivenLeft();
    WheelCollider* right = DrivenRight();
    if (currentSpeed > speedLimit) {
        // Cuts the speed back to the limit but keeps the direction of travel. A limit of 25 mph
        // becomes 25 / 2.237, about 11.2 m/s. The engine is cut for this step so that it does not
        // push against the limiter.
        rigid->SetVelocity(rigid->velocity().normalized() * (speedLimit / kMphPerMps));
        left->motorTorque = 0;
        right->motorTorque = 0;
    } else if (reversing) {
        // While reversing, the brake input acts as the throttle: at the default 800 N·m, half
        // brake gives -400 on each driven wheel.
        left->motorTorque = -(engineTorque * brakeInput);
        right->motorTorque = -(engineTorque * brakeInput);
    } else {
        left->motorTorque = engineTorque * motorInput;
        right->motorTorque = engineTorque * motorInput;
    }

    if (currentSpeed < speedLimit && motorInput > 0)
        rigid->AddForce(transform()->forward() * boost);

    currentSteerAngle = maxSteerAngle;
    // The clamp matters because the steer input can exceed 1: with a lock of 30 degrees, an input
    // of 1.5 asks for 45 and gets 30.
    float steer = Mathf::Clamp(currentSteerAngle * steerInput, -maxSteerAngle, maxSteerAngle);
    FL_WheelCollider->steerAngle = steer;
    FR_WheelCollider->steerAngle = steer;

    SteerHelper();
    Traction();

    // Measured after SteerHelper has turned the velocity. CalculateDrag and the slipstream check
    // below use this value, so the order matters.
    currentSpeed = CalculateSpeed();
    rigid->drag = CalculateDrag();

    velocityDir = transform()->InverseTransformDirection(rigid->velocity());
    // The brake pedal changes meaning once the car no longer rolls forwards: at 10 m/s it brakes,
    // at 0.01 m/s or less it drives backwards. Brake tests this flag so that the two do not fight
    // each other.
    reversing = brakeInput > 0 && velocityDir.z <= 0.01f;
    // This limit takes effect in the next step. A car at rest starts under the crawl limit, and
    // the full top speed opens as soon as it rolls forwards.
    speedLimit = velocityDir.z > 0.01f ? topSpeed : kCrawlSpeed;
    reversingfortacometer = velocityDir.z <= 0.01f;

    const bool inCockpit = RaceContext::CameraChanged();
    // Each live mirror draws the scene once more: only where the driver can look into it.
    if (cockpitMirrors && cockpitMirrors->activeSelf() != inCockpit) {
        cockpitMirrors->SetActive(inCockpit);
    }
    if (steeringWheel) {
        // The wheel's rotation is set in world space, so the car's own rotation goes in first on
        // each step. At 30 degrees of steering the model turns -60 about its own z axis; outside
        // the cockpit view it stays straight.
        Quaternion car = transform()->rotation();
        if (inCockpit) {
            steeringWheel->SetRotation(car *
                                       Quaternion::Euler(0, 0, FR_WheelCollider->steerAngle * -2));
        } else {
            steeringWheel->SetRotation(car);
        }
    }

    if (canSlipstream) Slipstream();
    if (nitro) Nitro();
}

void Car_Controller::Brake() {
    // Slows the car in two ways at once, a push on the body and torque on the driven wheels.
    // Zeroing the motor torque lets the brake win when throttle and brake are held together.
    if (!reversing && brakeInput > 0) {
        rigid->AddForce(-transform()->forward() * brakeForce);
        WheelCollider* left = DrivenLeft();
        WheelCollider* right = DrivenRight();
        left->brakeTorque = brakeTorque * brakeInput;
        right->brakeTorque = brakeTorque * brakeInput;
        left->motorTorque = 0;
        right->motorTorque = 0;
    } else {
        // Clears all four wheels, not just the driven pair, because Stop puts its hold on all four
        // and the car has to be released from it.
        for (const Ref<WheelCollider>& wheel : wheelcolliderList) wheel->brakeTorque = 0;
    }

    // Rolling resistance with both pedals up, directed against the motion forwards or backwards.
    // The 1 m/s floor keeps the force from pushing a nearly resting car to and fro.
    if (motorInput == 0 && brakeInput == 0 && rigid->velocity().magnitude() > 1) {
        Vector3 forward = transform()->forward();
        rigid->AddForce((velocityDir.z >= 0.01f ? -forward : forward) * kCoastingForce);
    }

    if (brakelightGroup) brakelightGroup->SetActive(brakeInput > 0);
}

void Car_Controller::Stop() {
    // Zeroing the throttle also lets the engine sound settle to its quiet level, because
    // ShiftGears keeps running while the car is held.
    motorInput = 0;
    steerInput = 0;
    // Called for its side effect: it stores currentSpeed, so the read-out and the gears stay right
    // while Drive is not running.
    CalculateSpeed();
    for (const Ref<WheelCollider>& wheel : wheelcolliderList) {
        wheel->motorTorque = 0;
        wheel->brakeTorque = brakeTorque;
    }
}

void Car_Controller::WheelAllignment() {
    for (size_t i = 0; i < wheelcolliderList.size(); ++i) {
        Vector3 position;
        Quaternion rotation;
        wheelcolliderList[i]->GetWorldPose(position, rotation);
        wheeltransformList[i]->SetPositionAndRotation(position, rotation);
    }
}

void Car_Controller::ApplyDownforce() {
    // Grows in proportion to speed along the car's own down axis: at the default 50 and 40 m/s it
    // presses with 2000 N.
    rigid->AddForce(-transform()->up() * (downforce * rigid->velocity().magnitude()));
}

void Car_Controller::StabilizerBars() {
    // Gives suspension extension as a fraction, 1 for a wheel in the air. With the contact 0.45 m
    // below the wheel's origin, a radius of 0.35 and a suspension distance of 0.2, it is (0.45 -
    // 0.35) / 0.2 = 0.5.
    auto travel = [](WheelCollider* wheel, bool& grounded) {
        grounded = wheel->isGrounded();
        if (!grounded) return 1.0f;
        Vector3 contact = wheel->groundHit().point;
        return (-wheel->transform()->InverseTransformPoint(contact).y - wheel->radius) /
               wheel->suspensionDistance;
    };
    auto bar = [&](WheelCollider* left, WheelCollider* right) {
        bool groundedLeft = false;
        bool groundedRight = false;
        float travelLeft = travel(left, groundedLeft);
        float travelRight = travel(right, groundedRight);
        // The more extended side is pulled down and the more compressed side pushed up, which
        // levels the body. Left 0.75 and right 0.25 at stiffness 8000 give 4000 N each way. A
        // wheel in the air counts in the difference but receives no force itself.
        float antiRollForce = (travelLeft - travelRight) * antiRollAmount;
        if (groundedLeft) {
            rigid->AddForceAtPosition(left->up() * -antiRollForce, left->transform()->position());
        }
        if (groundedRight) {
            rigid->AddForceAtPosition(right->up() * antiRollForce, right->transform()->position());
        }
    };
    bar(FL_WheelCollider, FR_WheelCollider);
    bar(RL_WheelCollider, RR_WheelCollider);

    // Helps the car turn in once it is moving. The speed floor (in mph) keeps steering at a
    // standstill from spinning the body on the spot.
    if (RL_WheelCollider->isGrounded() && currentSpeed > 5) {
        rigid->AddRelativeTorque(Vector3::up() * (steerInput * kYawAssistTorque));
    }
}

void Car_Controller::SteerHelper() {
    for (const Ref<WheelCollider>& wheel : wheelcolliderList) {
        // A wheel in the air: keep the last heading so a jump does not swing the velocity.
        if (!wheel->isGrounded() || wheel->groundHit().normal == Vector3::zero()) return;
    }
    float yaw = transform()->eulerAngles().y;
    // Turns the velocity by part of the heading change since the last step: with steerHelper 0.5,
    // a 2 degree change turns it by 0.5. Larger jumps are ignored, including the wrap from 359 to
    // 1, which reads as 358. The heading is stored even then, so the next step compares normally.
    if (std::fabs(currentRotation - yaw) < 10) {
        float turn = (yaw - currentRotation) * (steerHelper * 0.5f);
        rigid->SetVelocity(Quaternion::AngleAxis(turn, Vector3::up()) * rigid->velocity());
    }
    currentRotation = yaw;
}

void Car_Controller::Traction() {
    WheelCollider* left = DrivenLeft();
    WheelFrictionCurve curve = left->sidewaysFriction;
    // The curve is a local copy, so the new stiffness counts only once it is written back. The
    // right wheel receives the left wheel's whole curve, which keeps the axle even.
    curve.stiffness = traction + 1;
    left->sidewaysFriction = curve;
    DrivenRight()->sidewaysFriction = curve;
}

float Car_Controller::CalculateSpeed() {
    float speed = rigid->velocity().magnitude() * kMphPerMps;
    // The field is rounded to whole mph, so limit checks work on whole numbers: with a limit of
    // 120 the limiter first acts at a reading of 121.
    currentSpeed = Mathf::Round(speed);
    return std::fabs(currentSpeed);
}

float Car_Controller::CalculateDrag() {
    // Drag rises with the share of top speed: 60 of 120 mph gives 0.05, and the full 120 gives the
    // ceiling of 0.1.
    drag = currentSpeed / topSpeed / 10;
    // A top speed of 0 (a car authored without one) must not make the body's drag undefined.
    if (!std::isfinite(drag)) drag = currentSpeed > 0 ? 0.1f : 0.0f;
    return Mathf::Clamp(drag, 0.0f, 0.1f);
}

void Car_Controller::Slipstream() {
    // The rays only matter to a car that is pulling away above a crawl: the push needs both.
    if (!(currentSpeed > kCrawlSpeed && motorInput > 0)) return;
    Vector3 origin = transform()->position() + Vector3::up() * slipstreamRayHeight;
    Vector3 axis = transform()->up().normalized();
    Vector3 forward = transform()->forward();
    static const Quaternion::HalfAngle kTurns[] = {
        Quaternion::HalfAngle(-15), Quaternion::HalfAngle(0), Quaternion::HalfAngle(15)};
    // Three rays fan out 15 degrees to each side and straight ahead. Each one that meets a car
    // adds its own push along the car's forward axis, so at the default 500 N a car filling the
    // fan gives 1500 N.
    for (const Quaternion::HalfAngle& turn : kTurns) {
        Vector3 direction = Quaternion::AngleAxis(turn, axis) * forward;
        RaycastHit hit;
        if (!Physics::Raycast(origin, direction, hit, slipstreamRayLength,
                              Physics::DefaultRaycastLayers)) {
            continue;
        }
        Collider* collider = hit.collider.get();
        if (!collider) continue;
        // The collider hit may sit on a child part, so the controller is looked for on the root of
        // its hierarchy. Walls and other scenery fail this test.
        bool behindACar =
            collider->transform()->root()->gameObject()->GetComponent<Car_Controller>();
        if (behindACar) rigid->AddForce(forward * slipstreamBoost);
    }
}

void Car_Controller::Nitro() {
    float step = Time::fixedDeltaTime();
    // Burning needs the request, fuel and throttle together. At the default 0.25 per second a full
    // tank lasts 4 seconds.
    if (usingNitro && nitroCapacity > 0 && motorInput > 0) {
        nitroCapacity = Mathf::MoveTowards(nitroCapacity, 0, nitroDepletionRate * step);
        rigid->AddForce(transform()->forward() * nitroBoostAmount);
        if (nitroAudioSource) {
            if (!nitroAudioSource->isPlaying()) nitroAudioSource->Play();
            nitroAudioSource->volume = Mathf::Lerp(nitroAudioSource->volume, 1, step * 10);
        }
        if (nitroGroup) {
            for (Transform* child : nitroGroup->transform()->children()) {
                // Initialize hides the group, so the first burn has to show it. It stays shown
                // afterwards, and the flames go out through their emission rate.
                nitroGroup->SetActive(true);
                MoveEmissionToward(*child, kNitroFlameRate, step * 10);
            }
        }
        return;
    }
    if (nitroAudioSource) {
        nitroAudioSource->volume = Mathf::Lerp(nitroAudioSource->volume, 0, step * 10);
    }
    if (nitroGroup) {
        for (Transform* child : nitroGroup->transform()->children()) {
            MoveEmissionToward(*child, 0, step * 10);
        }
    }
    // The tank refills only once the request is released, so holding the button on an empty tank
    // gains nothing. At the default 0.1 per second an empty tank needs 10 seconds.
    if (!usingNitro)
        nitroCapacity = Mathf::MoveTowards(nitroCapacity, 1, nitroRegenerationRate * step);
}

void Car_Controller::OnCollisionEnter(const Collision& collision) {
    // Light touches at or below impactForce stay silent. The list must be known to hold a clip
    // before one is drawn from it.
    if (collision.contactCount() > 0 && collision.relativeVelocity.magnitude() > impactForce &&
        !crashSounds.empty() && SoundManager::instance) {
        // The index relies on Range leaving out its upper bound: with 3 clips it must yield 0, 1
        // or 2.
        int index = Random::Range(0, static_cast<int>(crashSounds.size()));
        SoundManager::instance->PlayClip(crashSounds[index], transform()->position(), 0.75f);
    }
}

PADDOCK_REGISTER_COMPONENT(Car_Controller)

}  // namespace paddock

#include "camera/DriverView.h"

#include <algorithm>
#include <cmath>

#include "camera/PlayerCamera.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/TextMesh.h"
#include "race/ProgressTracker.h"
#include "race/WaypointCircuit.h"
#include "vehicle/OpponentControl.h"

namespace paddock {

namespace {
constexpr float kHitMark = 0.5f;    // (m) across the cross at a hit
constexpr float kAimMark = 1.2f;    // (m) across the diamond at the aim point
constexpr float kBrakeMark = 0.6f;  // (m) across the square over a braking car
// The braking flag over the car, where the chase camera sees it against the sky.
constexpr float kFlagHeight = 2.0f;  // (m) over the car's origin
constexpr float kFlagAhead = 0.5f;   // (m) in front of it
Vector3 FlagPoint(const Transform& car) {
    return car.position() + Vector3::up() * kFlagHeight + car.forward() * kFlagAhead;
}
}  // namespace

bool DriverView::Stored() {
    return PlayerPrefs::GetInt(ProfileKeys::DriverView, 0) != 0;
}

bool DriverView::Toggle() {
    const bool on = !Stored();
    PlayerPrefs::SetInt(ProfileKeys::DriverView, on ? 1 : 0);
    PlayerPrefs::Save();
    return on;
}

GameObject* DriverView::CarInView(Scene& scene) {
    for (PlayerCamera* camera : scene.FindObjectsOfType<PlayerCamera>()) {
        if (Transform* t = camera->target.get()) return t->root()->gameObject();
    }
    GameObject* player = GameObject::FindWithTag("Player");
    return player ? player->transform()->root()->gameObject() : nullptr;
}

void DriverView::Start() {
    GameObject* label = GameObject::Create("DriverView Braking");
    label->transform()->SetParent(transform(), false);
    auto* text = label->AddComponent<TextMesh>();
    text->text = kBrakingText;
    text->color = kBrakingColour;
    text->characterSize = 0.06f;
    text->fontSize = 40;
    text->anchor = TextMesh::Anchor::LowerCenter;
    text->alignment = TextMesh::Alignment::Center;
    label->SetActive(false);
    label_ = label;
}

TextMesh* DriverView::brakingLabel() const {
    GameObject* label = label_.get();
    return label ? label->GetComponent<TextMesh>() : nullptr;
}

void DriverView::Update() {
    if (Input::GetKeyDown(kToggleKey)) Toggle();
}

void DriverView::LateUpdate() {
    Scene* scene = gameObject()->scene();
    GameObject* car = nullptr;
    if (scene && Stored()) {
        // The camera and the store are looked up once, not searched for every frame.
        if (!camera_) camera_ = scene->FindObjectOfType<PlayerCamera>();
        Transform* target = camera_ ? camera_->target.get() : nullptr;
        car = target ? target->root()->gameObject() : CarInView(*scene);
        if (!lines_) lines_ = DebugLines::Of(*scene);
    }
    bool braking = false;
    if (car && lines_) braking = Fill(*lines_, *car);
    PlaceLabel(car, braking);
}

bool DriverView::Fill(DebugLines& lines, GameObject& car) {
    DrawRoute(lines, car);
    auto* ai = car.GetComponent<OpponentControl>();
    // A player's own driving has no rays to show; stale ones would mislead.
    if (!ai || !ai->enabled()) return false;
    for (const OpponentControl::SensorRay& ray : ai->sensorRays()) {
        if (!(ray.length > 0)) continue;  // not cast yet
        if (ray.hit) {
            const Vector3 at = ray.origin + ray.direction * ray.distance;
            lines.Line(ray.origin, at, kHitColour);
            lines.Mark(at, kHitMark, DebugLines::Shape::Cross, kHitColour);
        } else {
            lines.DashedLine(ray.origin, ray.origin + ray.direction * ray.length, dash,
                             kFreeColour);
        }
    }
    const Vector3 origin = car.transform()->position();
    // The aim is zero until the driver's first step.
    if (ai->aimPoint() != Vector3::zero()) {
        lines.Line(origin, ai->aimPoint(), kAimColour);
        lines.Mark(ai->aimPoint(), kAimMark, DebugLines::Shape::Diamond, kAimColour);
    }
    if (ai->braking()) {
        lines.Mark(FlagPoint(*car.transform()), kBrakeMark, DebugLines::Shape::Square,
                   kBrakingColour);
    }
    return ai->braking();
}

void DriverView::DrawRoute(DebugLines& lines, GameObject& car) {
    auto* tracker = car.GetComponent<ProgressTracker>();
    Scene* scene = car.scene();
    if (!tracker || !scene) return;
    if (!circuit_) circuit_ = scene->FindObjectOfType<WaypointCircuit>();
    WaypointCircuit* circuit = circuit_.get();
    if (!circuit || !(routeStep > 0)) return;
    const float from = tracker->progressDistance - routeBehind;
    const int points = static_cast<int>(std::ceil((routeBehind + routeAhead) / routeStep));
    // Just over the road, so the line is not lost in it.
    const Vector3 lift = Vector3::up() * 0.3f;
    Vector3 last = circuit->GetRoutePosition(from, &segment_) + lift;
    for (int i = 1; i <= points; ++i) {
        const Vector3 next =
            circuit->GetRoutePosition(from + static_cast<float>(i) * routeStep, &segment_) + lift;
        lines.Line(last, next, kRouteColour);
        last = next;
    }
}

void DriverView::PlaceLabel(GameObject* car, bool braking) {
    GameObject* label = label_.get();
    if (!label) return;
    const bool show = car && braking;
    if (label->activeSelf() != show) label->SetActive(show);
    if (!show) return;
    Transform* t = label->transform();
    t->SetPosition(FlagPoint(*car->transform()) + Vector3::up() * kBrakeMark);
    // Facing the camera, as the racers' names do.
    if (Camera* camera = Camera::main()) t->SetRotation(camera->transform()->rotation());
}

PADDOCK_REGISTER_COMPONENT(DriverView)

}  // namespace paddock

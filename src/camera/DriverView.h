#pragma once
// The computer driver's view: over the car in view (the chase camera's target, else the
// player's car) it draws the nine sensor rays as last cast, the point the driver steers at, a
// "BRAKING" flag while the forward ray holds the brakes, and the route around the car. A ray
// that hit something is solid up to the hit with a cross there, one that saw nothing dashed,
// so the two differ by shape as well as colour. F3 in the race turns it on and off and stores
// the choice in the profile. It only reads the race: the race runs the same with it on or off.
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"
#include "platform/input/KeyCode.h"

namespace paddock {

class DebugLines;
class GameObject;
class PlayerCamera;
class Scene;
class TextMesh;
class WaypointCircuit;

class DriverView : public Component {
  public:
    static constexpr KeyCode kToggleKey = KeyCode::F3;
    static constexpr const char* kBrakingText = "BRAKING";

    static constexpr Color kHitColour{1.0f, 0.1f, 0.1f, 1};   ///< a ray that met something
    static constexpr Color kFreeColour{0.1f, 1.0f, 0.9f, 1};  ///< a ray that met nothing
    static constexpr Color kAimColour{1.0f, 0.85f, 0.0f, 1};  ///< the point steered at
    static constexpr Color kRouteColour{0.35f, 0.35f, 1.0f, 1};
    static constexpr Color kBrakingColour{1.0f, 0.1f, 0.1f, 1};

    float routeBehind = 20;  ///< (m) of route drawn behind the car
    float routeAhead = 120;  ///< (m) ahead of it
    float routeStep = 4;     ///< (m) between the route's points
    float dash = 0.4f;       ///< (m) of a free ray's dashes

    static void Reflect(TypeBuilder<DriverView>& t) {
        t.Field("routeBehind", &DriverView::routeBehind)
            .Field("routeAhead", &DriverView::routeAhead)
            .Field("routeStep", &DriverView::routeStep)
            .Field("dash", &DriverView::dash);
    }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    /// Whether the profile asks for the view.
    static bool Stored();
    /// Flips the stored choice and saves the profile; the new choice.
    static bool Toggle();

    /// The car whose driver is shown: the root of the chase camera's target, else the car
    /// tagged "Player"; null when there is none.
    static GameObject* CarInView(Scene& scene);
    /// Adds `car`'s driver to `lines`: its rays, aim and braking flag when it has a computer
    /// driver, and the route about it when it has a progress tracker; true when it braked.
    bool Fill(DebugLines& lines, GameObject& car);

    /// The label shown over a braking car (null before Start).
    TextMesh* brakingLabel() const;

  private:
    void DrawRoute(DebugLines& lines, GameObject& car);
    void PlaceLabel(GameObject* car, bool braking);

    Ref<GameObject> label_;
    Ref<PlayerCamera> camera_;
    Ref<DebugLines> lines_;
    Ref<WaypointCircuit> circuit_;
    int segment_ = -1;  // our own memory of the route segment, so the race's is left alone
};

}  // namespace paddock

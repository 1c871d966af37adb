/*
 * Records a vehicle's position, rotation and wheel angles once per physics step, and plays such a
 * recording back on a ghost. Start gathers the wheels, without which FixedUpdate does nothing; the
 * record and play flags then choose what each step does. A second list caches a recording so that
 * it can be restored later.
 */
#include "race/GhostVehicle.h"

#include "platform/Debug.h"
#include "platform/physics/Rigidbody.h"

namespace paddock {

PADDOCK_REGISTER_COMPONENT(GhostVehicle)

void GhostVehicle::Reflect(TypeBuilder<GhostVehicle>& t) {
    t.Field("vehiclePosition", &GhostVehicle::vehiclePosition)
        .Field("vehiclePositionCache", &GhostVehicle::vehiclePositionCache)
        .Field("vehicleWheels", &GhostVehicle::vehicleWheels)
        .Field("record", &GhostVehicle::record)
        .Field("play", &GhostVehicle::play);
}

nlohmann::json FieldTraits<GhostVehicle::Sample>::Save(const GhostVehicle::Sample& s) {
    // An empty sample is written as JSON null, which Load turns back into an empty one, so
    // positions in the list are kept.
    if (!s) return nullptr;
    return {{"pos", FieldTraits<Vector3>::Save(s->pos)},
            {"rot", {s->rot.x, s->rot.y, s->rot.z, s->rot.w}},
            {"wheelRot", FieldTraits<Vector3>::Save(s->wheelRot)}};
}

void FieldTraits<GhostVehicle::Sample>::Load(GhostVehicle::Sample& s, const nlohmann::json& j,
                                             LoadContext& ctx) {
    if (j.is_null()) {
        s = nullptr;
        return;
    }
    if (!j.is_object() || !j.contains("pos") || !j.contains("rot") || !j.contains("wheelRot")) {
        // On a malformed entry the sample keeps its former value.
        return ctx.Fail("expected {\"pos\", \"rot\", \"wheelRot\"}");
    }
    Vector3 pos, wheel;
    Quaternion rot;
    FieldTraits<Vector3>::Load(pos, j["pos"], ctx);
    FieldTraits<Quaternion>::Load(rot, j["rot"], ctx);
    FieldTraits<Vector3>::Load(wheel, j["wheelRot"], ctx);
    s = std::make_shared<GhostVehicle::VehiclePositions>(pos, rot, wheel);
}

namespace {
// Visits the object before its children, so the list is in hierarchy order and its front is the
// first tagged wheel.
void CollectWheels(GameObject* go, std::vector<Ref<GameObject>>& out) {
    if (go->CompareTag("Wheel")) out.emplace_back(go);
    for (Transform* child : go->transform()->children()) CollectWheels(child->gameObject(), out);
}
}  // namespace

void GhostVehicle::Start() {
    vehicleWheels.clear();
    CollectWheels(gameObject(), vehicleWheels);
    if (vehicleWheels.empty()) {
        Debug::LogError(
            "No wheels found! Please tag your wheel transforms 'Wheel' or reconfigure your car for "
            "the ghost vehicle to work properly");
    }
}

void GhostVehicle::FixedUpdate() {
    if (vehicleWheels.empty()) return;
    if (record) {
        GameObject* wheel = vehicleWheels.front().get();
        // Only the first wheel is recorded. If it has been destroyed, the sample still gets the
        // position and rotation, with zero wheel angles.
        const Vector3 wheelRot = wheel ? wheel->transform()->localEulerAngles() : Vector3();
        vehiclePosition.push_back(std::make_shared<VehiclePositions>(
            transform()->position(), transform()->rotation(), wheelRot));
    }
    if (play) Playback();
}

void GhostVehicle::Playback() {
    // The size is cast before subtracting, so an empty list gives -1 rather than wrapping round.
    // With three samples, progress 1 still steps on to 2, the last index; at 2 the ghost is
    // destroyed.
    if (progress >= static_cast<int>(vehiclePosition.size()) - 1) {
        Object::Destroy(gameObject());
        play = false;
        return;
    }
    progress += 1;
    const Sample& sample = vehiclePosition[progress];
    if (!sample) return;
    // A physics move, so the ghost travels rather than teleports.
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->MovePosition(sample->pos);
    } else {
        transform()->SetPosition(sample->pos);
    }
    transform()->SetRotation(sample->rot);
    for (const Ref<GameObject>& w : vehicleWheels) {
        if (GameObject* wheel = w.get()) {
            // Every wheel gets the recorded wheel's x angle; y and z are set to zero.
            wheel->transform()->SetLocalEulerAngles(Vector3(sample->wheelRot.x, 0, 0));
        }
    }
}

void GhostVehicle::CacheValues() {
    // Copies the list but shares the samples, so ClearValues leaves the cache intact.
    vehiclePositionCache = vehiclePosition;
}

void GhostVehicle::UseCachedValues() {
    // An empty cache leaves the current recording in place instead of erasing it.
    if (vehiclePositionCache.empty()) return;
    vehiclePosition = vehiclePositionCache;
}

void GhostVehicle::ClearValues() {
    vehiclePosition.clear();
}

}  // namespace paddock

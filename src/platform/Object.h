#pragma once
// Base of everything that lives in a scene: game objects, transforms and components.
// Every object has a slot in a global table with a generation count, so a weak handle
// (Ref) to a destroyed object reads empty instead of dangling.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Quaternion.h"
#include "platform/Vector3.h"

namespace paddock {

class GameObject;
class Scene;
class Transform;

struct ObjectId {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId objectId() const { return id_; }
    /// Unique while the object lives; never reused for another live object.
    uint64_t GetInstanceID() const {
        return (static_cast<uint64_t>(id_.generation) << 32) | id_.slot;
    }

    /// The live object behind an id, or null once it has been destroyed. Inline: every handle
    /// read goes through it, from every library.
    static Object* Resolve(ObjectId id) {
        if (id.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.slot];
        return s.generation == id.generation ? s.object : nullptr;
    }

    /// Destroys a game object (with its children) or a component at the end of the frame,
    /// or after `delay` seconds of game time.
    static void Destroy(Object* obj, float delay = 0.0f);
    static void Destroy(GameObject* obj, float delay = 0.0f);

    /// Copies a template or live object into the active scene. The copy's Awake and
    /// OnEnable run before this returns.
    static GameObject* Instantiate(GameObject* original);
    static GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation);
    static GameObject* Instantiate(GameObject* original, Transform* parent);
    /// Copies `original` into `scene` under `parent` without running any callback (loaders).
    static GameObject* CloneWithoutCallbacks(GameObject* original, Scene* scene, Transform* parent);

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Every object's slot; a slot's generation changes when its object dies, so old handles
    // read empty. Constant-initialised, so objects made during static start-up are safe.
    static inline std::vector<Slot> slots_;
    static inline std::vector<uint32_t> freeSlots_;
    ObjectId id_;
};

}  // namespace paddock

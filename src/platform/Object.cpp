/*
 * Gives each object a slot and generation, queues destruction and copies object trees. A copy is
 * made in two passes: the first creates the game objects and components and records which copy
 * stands for which original, the second copies the component fields with that record at hand.
 * Instantiate then places the root and wakes the tree, while CloneWithoutCallbacks stops after the
 * copying. The slot table is shared without locking, so creating and destroying objects on several
 * threads at once needs outside synchronisation.
 */
#include "platform/Object.h"

#include <vector>

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"

namespace paddock {

Object::Object() {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        // A reused slot had its generation raised when its last object died, so ids of that object
        // do not match the new one. After {5, 1} dies, the next object in slot 5 is {5, 2}.
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].object = this;
    id_ = {slot, slots_[slot].generation};
}

Object::~Object() {
    Slot& s = slots_[id_.slot];
    s.object = nullptr;
    ++s.generation;  // every handle to this object now reads empty
    freeSlots_.push_back(id_.slot);
}

// Code that only sees GameObject forward-declared cannot convert it to Object*. This overload does
// so where the full type is known.
void Object::Destroy(GameObject* obj, float delay) {
    Destroy(static_cast<Object*>(obj), delay);
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    Scene* scene = nullptr;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        scene = go->scene();
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        scene = c->gameObject() ? c->gameObject()->scene() : nullptr;
    } else {
        Debug::LogError("Destroy: a Transform cannot be destroyed; destroy its game object");
        return;
    }
    // A component attached to no game object also ends here, as it has no scene.
    if (!scene || scene->isTemplateStore()) {
        Debug::LogError("Destroy: templates are shared resources and are never destroyed");
        return;
    }
    // The object is only queued, so it stays valid after this call.
    scene->QueueDestroy(obj, delay);
}

namespace {
// First pass: copies src and then its children, parents first. Fields wait for the second pass,
// and pairs collects the components that need it.
GameObject* CloneTree(GameObject* src, Scene* scene, Transform* parent, CloneContext& ctx,
                      std::vector<std::pair<Component*, const Component*>>& pairs) {
    GameObject* copy = scene->CreateGameObject(src->name, parent);
    copy->tag = src->tag;
    copy->layer = src->layer;
    Transform* t = copy->transform();
    t->SetLocalPosition(src->transform()->localPosition());
    t->SetLocalRotation(src->transform()->localRotation());
    t->SetLocalScale(src->transform()->localScale());
    ctx.remap[src] = copy;
    ctx.remap[src->transform()] = t;
    // Inactive copies stay inactive without callbacks; activation runs them later.
    if (!src->activeSelf()) copy->SetActive(false);
    for (const auto& c : src->components()) {
        // Components about to be destroyed are left out and get no entry in remap.
        if (c->destroyPending()) continue;
        const TypeInfo* info = TypeRegistry::Get().Of(*c);
        if (!info) {
            Debug::LogError("Instantiate: component type of '" + src->path() +
                            "' is not registered; it is left out of the copy");
            continue;
        }
        std::unique_ptr<Component> nc = info->create();
        // The plain pointer is taken before the move, which leaves nc empty.
        Component* raw = nc.get();
        copy->Attach(std::move(nc), false);
        raw->SetEnabled(c->enabled());
        ctx.remap[c.get()] = raw;
        pairs.emplace_back(raw, c.get());
    }
    for (Transform* child : src->transform()->children()) {
        CloneTree(child->gameObject(), scene, t, ctx, pairs);
    }
    return copy;
}

GameObject* CloneAll(GameObject* original, Scene* scene, Transform* parent) {
    CloneContext ctx;
    std::vector<std::pair<Component*, const Component*>> pairs;
    GameObject* root = CloneTree(original, scene, parent, ctx, pairs);
    // Runs once the whole tree exists, so a field on the root that refers to a deep child can find
    // its copy in ctx. Copying fields during the first pass would miss objects not yet created.
    for (auto& [dst, src] : pairs) {
        const TypeInfo* info = TypeRegistry::Get().Of(*src);
        // info is not null here, because CloneTree put only registered types into pairs.
        for (const FieldInfo& f : info->fields) f.copy(dst, src, ctx);
    }
    return root;
}

// A null pos or rot keeps the local value copied from the original, now relative to parent.
GameObject* InstantiateImpl(GameObject* original, const Vector3* pos, const Quaternion* rot,
                            Transform* parent) {
    if (!original) {
        Debug::LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    Scene* scene = Scene::active();
    if (!scene) {
        Debug::LogError("Instantiate: no scene is loaded");
        return nullptr;
    }
    GameObject* root = CloneAll(original, scene, parent);
    root->name = original->name + "(Clone)";
    if (pos) root->transform()->SetPosition(*pos);
    if (rot) root->transform()->SetRotation(*rot);
    // Comes after the fields, name and pose are set, so Awake and OnEnable see the finished copy.
    scene->AwakeTree(root);
    return root;
}
}  // namespace

// Returns null without logging when original or scene is null, and the root keeps the original's
// name.
GameObject* Object::CloneWithoutCallbacks(GameObject* original, Scene* scene, Transform* parent) {
    if (!original || !scene) return nullptr;
    return CloneAll(original, scene, parent);
}

GameObject* Object::Instantiate(GameObject* original) {
    // Null is passed on before the transform is read, so that the shared function logs the error.
    if (!original) return InstantiateImpl(nullptr, nullptr, nullptr, nullptr);
    // The copy has no parent, so it takes the world pose; the local pose of a nested original
    // would put it elsewhere.
    Vector3 p = original->transform()->position();
    Quaternion r = original->transform()->rotation();
    return InstantiateImpl(original, &p, &r, nullptr);
}
GameObject* Object::Instantiate(GameObject* original, Vector3 position, Quaternion rotation) {
    return InstantiateImpl(original, &position, &rotation, nullptr);
}
GameObject* Object::Instantiate(GameObject* original, Transform* parent) {
    return InstantiateImpl(original, nullptr, nullptr, parent);
}

}  // namespace paddock

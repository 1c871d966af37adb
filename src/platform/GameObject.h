#pragma once
// A named node of a scene: tag, layer, active flag, a Transform, and components in the order
// they were attached. Created through the scene (or by instantiating a template).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentCast.h"
#include "platform/Tag.h"
#include "platform/Transform.h"

namespace paddock {

class Scene;
template <class T>
class ComponentCast;  // may be on its way in, when it was the first header of the chain

class GameObject : public Object {
  public:
    /// A new empty object at the root of the active scene.
    static GameObject* Create(const std::string& name);
    ~GameObject() override;

    std::string name;
    Tag tag;
    int layer = 0;

    Transform* transform() const { return transform_.get(); }
    Scene* scene() const { return scene_; }
    /// Templates live in the template store, outside every loaded scene, and get no callbacks.
    bool isTemplate() const;
    /// "/Root/Child/Name": the names from the root down.
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool destroyPending() const { return destroyPending_; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>();
        c->SetPhases(Component::PhasesOf<T>());
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Attaches an already constructed component (used by the loader and Instantiate).
    Component* Attach(std::unique_ptr<Component> c, bool runCallbacks = true);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (c->destroyPending_) continue;
            if (auto* t = ComponentCast<T>::From(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (c->destroyPending_) continue;
            if (auto* t = ComponentCast<T>::From(c.get())) out.push_back(t);
        }
        return out;
    }
    /// Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children()) {
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_.get(); t; t = t->parent()) {
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups over the active scene (active objects only).
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static GameObject* FindGameObjectWithTag(const std::string& tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  private:
    friend class Scene;
    friend class Transform;
    friend class Object;
    GameObject(Scene* scene, const std::string& name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
        for (auto& c : components_) {
            if (c->destroyPending_) continue;
            if (auto* t = ComponentCast<T>::From(c.get())) out.push_back(t);
        }
        for (Transform* c : transform_->children()) {
            c->gameObject()->CollectInChildren<T>(out, includeInactive);
        }
    }
    void RefreshActiveInHierarchy();
    void ActivationChanged(bool nowActive);

    Scene* scene_;
    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    size_t sceneIndex_ = 0;  // slot in the owning scene's object list
};

inline Transform* Component::transform() const {
    return gameObject_->transform();
}
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace paddock

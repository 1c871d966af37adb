/*
 * Keeps each object's active state in step with its ancestors and has the scene wake, enable or
 * disable components to match. SetActive changes the object's own flag, RefreshActiveInHierarchy
 * derives the combined one and carries a change down the tree, and ActivationChanged applies it to
 * the components.
 */
#include "platform/GameObject.h"

#include "platform/Debug.h"
#include "platform/Scene.h"

namespace paddock {

GameObject::GameObject(Scene* scene, const std::string& n)
    : name(n), scene_(scene), transform_(std::make_unique<Transform>(this)) {}

GameObject::~GameObject() {
    // Components go first, in reverse order of attachment, then the transform.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name) {
    Scene* s = Scene::active();
    if (!s) {
        Debug::LogError("GameObject::Create: no scene is loaded");
        return nullptr;
    }
    return s->CreateGameObject(name);
}

bool GameObject::isTemplate() const { return scene_ && scene_->isTemplateStore(); }

std::string GameObject::path() const {
    std::string p = "/" + name;
    // Prepends while climbing: "/Wheel", then "/Car/Wheel", then "/Track/Car/Wheel".
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = "/" + t->name() + p;
    return p;
}

Component* GameObject::Attach(std::unique_ptr<Component> c, bool runCallbacks) {
    Component* raw = c.get();
    // Set first, because registration and the callbacks may ask the component for its object.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (scene_ && !scene_->isTemplateStore()) {
        scene_->Register(raw);
        if (runCallbacks && activeInHierarchy_) {
            scene_->AwakeComponent(raw);
            // The flags are read after Awake, which may have disabled or destroyed the component.
            if (raw->enabled_ && !raw->destroyPending_) scene_->EnableComponent(raw);
        }
    }
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_->parent();
    bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    // An unchanged result ends the walk: below an object that is itself switched off, a parent's
    // change makes no difference.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (scene_) scene_->ActivationChanged();
    ActivationChanged(now);
    // Indexed, with the size read again each round, because callbacks may change the list and
    // invalidate iterators.
    for (size_t i = 0; i < transform_->children_.size(); ++i) {
        transform_->children_[i]->gameObject_->RefreshActiveInHierarchy();
    }
}

void GameObject::ActivationChanged(bool nowActive) {
    if (!scene_ || scene_->isTemplateStore()) return;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (nowActive) {
            scene_->AwakeComponent(c);
            // Awake may have switched the object off again, so the state is checked anew for each
            // component.
            if (c->enabled_ && activeInHierarchy_) scene_->EnableComponent(c);
        } else if (c->enabled_ && c->awoken_) {
            scene_->DisableComponent(c);
            // Reactivation does not restart these routines here; OnEnable has to start them anew.
            scene_->routines().StopAll(c);
        }
    }
}

GameObject* GameObject::Find(const std::string& name) {
    Scene* s = Scene::active();
    return s ? s->Find(name) : nullptr;
}
GameObject* GameObject::FindWithTag(const std::string& tag) {
    Scene* s = Scene::active();
    return s ? s->FindWithTag(tag) : nullptr;
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    Scene* s = Scene::active();
    return s ? s->FindAllWithTag(tag) : std::vector<GameObject*>{};
}

}  // namespace paddock

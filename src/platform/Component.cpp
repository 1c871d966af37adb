/*
 * Answers a component's questions from the object that carries it, and passes changes of its
 * enabled state and its routines to that object's scene. Without a scene, SetEnabled still stores
 * the flag, while the routine calls do nothing.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"

namespace paddock {

// Needs an attached component: gameObject_ is null until GameObject::Attach sets it.
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->tag == t;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Scene* s = gameObject_ ? gameObject_->scene() : nullptr;
    // The flag is already stored, so nothing is lost by leaving here:
    // GameObject::ActivationChanged reads it when the object becomes active.
    if (!s || !awoken_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) {
        s->EnableComponent(this);
    } else {
        s->DisableComponent(this);
    }
}

void Component::StartCoroutine(Routine routine) {
    Scene* s = gameObject_ ? gameObject_->scene() : nullptr;
    // Routines need a live, active object.
    if (!s || s->isTemplateStore() || !gameObject_->activeInHierarchy()) return;
    s->routines().Start(this, std::move(routine));
}

void Component::StopAllCoroutines() {
    Scene* s = gameObject_ ? gameObject_->scene() : nullptr;
    if (s) s->routines().StopAll(this);
}

const std::string& Component::typeName() const {
    static const std::string unknown = "?";
    if (!typeInfo_) typeInfo_ = TypeRegistry::Get().Of(*this);
    return typeInfo_ ? typeInfo_->name : unknown;
}

}  // namespace paddock

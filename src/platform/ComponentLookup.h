#pragma once
// The first T on an object, as GetComponent<T>() answers, kept for the lookups that run every
// frame. Component lists are part of the scene's tree stamp (adding one, destroying one, even
// marking one for destruction moves it), so the answer stands while the stamp does and the
// object is the same. An object outside any scene is asked every time.
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock {

template <class T>
class ComponentLookup {
  public:
    T* Of(const GameObject* owner) {
        if (!owner) return nullptr;
        const Scene* scene = owner->scene();
        if (!scene) return owner->GetComponent<T>();
        const uint64_t stamp = scene->TreeStamp();
        if (!known_ || owner != owner_ || scene != scene_ || stamp != stamp_) {
            found_ = owner->GetComponent<T>();
            owner_ = owner;
            scene_ = scene;
            stamp_ = stamp;
            known_ = true;
        }
        return found_;
    }

  private:
    const GameObject* owner_ = nullptr;
    const Scene* scene_ = nullptr;
    uint64_t stamp_ = 0;
    bool known_ = false;
    T* found_ = nullptr;
};

}  // namespace paddock

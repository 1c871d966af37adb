#pragma once
// The first T on an object, as GetComponent<T>() answers, kept for the lookups that run every
// frame. Component lists are part of the scene's tree stamp (adding one, destroying one, even
// marking one for destruction moves it), so the answer stands while the stamp does and the
// object is the same. An object outside any scene is asked every time.
#include <cstdint>
#include <tuple>

#include "platform/GameObject.h"
#include "platform/Kept.h"
#include "platform/Scene.h"

namespace paddock {

template <class T>
class ComponentLookup {
  public:
    T* Of(const GameObject* owner) {
        if (!owner) return nullptr;
        const Scene* scene = owner->scene();
        if (!scene) return owner->GetComponent<T>();
        return found_.For(Key(owner, scene, scene->TreeStamp()),
                          [&] { return owner->GetComponent<T>(); });
    }

  private:
    using Key = std::tuple<const GameObject*, const Scene*, uint64_t>;
    Kept<Key, T*> found_;
};

}  // namespace paddock

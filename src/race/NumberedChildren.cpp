/*
 * Collects the container and its active descendants into the cache, container first, and tells the
 * caller whether its own list has to be refilled.
 */
#include "race/NumberedChildren.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock {

bool NumberedChildren::Refresh(Transform* root, size_t listed) {
    Scene* scene = root->gameObject()->scene();
    const uint64_t stamp = scene ? scene->LookupStamp() : 0;
    // With no scene there is no stamp to compare, so the cache is rebuilt on every call.
    if (scene && stamp == cachedStamp_ && listed == cached_.size()) return false;
    cached_.clear();
    cached_.push_back(root);
    for (Transform* t : Scene::ActiveDescendants(root)) cached_.push_back(t);
    cachedStamp_ = stamp;
    return true;
}

}  // namespace paddock

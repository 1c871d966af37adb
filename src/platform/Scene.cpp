/*
 * Owns the game objects of a scene and takes their components through Awake, OnEnable, Start, the
 * update phases, OnDisable and OnDestroy. AwakeTree wakes a tree and queues its Starts, RunStarts
 * makes those calls, and the three phase runners then call components that are started, enabled
 * and on an active object. QueueDestroy collects what is to go and ProcessDestroys carries it out.
 * Lookups by order, tag or container keep cached answers, which change counters and dirty flags
 * mark as stale.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Debug.h"
#include "platform/Time.h"

namespace paddock {

namespace {
Scene* g_active = nullptr;
}

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    Unload();
    // Cleared after Unload, so OnDisable and OnDestroy can still reach an active scene through
    // active().
    if (g_active == this) g_active = nullptr;
}

Scene* Scene::active() {
    return g_active;
}

Scene& Scene::TemplateStore() {
    static Scene* store = [] {
        auto* s = new Scene("Templates");  // lives as long as the program
        s->templateStore_ = true;
        return s;
    }();
    return *store;
}
void Scene::SetActive(Scene* scene) {
    g_active = scene;
}

GameObject* Scene::CreateGameObject(const std::string& name, Transform* parent) {
    std::unique_ptr<GameObject> go(new GameObject(this, name));
    GameObject* raw = go.get();
    // The slot number lets DestroyObjectNow remove the object without searching objects_.
    raw->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    HierarchyChanged();
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_.get());
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else {
        roots_.push_back(raw);
    }
    return raw;
}

void Scene::AddRoot(GameObject* go) {
    roots_.push_back(go);
    HierarchyChanged();
}
void Scene::RemoveRoot(GameObject* go) {
    HierarchyChanged();
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
}

// New components go at the end and RefreshPhaseLists keeps this order, so those registered earlier
// run earlier within a phase.
void Scene::Register(Component* c) {
    components_.push_back(c);
    ++liveComponents_;
    ++structureChanges_;
    phaseListsDirty_ = true;
}

void Scene::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStarts_.push_back(c);
}

void Scene::AwakeComponent(Component* c) {
    // awoken_ is set before the call below, so an Awake that leads back here does not run twice.
    // Components in the template store are refused, so a template can hold its data without an
    // Awake.
    if (c->awoken_ || unloading_ || templateStore_) return;
    c->awoken_ = true;
    c->Awake();
}

void Scene::EnableComponent(Component* c) {
    if (unloading_ || c->destroyed_) return;
    c->OnEnable();
    QueueStart(c);
}

void Scene::DisableComponent(Component* c) {
    if (c->destroyed_) return;
    c->OnDisable();
}

// Depth first, a parent before its children. DestroyObjectNow relies on this when it walks the
// result backwards.
void Scene::CollectTree(GameObject* go, std::vector<GameObject*>& out) const {
    out.push_back(go);
    for (size_t i = 0; i < go->transform_->children_.size(); ++i) {
        CollectTree(go->transform_->children_[i]->gameObject_, out);
    }
}

// The copy keeps its contents while the tree changes; the list behind HierarchyOrder() is
// overwritten by the next rebuild.
std::vector<GameObject*> Scene::AllObjectsInHierarchyOrder() const {
    return HierarchyOrder();
}

const std::vector<GameObject*>& Scene::HierarchyOrder() const {
    if (orderDirty_) {
        order_.clear();
        order_.reserve(objects_.size());
        for (GameObject* r : roots_) CollectTree(r, order_);
        orderDirty_ = false;
    }
    return order_;
}

// Each component gets Awake and OnEnable before the next one is touched. The tree is collected up
// front, so objects created by an Awake are not visited, while the component loop reads its size
// anew and does reach components added to the current object.
void Scene::AwakeTree(GameObject* root) {
    if (templateStore_) return;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* go : tree) {
        if (!go->activeInHierarchy_) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awoken_) continue;
            AwakeComponent(c);
            // Tested after Awake, which may have disabled the component, deactivated the object or
            // asked for destruction.
            if (c->enabled_ && go->activeInHierarchy_ && !c->destroyPending_) EnableComponent(c);
        }
    }
}

GameObject* Scene::Find(const std::string& name) const {
    for (GameObject* go : HierarchyOrder()) {
        if (go->activeInHierarchy_ && go->name == name) return go;
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    // Both counters go into one stamp: while they only rise, a step in either changes the sum, as
    // when 40 + 7 becomes 40 + 8. Activation is left out because the cached lists hold inactive
    // carriers too, and the last loop tests activity on each call.
    const uint64_t stamp = structureChanges_ + Tag::changes();
    if (taggedStamp_ != stamp) {
        tagged_.clear();
        taggedStamp_ = stamp;
        anyTagKnown_ = false;
    }
    auto known = tagged_.find(tag);
    if (known == tagged_.end()) {
        static const std::string untagged = Tag().str();
        std::vector<GameObject*> carriers;
        if (tag == untagged) {
            for (GameObject* go : HierarchyOrder()) {
                if (go->tag == tag) carriers.push_back(go);
            }
        } else {
            // After a change every tag asked for is looked up again: the scene is walked once
            // for the few objects that carry any tag, and each tag picks its own from those.
            if (!anyTagKnown_) {
                tagCarriers_.clear();
                for (GameObject* go : HierarchyOrder()) {
                    if (go->tag.str() != untagged) tagCarriers_.push_back(go);
                }
                anyTagKnown_ = true;
            }
            for (GameObject* go : tagCarriers_) {
                if (go->tag == tag) carriers.push_back(go);
            }
        }
        // An empty result is stored as well, so a tag that nothing carries costs one map lookup
        // until the stamp moves.
        known = tagged_.emplace(tag, std::move(carriers)).first;
    }
    for (GameObject* go : known->second) {
        if (go->activeInHierarchy_) return go;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (GameObject* go : HierarchyOrder()) {
        if (go->activeInHierarchy_ && go->tag == tag) out.push_back(go);
    }
    return out;
}

std::vector<Transform*> Scene::ActiveDescendants(const Transform* container) {
    std::vector<Transform*> out;
    if (!container) return out;
    // The same few containers (spawn points, checkpoints, the path) are asked every frame; an
    // answer stands until a tree, an activation or a tag changes anywhere.
    struct Known {
        const Transform* container;
        uint64_t stamp;
        std::vector<Transform*> list;
    };
    static std::vector<Known> known;
    static size_t nextToReplace = 0;
    // Activation counts here, unlike in FindWithTag, because the stored list leaves out inactive
    // objects.
    const uint64_t stamp = structureChanges_ + activationChanges_ + Tag::changes();
    Known* entry = nullptr;
    for (Known& k : known) {
        if (k.container == container) entry = &k;
    }
    if (entry && entry->stamp == stamp) return entry->list;
    struct Walk {
        static void Run(const Transform* t, std::vector<Transform*>& out) {
            for (Transform* c : t->children()) {
                // An inactive child hides its whole subtree. The container's own state is not
                // checked, and it is not in the result.
                if (!c->gameObject()->activeInHierarchy()) continue;
                out.push_back(c);
                Run(c, out);
            }
        }
    };
    Walk::Run(container, out);
    if (!entry) {
        constexpr size_t kMaxKnown = 8;
        if (known.size() < kMaxKnown) {
            entry = &known.emplace_back();
        } else {
            entry = &known[nextToReplace];
            // Slots are reused in turn: the ninth container takes slot 0, the tenth slot 1, and
            // slot 7 is followed by 0 again.
            nextToReplace = (nextToReplace + 1) % kMaxKnown;
        }
        entry->container = container;
    }
    entry->stamp = stamp;
    entry->list = out;
    return out;
}

void Scene::RunStarts() {
    // The size is read on each round, so a Start queued by another Start runs in this same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        // Cleared before the checks, so a component skipped as disabled can be queued again by
        // EnableComponent.
        c->startQueued_ = false;
        if (c->started_ || c->destroyed_) continue;
        // A component disabled before its Start gets it when it is enabled again.
        if (!c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

void Scene::RefreshPhaseLists() {
    fixedList_.clear();
    updateList_.clear();
    lateList_.clear();
    for (Component* c : components_) {
        // Destroyed components leave a null slot until ProcessDestroys closes the gaps.
        if (!c) continue;
        if (c->phases_ & Component::kFixedPhase) fixedList_.push_back(c);
        if (c->phases_ & Component::kUpdatePhase) updateList_.push_back(c);
        if (c->phases_ & Component::kLatePhase) lateList_.push_back(c);
    }
    phaseListsDirty_ = false;
}

void Scene::RunFixedUpdate() {
    if (phaseListsDirty_) RefreshPhaseLists();
    // By index: a component added meanwhile only dirties the lists, it does not touch this one.
    const size_t n = fixedList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedList_[i];
        // Tested at call time, so a component disabled earlier in this same phase is skipped.
        if (c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) c->FixedUpdate();
    }
}

void Scene::RunUpdate() {
    if (phaseListsDirty_) RefreshPhaseLists();
    // By index: a component added meanwhile only dirties the lists, it does not touch this one.
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) c->Update();
    }
}

void Scene::RunLateUpdate() {
    if (phaseListsDirty_) RefreshPhaseLists();
    // By index: a component added meanwhile only dirties the lists, it does not touch this one.
    const size_t n = lateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateList_[i];
        if (c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) c->LateUpdate();
    }
}

void Scene::QueueDestroy(Object* obj, float delay) {
    if (delay > 0) {
        // Only the id and the due game time are kept. The object is not marked as pending until
        // then, and may be gone by that time.
        delayedDestroy_.push_back({obj->objectId(), Time::state().time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->destroyPending_) return;
        go->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->destroyPending_) return;
        c->destroyPending_ = true;
    }
    ++structureChanges_;
    pendingDestroy_.push_back(obj->objectId());
}

void Scene::ProcessDestroys() {
    if (!delayedDestroy_.empty()) {
        double now = Time::state().time;
        std::vector<DelayedDestroy> keep;
        std::vector<ObjectId> due;
        for (const DelayedDestroy& d : delayedDestroy_) {
            if (now >= d.time) {
                due.push_back(d.id);
            } else {
                keep.push_back(d);
            }
        }
        delayedDestroy_ = std::move(keep);
        for (ObjectId id : due) {
            if (Object* o = Object::Resolve(id)) QueueDestroy(o, 0);
        }
    }
    bool removed = false;
    // OnDestroy may destroy more objects; they go in this same pass.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Object* o = Object::Resolve(pendingDestroy_[i]);
        // If a parent is queued ahead of its child, it takes the child along, and the child's id
        // then resolves to null.
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            DestroyObjectNow(go);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            DestroyComponentNow(c);
        }
        removed = true;
    }
    pendingDestroy_.clear();
    if (removed) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                          components_.end());
    }
}

void Scene::DestroyComponentNow(Component* c) {
    ++structureChanges_;
    GameObject* go = c->gameObject_;
    // OnDisable goes only to a component that was in effect, OnDestroy only to one that had its
    // Awake.
    if (c->awoken_ && c->enabled_ && go->activeInHierarchy_) c->OnDisable();
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    routines_.StopAll(c);
    std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
    phaseListsDirty_ = true;
    pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), c),
                         pendingStarts_.end());
    --liveComponents_;
    auto& list = go->components_;
    // Comes last, since leaving this list gives up the object's hold on the component, and the
    // steps above still need c.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
}

void Scene::DestroyObjectNow(GameObject* root) {
    HierarchyChanged();
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // OnDisable runs over the tree before the first OnDestroy, and this call frees nothing until
    // both rounds are done, so callbacks can still reach other objects of the tree.
    for (GameObject* go : tree) {
        if (!go->activeInHierarchy_) continue;
        for (auto& c : go->components_) {
            if (c->awoken_ && c->enabled_ && !c->destroyed_) c->OnDisable();
        }
    }
    for (GameObject* go : tree) {
        for (auto& c : go->components_) {
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
            c->destroyed_ = true;
            routines_.StopAll(c.get());
        }
    }
    // Unhook the components from the frame lists, in one pass over each list rather than one
    // per component (a scene unload goes through every component of the scene).
    std::vector<Component*> gone;
    for (GameObject* go : tree) {
        for (auto& c : go->components_) gone.push_back(c.get());
    }
    if (!gone.empty()) {
        // Sorted for the binary search in isGone: about 10 steps per slot with 1,000 components
        // gone.
        std::sort(gone.begin(), gone.end());
        auto isGone = [&](Component* c) {
            return c && std::binary_search(gone.begin(), gone.end(), c);
        };
        for (Component*& slot : components_) {
            if (isGone(slot)) slot = nullptr;
        }
        std::erase_if(pendingStarts_, isGone);
        phaseListsDirty_ = true;
        liveComponents_ -= gone.size();
    }
    Transform* t = root->transform_.get();
    if (t->parent_) {
        auto& c = t->parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), t), c.end());
        t->parent_ = nullptr;
        t->WorldChanged();
    } else {
        RemoveRoot(root);
    }
    // Free children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* go = *it;
        size_t idx = go->sceneIndex_;
        size_t last = objects_.size() - 1;
        // Moves the last object into the freed slot instead of shifting the rest. With 5 objects
        // and idx 1, the object from slot 4 goes to slot 1 and gets sceneIndex_ 1, then the tail
        // is dropped. objects_ therefore has no lasting order; ordered walks start from roots_.
        if (idx != last) {
            std::swap(objects_[idx], objects_[last]);
            objects_[idx]->sceneIndex_ = idx;
        }
        objects_.pop_back();
    }
}

// Ends the scene for good, since unloading_ stays set; a second call, such as the destructor's,
// returns at once. Taking the front root until none is left also removes roots that OnDisable or
// OnDestroy create along the way.
void Scene::Unload() {
    if (unloading_) return;
    unloading_ = true;  // nothing created from here on gets callbacks
    while (!roots_.empty()) DestroyObjectNow(roots_.front());
    objects_.clear();
    order_.clear();
    routines_.StopEverything();
    components_.clear();
    phaseListsDirty_ = true;
    pendingStarts_.clear();
    pendingDestroy_.clear();
    delayedDestroy_.clear();
}

}  // namespace paddock

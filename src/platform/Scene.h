#pragma once
// One loaded scene: owns its objects, runs their callbacks in the frame phases, and keeps
// the deferred destroys and the routines. Exactly one scene is active at a time.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/RoutineScheduler.h"

namespace paddock {

class Scene {
  public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* active();
    static void SetActive(Scene* scene);
    /// The holder of loaded templates: never active, never run.
    static Scene& TemplateStore();
    bool isTemplateStore() const { return templateStore_; }

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // Lookups, active objects only, in hierarchy order (parents before children, depth first).
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (GameObject* r : roots_) r->CollectInChildren<T>(out, false);
        return out;
    }
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* r : roots_) {
            if (T* t = r->GetComponentInChildren<T>(false)) return t;
        }
        return nullptr;
    }
    /// Changes of any tree, activation, component list or tag: lookups' answers stand while
    /// it stays the same.
    uint64_t LookupStamp() const { return structureChanges_ + activationChanges_ + Tag::changes(); }
    /// The same without activation changes: for lists kept with their inactive members.
    uint64_t TreeStamp() const { return structureChanges_ + Tag::changes(); }
    /// Every object of the scene in hierarchy order, inactive ones included.
    std::vector<GameObject*> AllObjectsInHierarchyOrder() const;
    /// Active descendants of `container`, itself excluded, in hierarchy order.
    static std::vector<Transform*> ActiveDescendants(const Transform* container);

    // Frame phases, called by the frame loop.
    void RunStarts();
    void RunFixedUpdate();
    void RunFixedRoutines() { routines_.RunFixedStep(); }
    void RunUpdate();
    void RunFrameRoutines() { routines_.RunFrame(); }
    void RunLateUpdate();
    /// Moves due delayed destroys to the queue, then destroys everything queued.
    void ProcessDestroys();
    /// Destroys every object (OnDisable, OnDestroy), as when the scene is unloaded.
    void Unload();

    // Lifecycle entry points for the loader and Instantiate.
    /// Awake and OnEnable for the tree under `root`, in hierarchy order, where active.
    void AwakeTree(GameObject* root);
    void QueueDestroy(Object* obj, float delay);
    /// Destroys an object and its children at once (the loader's clean-up of refused data).
    void DestroyImmediate(GameObject* go) { DestroyObjectNow(go); }

    RoutineScheduler& routines() { return routines_; }
    size_t componentCount() const { return liveComponents_; }

  private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    /// Every object in hierarchy order, rebuilt only after the tree changed: the name and tag
    /// lookups run every frame and must not walk the tree each time.
    const std::vector<GameObject*>& HierarchyOrder() const;
    void HierarchyChanged() {
        orderDirty_ = true;
        ++structureChanges_;
    }
    void ActivationChanged() { ++activationChanges_; }
    void Register(Component* c);
    void QueueStart(Component* c);
    void AwakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void CollectTree(GameObject* go, std::vector<GameObject*>& out) const;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    size_t liveComponents_ = 0;
    std::vector<Component*> pendingStarts_;
    std::vector<ObjectId> pendingDestroy_;
    struct DelayedDestroy {
        ObjectId id;
        double time;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    RoutineScheduler routines_;
    bool unloading_ = false;
    bool templateStore_ = false;
    // The components of each frame phase, in creation order; worked out again from
    // components_ after it changed (before the next phase loop, never inside one).
    void RefreshPhaseLists();
    std::vector<Component*> fixedList_, updateList_, lateList_;
    bool phaseListsDirty_ = true;
    mutable std::vector<GameObject*> order_;
    mutable bool orderDirty_ = true;
    // Counted over all scenes, so that a stamp never repeats from one scene to the next.
    static inline uint64_t structureChanges_ = 0;
    static inline uint64_t activationChanges_ = 0;
    // Per tag, every object carrying it in hierarchy order, active or not: brake lights and
    // markers switch on and off all race long, and that must not cost a walk of the tree.
    mutable std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
    mutable uint64_t taggedStamp_ = ~0ull;
    // Every object with a tag other than the default, in hierarchy order, at the same stamp.
    mutable std::vector<GameObject*> tagCarriers_;
    mutable bool anyTagKnown_ = false;
};

}  // namespace paddock

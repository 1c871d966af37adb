#pragma once
// A behaviour attached to a game object. The engine calls the virtual callbacks; the
// constructor gives authored fields their defaults and scene data overrides them.
//
// Lifecycle: Awake and OnEnable run when the object is loaded or instantiated (Awake once,
// OnEnable on every enable); Start runs once before the first FixedUpdate or Update;
// OnDisable and OnDestroy run when the component or its object is destroyed at frame end.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace paddock {

class Collider;
struct Collision;
class Scene;
struct TypeInfo;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    inline Transform* transform() const;  // in GameObject.h: it needs the object's layout
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnWillRenderObject() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Runs `routine` now up to its first wait; it ends with this component or when stopped.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Registered type name (reflection), e.g. "RaceManager".
    const std::string& typeName() const;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyPending() const { return destroyPending_; }

    /// The frame phases a type takes part in: one that keeps the empty FixedUpdate, Update or
    /// LateUpdate of this class is left out of that phase's loop (most components have none
    /// of the three, and the loops run over every component every frame). A callback that
    /// cannot be seen from here (declared private) counts as taken part in.
    enum Phase : uint8_t { kFixedPhase = 1, kUpdatePhase = 2, kLatePhase = 4, kAllPhases = 7 };
    template <class T>
    static constexpr uint8_t PhasesOf() {
        uint8_t p = 0;
        using Empty = void (Component::*)();
        if constexpr (requires { &T::FixedUpdate; }) {
            if (!std::is_same_v<decltype(&T::FixedUpdate), Empty>) p |= kFixedPhase;
        } else {
            p |= kFixedPhase;
        }
        if constexpr (requires { &T::Update; }) {
            if (!std::is_same_v<decltype(&T::Update), Empty>) p |= kUpdatePhase;
        } else {
            p |= kUpdatePhase;
        }
        if constexpr (requires { &T::LateUpdate; }) {
            if (!std::is_same_v<decltype(&T::LateUpdate), Empty>) p |= kLatePhase;
        } else {
            p |= kLatePhase;
        }
        return p;
    }
    uint8_t phases() const { return phases_; }
    /// Set by whoever creates the component from its type (the registry, AddComponent).
    void SetPhases(uint8_t phases) { phases_ = phases; }

  private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;  // OnDestroy has run
    uint8_t phases_ = kAllPhases;
    // The concrete type of a live component never changes, and registry entries stay where
    // they are: the entry is looked up once (a miss is asked again, the type may register later).
    mutable const TypeInfo* typeInfo_ = nullptr;
};

}  // namespace paddock

// For the inline accessors above that reach into the object.
#include "platform/GameObject.h"

#pragma once
// A behaviour attached to a game object. The engine calls the virtual callbacks; the
// constructor gives authored fields their defaults and scene data overrides them.
//
// Lifecycle: Awake and OnEnable run when the object is loaded or instantiated (Awake once,
// OnEnable on every enable); Start runs once before the first FixedUpdate or Update;
// OnDisable and OnDestroy run when the component or its object is destroyed at frame end.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace paddock {

class Collider;
struct Collision;
class Scene;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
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
};

}  // namespace paddock

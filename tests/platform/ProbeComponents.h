#pragma once
// Fixture components that write every callback they receive into one shared journal.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"

namespace paddock::test {

std::vector<std::string>& Journal();

class Probe : public Component {
public:
    std::string label = "probe";
    int count = 0;
    Ref<GameObject> target;
    Ref<GameObject> child;
    Ref<GameObject> prefab;
    bool spawnOnAwake = false;
    int type = 0;  // a field whose name is the loader's type key

    static void Reflect(TypeBuilder<Probe>& t) {
        t.Field("label", &Probe::label)
            .Field("count", &Probe::count)
            .Field("target", &Probe::target)
            .Field("child", &Probe::child)
            .Field("prefab", &Probe::prefab)
            .Field("spawnOnAwake", &Probe::spawnOnAwake)
            .Field("type", &Probe::type);
    }
    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    void Start() override { Journal().push_back(label + ".Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        ++updates;
        Journal().push_back(label + ".Update");
    }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }

    int fixedUpdates = 0, updates = 0, lateUpdates = 0;
};

/// A scene service with a static instance that must not outlive its object.
class ServiceProbe : public Component {
public:
    static inline Ref<ServiceProbe> instance;
    void Awake() override { instance = this; }
};

}  // namespace paddock::test

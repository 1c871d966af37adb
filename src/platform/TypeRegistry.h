#pragma once
// Reflection of component types and their authored fields. The scene loader, Instantiate,
// scene dumps and tests all go through this one registry.
//
//   class RaceManager : public Component {
//   public:
//       static void Reflect(TypeBuilder<RaceManager>& t) {
//           t.Field("totalLaps", &RaceManager::totalLaps);
//       }
//   };
//   PADDOCK_REGISTER_COMPONENT(RaceManager)   // in RaceManager.cpp
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/FieldTraits.h"

namespace paddock {

class Component;

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(const std::string& n) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <class T>
    static bool Register(const std::string& name) {
        TypeInfo info;
        info.name = name;
        info.type = typeid(T);
        info.create = [] {
            std::unique_ptr<Component> c(new T());
            c->SetPhases(Component::PhasesOf<T>());
            return c;
        };
        TypeBuilder<T> b(info.fields);
        if constexpr (requires(TypeBuilder<T>& tb) { T::Reflect(tb); }) T::Reflect(b);
        Get().Add(std::move(info));
        return true;
    }

    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Of(const Component& c) const;
    std::vector<std::string> Names() const;

    /// Every registered field of `c` as JSON, in registration order.
    nlohmann::json SaveFields(const Component& c) const;

private:
    void Add(TypeInfo info);
    std::map<std::string, TypeInfo> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace paddock

#define PADDOCK_REGISTER_COMPONENT(T) \
    [[maybe_unused]] static const bool paddock_registered_##T = ::paddock::TypeRegistry::Register<T>(#T);

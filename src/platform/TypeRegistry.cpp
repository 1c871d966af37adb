/*
 * Keeps one description per component type in a map ordered by name, plus a second index from C++
 * type to a pointer into that map. Registration fills both, and look-ups by name, type or live
 * object read them. Saving finds the object's type first and then walks its field list.
 */
#include "platform/TypeRegistry.h"

#include "platform/Component.h"
#include "platform/Debug.h"

namespace paddock {

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const FieldInfo& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::Add(TypeInfo info) {
    std::string name = info.name;
    if (byName_.count(name)) {
        Debug::LogError("Component type '" + name + "' is registered twice");
        return;
    }
    auto it = byName_.emplace(name, std::move(info)).first;
    // The pointer stays valid because std::map never moves its nodes when others are inserted, and
    // nothing here erases one.
    byType_[it->second.type] = &it->second;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Component is polymorphic, so typeid yields the object's most derived type.
const TypeInfo* TypeRegistry::Of(const Component& c) const { return Find(typeid(c)); }

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_) out.push_back(n);
    return out;
}

nlohmann::json TypeRegistry::SaveFields(const Component& c) const {
    nlohmann::json j = nlohmann::json::object();
    const TypeInfo* t = Of(c);
    if (!t) return j;
    for (const FieldInfo& f : t->fields) j[f.name] = f.save(&c);
    return j;
}

}  // namespace paddock

#pragma once
// A checked cast from a component to T for the component lookups that run every frame.
// dynamic_cast compares type names across our shared libraries with strcmp, again for every
// component it passes; whether one concrete type is a T (and where its T part lies) never
// changes, so the answer is kept per concrete type and looked up by its type_info.
#include <cstddef>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"

namespace paddock {

template <class T>
class ComponentCast {
public:
    static T* From(Component* c) {
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        // Kept per thread: lookups run on the main thread, but nothing here may race if not.
        thread_local std::vector<Entry> known;
        for (const Entry& e : known) {
            if (e.type == type) {
                return e.isT ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset)
                             : nullptr;
            }
        }
        T* t = dynamic_cast<T*>(c);
        known.push_back({type, t != nullptr,
                         t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0});
        return t;
    }

private:
    struct Entry {
        const std::type_info* type;
        bool isT;
        std::ptrdiff_t offset;  // of the T part from the component's address
    };
};

}  // namespace paddock

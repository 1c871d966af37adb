/*
 * Keeps an object id instead of a pointer and looks it up again on each use, so a handle held for
 * long need not be told of a destruction.
 */
#pragma once
// Weak handle to a scene object or component. Reads empty once the target is destroyed.
#include <cassert>
#include <concepts>
#include <cstddef>

#include "platform/Object.h"

namespace paddock {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->objectId() : ObjectId{}) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref used after its object was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // Compares what the handles resolve to, so handles to two different destroyed objects are
    // equal; id() still tells them apart.
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

}  // namespace paddock

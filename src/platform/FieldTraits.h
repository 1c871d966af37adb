/*
 * A type names its members once, through TypeBuilder, and each becomes a FieldInfo whose three
 * functions forward to the FieldTraits chosen at compile time for the member's type. Lists and
 * records call FieldTraits again for what they hold, so nested data is handled by recursion.
 * Loading doesn't stop at a bad value: the reason goes into the LoadContext together with the
 * place, which lists and records extend on the way down and restore on the way back. Copying
 * passes a CloneContext along so that references can be redirected at any depth.
 */
#pragma once
// How each kind of authored field is read from scene JSON, written to dumps, and copied by
// Instantiate (references into the copied tree are remapped to the copy).
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/Asset.h"
#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/Quaternion.h"
#include "platform/Ref.h"
#include "platform/Resources.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace paddock {

// Shared by one whole load. `place` must name the value being read before its loader runs, because
// Fail builds the message from it.
struct LoadContext {
    std::string file;
    std::string place;  // JSON pointer of the value being read
    /// Scene object at a path such as "/Track/Path"; null when there is none.
    std::function<GameObject*(const std::string& path)> resolvePath;
    // Gathered rather than thrown, so one load can report several mistakes. Whoever starts the
    // load has to look here to learn whether it succeeded.
    std::vector<std::string> errors;
    void Fail(const std::string& reason) { errors.push_back(file + ": " + place + ": " + reason); }
};

// Pairs each original object with its copy. The pairs must be in place before fields are copied,
// or a reference to an object not yet entered would keep pointing at the original.
struct CloneContext {
    std::unordered_map<const Object*, Object*> remap;
    // An object without a pair is returned unchanged, so a reference that leads out of the copied
    // tree still points at the same outside object. Null comes back as null unless it was entered
    // as a key.
    Object* Map(Object* o) const {
        auto it = remap.find(o);
        return it == remap.end() ? o : it->second;
    }
};

// Declared without a body on purpose of use: a field of a kind with no specialization below fails
// to compile instead of being skipped at run time.
template <class F, class Enable = void>
struct FieldTraits;

// One field with its owner's type erased, so fields of different types fit in one list. The
// `void*` must be the address of the exact type the TypeBuilder was made for, not of a base, since
// the functions cast straight back to it.
struct FieldInfo {
    std::string name;
    std::function<nlohmann::json(const void* owner)> save;
    std::function<void(void* owner, const nlohmann::json& value, LoadContext& ctx)> load;
    std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
};

// Appends to a list it doesn't own, which must outlive the builder. The FieldInfos themselves
// don't refer to the builder and may be used after it is gone.
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
    template <class F, class C>
    TypeBuilder& Field(const std::string& name, F C::*member) {
        // A member inherited from a base has C as that base, while the functions below cast to T
        // and reach the member from there. Without this check an unrelated C would only give an
        // obscure error inside them.
        static_assert(std::is_base_of_v<C, T>, "field must belong to the type or a base");
        FieldInfo f;
        f.name = name;
        // Captures the member pointer by value, so the function stays valid after Field returns
        // and works for any T passed to it later.
        f.save = [member](const void* o) {
            return FieldTraits<F>::Save(static_cast<const T*>(o)->*member);
        };
        f.load = [member](void* o, const nlohmann::json& j, LoadContext& ctx) {
            FieldTraits<F>::Load(static_cast<T*>(o)->*member, j, ctx);
        };
        f.copy = [member](void* d, const void* s, CloneContext& ctx) {
            FieldTraits<F>::Copy(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member,
                                 ctx);
        };
        fields_.push_back(std::move(f));
        // Returned so that calls can be chained, one per field; the order of the calls is the
        // order of the list.
        return *this;
    }

  private:
    std::vector<FieldInfo>& fields_;
};

namespace detail {
inline const char* JsonKind(const nlohmann::json& j) {
    return j.type_name();
}
// Matches types with a static Reflect that accepts their TypeBuilder. Types derived from Object
// are left out even when they have one: they are held by reference, not written inline as a value.
template <class S>
concept Record = !std::is_base_of_v<Object, S> && requires(TypeBuilder<S> & b) {
    S::Reflect(b);
};
// Built by S::Reflect on the first call and kept for the rest of the run, so the pointers that
// Load takes into the list stay valid.
template <class S>
const std::vector<FieldInfo>& RecordFields() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> f;
        TypeBuilder<S> b(f);
        S::Reflect(b);
        return f;
    }();
    return fields;
}
// False unless `j` is an array of exactly `n` numbers that each fit a float. The size is checked
// before anything is written, but a bad element leaves the earlier ones in `out`, so callers read
// into a local array and assign only on success.
bool ReadFloats(const nlohmann::json& j, float* out, size_t n);
/// The JSON number as an N, or false when it is no number or does not fit: 1e39 would read
/// as an infinite float, and 2^32 as a wrapped int, which the code downstream never expects.
template <class N>
bool NumberAs(const nlohmann::json& j, N& out) {
    if constexpr (std::is_floating_point_v<N>) {
        if (!j.is_number()) return false;
        const double d = j.get<double>();
        // The comparison is made in double, before the cast: 1e39 is finite as a double but above
        // the float maximum of about 3.4e38, so it is refused.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<N>::max()))
            return false;
        out = static_cast<N>(d);
        return true;
    } else {
        static_assert(std::is_integral_v<N>);
        // 3.0 is refused for an integer too, because the JSON library stores a number written with
        // a point as floating-point.
        if (!j.is_number_integer()) return false;
        // The parser stores non-negative whole numbers as unsigned, so values above the int64
        // range must be read this way to stay intact. For an int, 4294967296 is compared with
        // 2147483647 as uint64 and refused before a cast could wrap it to 0.
        if (j.is_number_unsigned()) {
            const uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<N>::max())) return false;
            out = static_cast<N>(u);
            return true;
        }
        const int64_t i = j.get<int64_t>();
        // Signed storage, as for negative numbers. Both limits are widened to int64 so that the
        // comparison itself cannot wrap.
        if constexpr (std::is_signed_v<N>) {
            if (i < static_cast<int64_t>(std::numeric_limits<N>::min()) ||
                i > static_cast<int64_t>(std::numeric_limits<N>::max()))
                return false;
        } else {
            // The sign is tested first: -1 turned into uint64 would be the largest value there is.
            if (i < 0 ||
                static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<N>::max()))
                return false;
        }
        out = static_cast<N>(i);
        return true;
    }
}
/// What NumberAs() expects, for messages.
template <class N>
std::string NumberRange() {
    if constexpr (std::is_same_v<N, float>) {
        return "a number within ±3.4e38";
    } else if constexpr (std::is_floating_point_v<N>) {
        return "a finite number";
    } else {
        return "a whole number from " + std::to_string(std::numeric_limits<N>::min()) + " to " +
               std::to_string(std::numeric_limits<N>::max());
    }
}
}  // namespace detail

// Apart from the other arithmetic types so that 0 and 1 are not accepted for false and true.
template <>
struct FieldTraits<bool> {
    static nlohmann::json Save(bool v) { return v; }
    static void Load(bool& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_boolean())
            return ctx.Fail(std::string("expected true or false, found ") + j.type_name());
        v = j.get<bool>();
    }
    static void Copy(bool& d, const bool& s, CloneContext&) { d = s; }
};

template <class N>
struct FieldTraits<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
    static nlohmann::json Save(N v) { return v; }
    // The checks go from coarse to fine to give the closest reason: for an int, "5" in quotes is
    // not a number, 2.5 is not whole, and 4294967296 is out of range. A refused value leaves `v`
    // as it was.
    static void Load(N& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_number())
            return ctx.Fail(std::string("expected a number, found ") + j.type_name());
        if constexpr (std::is_integral_v<N>) {
            if (!j.is_number_integer()) return ctx.Fail("expected a whole number");
        }
        if (!detail::NumberAs(j, v))
            return ctx.Fail("expected " + detail::NumberRange<N>() + ", found " + j.dump());
    }
    static void Copy(N& d, const N& s, CloneContext&) { d = s; }
};

// Stored as the number, not the enumerator's name, so renumbering an enumeration changes what
// existing files mean.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static nlohmann::json Save(E v) { return static_cast<int>(v); }
    static void Load(E& v, const nlohmann::json& j, LoadContext& ctx) {
        int n = 0;
        if (!detail::NumberAs(j, n))
            return ctx.Fail("expected the enumeration's whole-number value");
        v = static_cast<E>(n);
    }
    static void Copy(E& d, const E& s, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static nlohmann::json Save(const std::string& v) { return v; }
    static void Load(std::string& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string())
            return ctx.Fail(std::string("expected a string, found ") + j.type_name());
        v = j.get<std::string>();
    }
    static void Copy(std::string& d, const std::string& s, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Vector2> {
    static nlohmann::json Save(Vector2 v) { return {v.x, v.y}; }
    static void Load(Vector2& v, const nlohmann::json& j, LoadContext& ctx) {
        float f[2];
        if (!detail::ReadFloats(j, f, 2)) return ctx.Fail("expected [x, y]");
        // Assigned only once both numbers have been read, so a bad pair leaves the old vector
        // whole.
        v = {f[0], f[1]};
    }
    static void Copy(Vector2& d, const Vector2& s, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Vector3> {
    static nlohmann::json Save(Vector3 v) { return {v.x, v.y, v.z}; }
    static void Load(Vector3& v, const nlohmann::json& j, LoadContext& ctx) {
        float f[3];
        if (!detail::ReadFloats(j, f, 3)) return ctx.Fail("expected [x, y, z]");
        v = {f[0], f[1], f[2]};
    }
    static void Copy(Vector3& d, const Vector3& s, CloneContext&) { d = s; }
};

/// Authored as Euler degrees [x, y, z] (or a quaternion [x, y, z, w]); dumped as Euler.
template <>
struct FieldTraits<Quaternion> {
    static nlohmann::json Save(Quaternion q) {
        Vector3 e = q.eulerAngles();
        return {e.x, e.y, e.z};
    }
    static void Load(Quaternion& q, const nlohmann::json& j, LoadContext& ctx) {
        float f[4];
        // The length decides the form: three numbers are angles and four are quaternion
        // components. A failed first attempt does no harm, as the second overwrites `f` from the
        // start.
        if (detail::ReadFloats(j, f, 3)) {
            q = Quaternion::Euler(f[0], f[1], f[2]);
        } else if (detail::ReadFloats(j, f, 4)) {
            // Authored components are usually rounded, so the length is brought back to 1.
            q = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
        } else {
            ctx.Fail("expected Euler degrees [x, y, z]");
        }
    }
    static void Copy(Quaternion& d, const Quaternion& s, CloneContext&) { d = s; }
};

/// [r, g, b] or [r, g, b, a], components 0..1.
template <>
struct FieldTraits<Color> {
    static nlohmann::json Save(Color c) { return {c.r, c.g, c.b, c.a}; }
    static void Load(Color& c, const nlohmann::json& j, LoadContext& ctx) {
        float f[4];
        if (detail::ReadFloats(j, f, 4)) {
            c = {f[0], f[1], f[2], f[3]};
        } else if (detail::ReadFloats(j, f, 3)) {
            // Without a fourth number the colour is opaque.
            c = {f[0], f[1], f[2], 1};
        } else {
            ctx.Fail("expected [r, g, b] or [r, g, b, a]");
        }
    }
    static void Copy(Color& d, const Color& s, CloneContext&) { d = s; }
};

/// A scene object by path ("/Track/Path"), a template by {"resource": "PlayerCars/Car"}, or null.
/// A reference to a component or transform names the object that carries it.
template <class T>
struct FieldTraits<Ref<T>> {
    static nlohmann::json Save(const Ref<T>& r) {
        T* p = r.get();
        if (!p) return nullptr;
        GameObject* go = ObjectOf(p);
        // A template is written by its resource path, the form that Load hands to Resources. One
        // without such a path falls through and is written by its object path.
        if (go->isTemplate()) {
            std::string res = Resources::PathOf(go);
            // The inner pair starts with a string, so the JSON library makes this an object with
            // one member and not a list.
            if (!res.empty()) return {{"resource", res}};
        }
        return go->path();
    }
    static void Load(Ref<T>& r, const nlohmann::json& j, LoadContext& ctx) {
        // An explicit null clears the reference, whereas a failure further down leaves the old one
        // in place.
        if (j.is_null()) {
            r = nullptr;
            return;
        }
        GameObject* go = nullptr;
        if (j.is_string()) {
            // A context without a resolver is treated like a path that finds nothing, and the
            // error names the path.
            go = ctx.resolvePath ? ctx.resolvePath(j.get<std::string>()) : nullptr;
            if (!go) return ctx.Fail("no object at path '" + j.get<std::string>() + "'");
        } else if (j.is_object() && j.contains("resource") && j["resource"].is_string()) {
            std::string res = j["resource"].get<std::string>();
            go = Resources::LoadTemplate(res);
            if (!go) return ctx.Fail("no template resource '" + res + "'");
        } else {
            return ctx.Fail("expected an object path or {\"resource\": path}");
        }
        T* target = nullptr;
        // The file names an object in every case; the field's type decides which part of it is
        // meant. For a component the object must carry one of type T, so a path that exists can
        // still fail here.
        if constexpr (std::is_same_v<T, GameObject>) {
            target = go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            target = go->transform();
        } else {
            target = go->GetComponent<T>();
            if (!target)
                return ctx.Fail("object '" + go->path() +
                                "' has no component of the expected type");
        }
        r = target;
    }
    // Goes through the map, so a reference between two parts of a copied tree joins the two
    // copies. The cast back to T relies on each original being paired with a copy of the same
    // type.
    static void Copy(Ref<T>& d, const Ref<T>& s, CloneContext& ctx) {
        T* p = s.get();
        d = p ? static_cast<T*>(ctx.Map(p)) : nullptr;
    }

  private:
    static GameObject* ObjectOf(T* p) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return p;
        } else {
            return p->gameObject();
        }
    }
};

/// A shared asset by resource path, or null.
template <class A>
struct FieldTraits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static nlohmann::json Save(const std::shared_ptr<A>& a) {
        if (!a) return nullptr;
        return a->path;
    }
    static void Load(std::shared_ptr<A>& a, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            a = nullptr;
            return;
        }
        if (!j.is_string()) return ctx.Fail("expected a resource path");
        // Assigned before the check, so a path that loads nothing leaves the field null rather
        // than keeping its former asset.
        a = Resources::Load<A>(j.get<std::string>());
        if (!a) ctx.Fail("no resource '" + j.get<std::string>() + "' of the expected kind");
    }
    // Copies share the one asset; only the pointer is duplicated.
    static void Copy(std::shared_ptr<A>& d, const std::shared_ptr<A>& s, CloneContext&) { d = s; }
};

template <class F>
struct FieldTraits<std::vector<F>> {
    static nlohmann::json Save(const std::vector<F>& v) {
        nlohmann::json j = nlohmann::json::array();
        for (const F& e : v) j.push_back(FieldTraits<F>::Save(e));
        return j;
    }
    // The file's list replaces the old one entirely and isn't merged with it. An element that
    // fails to load still takes its position with its default value, so the later ones keep their
    // indexes.
    static void Load(std::vector<F>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Fail(std::string("expected a list, found ") + j.type_name());
        std::vector<F> out(j.size());
        std::string place = ctx.place;
        for (size_t i = 0; i < j.size(); ++i) {
            // Built anew from the saved place for each element: under "/Car/gears" the third
            // element is reported as "/Car/gears/2".
            ctx.place = place + "/" + std::to_string(i);
            FieldTraits<F>::Load(out[i], j[i], ctx);
        }
        ctx.place = place;
        v = std::move(out);
    }
    // Goes element by element instead of assigning the whole list, so that references inside it
    // are remapped as well.
    static void Copy(std::vector<F>& d, const std::vector<F>& s, CloneContext& ctx) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<F>::Copy(d[i], s[i], ctx);
    }
};

/// Plain records with a static Reflect, authored as JSON objects.
template <class S>
struct FieldTraits<S, std::enable_if_t<detail::Record<S>>> {
    static nlohmann::json Save(const S& s) {
        nlohmann::json j = nlohmann::json::object();
        for (const FieldInfo& f : detail::RecordFields<S>()) j[f.name] = f.save(&s);
        return j;
    }
    // Walks the members of the JSON object, not the fields of the record, so a field the file
    // leaves out keeps the value it already had.
    static void Load(S& s, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object())
            return ctx.Fail(std::string("expected an object, found ") + j.type_name());
        std::string place = ctx.place;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.place = place + "/" + it.key();
            const FieldInfo* field = nullptr;
            for (const FieldInfo& f : detail::RecordFields<S>()) {
                // No early exit: if two fields were registered under one name, the later one would
                // be used.
                if (f.name == it.key()) field = &f;
            }
            if (!field) {
                // Reported but not fatal, so a misspelt name doesn't hide errors in the members
                // after it.
                ctx.Fail("unknown field '" + it.key() + "'");
                continue;
            }
            field->load(&s, it.value(), ctx);
        }
        // Restored so that errors the caller reports next don't carry the last member's name.
        ctx.place = place;
    }
    // Each field is copied by its own traits, so references inside nested records are remapped
    // too.
    static void Copy(S& d, const S& s, CloneContext& ctx) {
        for (const FieldInfo& f : detail::RecordFields<S>()) f.copy(&d, &s, ctx);
    }
};

}  // namespace paddock

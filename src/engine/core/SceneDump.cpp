/*
 * Prints a scene as text: Write() gives a header and one line per object, and Line() goes through
 * the type registry to save each component's fields as JSON.
 */
#include "engine/core/SceneDump.h"

#include <cstdio>

#include "platform/LayerMask.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"

namespace paddock {

namespace {
std::string Vec(Vector3 v) {
    char buf[96];
    // Four significant digits: 12.3456 prints as 12.35, so smaller differences do not show.
    std::snprintf(buf, sizeof buf, "(%.4g,%.4g,%.4g)", v.x, v.y, v.z);
    return buf;
}
}  // namespace

std::string SceneDump::Line(const GameObject& go) {
    std::string s = go.path();
    s += go.activeSelf() ? " active" : " inactive";
    s += " tag=" + go.tag.str();
    std::string layer = LayerMask::LayerToName(go.layer);
    // A layer without a name is shown by its number.
    s += " layer=" + (layer.empty() ? std::to_string(go.layer) : layer);
    s += " pos=" + Vec(go.transform()->position());
    s += " rot=" + Vec(go.transform()->eulerAngles());
    Vector3 sc = go.transform()->localScale();
    // A line with no scale means a local scale of one.
    if (!(sc == Vector3::one())) s += " scale=" + Vec(sc);
    const TypeRegistry& reg = TypeRegistry::Get();
    for (const auto& c : go.components()) {
        // An unregistered component has no field table to read, so it prints as "?" with its
        // enabled flag alone.
        const TypeInfo* t = reg.Of(*c);
        s += " | " + (t ? t->name : std::string("?"));
        s += c->enabled() ? "" : " (disabled)";
        if (!t) continue;
        s += " {";
        bool first = true;
        for (const FieldInfo& f : t->fields) {
            s += (first ? "" : ", ") + f.name + "=" + f.save(c.get()).dump();
            first = false;
        }
        s += "}";
    }
    return s;
}

void SceneDump::Write(const Scene& scene, std::ostream& out) {
    out << "scene " << scene.name() << " (" << scene.objectCount() << " objects)\n";
    for (GameObject* go : scene.AllObjectsInHierarchyOrder()) out << Line(*go) << "\n";
}

}  // namespace paddock

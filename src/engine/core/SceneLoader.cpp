/*
 * Turns scene, template and layer files in JSON into live objects and layer settings. Building
 * runs in two passes over one document: Builder first creates the objects and attaches their
 * components, then, once the roots are known, fills in the component fields, so a path reference
 * may point to an object further down the file. Mistakes are collected instead of stopping at the
 * first, and a single one refuses the whole file and destroys what was made. Scene and template
 * loading wrap this with reading and logging. Layer names are looked up in a shared table while
 * objects are built, so the layers file has to be loaded before files that use its names.
 */
#include "engine/core/SceneLoader.h"

#include "platform/ContentFile.h"
#include "platform/Debug.h"
#include "platform/FieldTraits.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Model.h"

namespace paddock {

using nlohmann::json;

bool SceneLoader::ReadJson(const std::string& file, json& out, std::string& error) {
    return ContentFile::ReadJson(file, out, error);
}

namespace {

// A component whose fields are still to be read. The data pointer leads into the caller's
// document, which must stay alive and unchanged until ApplyFields has run.
struct PendingFields {
    Component* component;
    const TypeInfo* type;
    const json* data;
    std::string place;
    // Which key named the class, "type" or "component", so that ApplyFields skips that one key and
    // no other.
    std::string typeKey;
};

// The working state of one Build call. Its methods report through Fail and mostly carry on, so one
// load can list several mistakes; Build decides at the end by whether the error list is empty.
class Builder {
  public:
    Builder(const std::string& file, Scene& scene) : file_(file), scene_(scene) {}

    // Gives messages such as "a.json: /objects/0/name: expected a string", where the place is the
    // path of keys and list positions from the top of the document.
    void Fail(const std::string& place, const std::string& reason) {
        errors.push_back(file_ + ": " + place + ": " + reason);
    }

    // A missing key counts as success and leaves the value passed in untouched, so the caller can
    // write it back without a check. False means the key is there but malformed, and the error is
    // already recorded.
    bool ReadVec(const json& j, const char* key, Vector3& out, const std::string& place) {
        if (!j.contains(key)) return true;
        float f[3];
        if (!detail::ReadFloats(j[key], f, 3)) {
            Fail(place + "/" + key, "expected [x, y, z], each within ±3.4e38");
            return false;
        }
        out = {f[0], f[1], f[2]};
        return true;
    }

    // Sets only what the JSON mentions. On a template instance the other properties therefore keep
    // the values that came with the clone.
    void ApplyHeader(const json& j, GameObject* go, const std::string& place) {
        if (j.contains("name")) {
            if (j["name"].is_string()) {
                go->name = j["name"].get<std::string>();
            } else {
                Fail(place + "/name", "expected a string");
            }
        }
        if (j.contains("tag")) {
            if (j["tag"].is_string()) {
                go->tag = j["tag"].get<std::string>();
            } else {
                Fail(place + "/tag", "expected a string");
            }
        }
        if (j.contains("layer")) {
            const json& l = j["layer"];
            // -1 stands for unknown and is what remains for a value that is neither a string nor
            // an integer. Numbers go through the same range check as names: 31 is accepted, 32 is
            // refused.
            int layer = -1;
            if (l.is_string()) layer = LayerMask::NameToLayer(l.get<std::string>());
            if (l.is_number_integer() && !detail::NumberAs(l, layer)) layer = -1;
            if (layer < 0 || layer > 31) {
                Fail(place + "/layer", "unknown layer " + l.dump());
            } else {
                go->layer = layer;
            }
        }
        Transform* t = go->transform();
        // Starts from the object's present pose, so a key that is absent writes back the value it
        // already had.
        Vector3 p = t->localPosition(), r = t->localEulerAngles(), s = t->localScale();
        // Position and scale may be written back unchanged, but rotation is set only when the key
        // is present; otherwise a template's rotation would be converted to Euler angles and back
        // for nothing.
        bool hasRot = j.contains("rotation");
        if (ReadVec(j, "position", p, place)) t->SetLocalPosition(p);
        if (hasRot && ReadVec(j, "rotation", r, place)) t->SetLocalRotation(Quaternion::Euler(r));
        if (ReadVec(j, "scale", s, place)) t->SetLocalScale(s);
        if (j.contains("active")) {
            if (j["active"].is_boolean()) {
                if (!j["active"].get<bool>()) go->SetActive(false);
            } else {
                Fail(place + "/active", "expected true or false");
            }
        }
    }

    // Returns null only if the entry is not an object or its template cannot be used; in both
    // cases nothing has been created yet. Later mistakes are recorded and the object is still
    // returned, so that Build can destroy it with the other roots. A null parent makes a root.
    GameObject* BuildObject(const json& j, Transform* parent, const std::string& place) {
        if (!j.is_object()) {
            Fail(place, "expected an object");
            return nullptr;
        }
        static const char* kKeys[] = {"name",     "tag",      "layer", "active",
                                      "position", "rotation", "scale", "components",
                                      "children", "template", "model", "modelNode"};
        // An unknown key is an error, not something to ignore, so a misspelt "postion" refuses the
        // file instead of quietly leaving the object at its default place. A new key that
        // BuildObject reads must also be added to the list above.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) Fail(place + "/" + it.key(), "unknown key");
        }
        GameObject* go = nullptr;
        if (j.contains("template")) {
            if (!j["template"].is_string()) {
                Fail(place + "/template", "expected a resource path");
                return nullptr;
            }
            std::string res = j["template"].get<std::string>();
            GameObject* tpl = Resources::LoadTemplate(res);
            if (!tpl) {
                Fail(place + "/template", "no template resource '" + res + "'");
                return nullptr;
            }
            // The instance is cloned first and the rest of the entry is laid over it: header
            // values replace the clone's, while listed components and children are added to those
            // it brought along.
            go = Object::CloneWithoutCallbacks(tpl, &scene_, parent);
        } else {
            go = scene_.CreateGameObject("GameObject", parent);
        }
        made.push_back(go);
        ApplyHeader(j, go, place);
        // Either key leads here, so a "modelNode" without a "model" is reported instead of being
        // passed over.
        if (j.contains("model") || j.contains("modelNode")) BuildModel(j, go, place);
        if (j.contains("components")) {
            const json& comps = j["components"];
            if (!comps.is_array()) {
                Fail(place + "/components", "expected a list");
            } else {
                for (size_t i = 0; i < comps.size(); ++i) {
                    BuildComponent(comps[i], go, place + "/components/" + std::to_string(i));
                }
            }
        }
        if (j.contains("children")) {
            const json& kids = j["children"];
            if (!kids.is_array()) {
                Fail(place + "/children", "expected a list");
            } else {
                for (size_t i = 0; i < kids.size(); ++i) {
                    // The result can be dropped: a child that failed has left an error, and that
                    // alone refuses the file.
                    BuildObject(kids[i], go->transform(), place + "/children/" + std::to_string(i));
                }
            }
        }
        return go;
    }

    // A model file's nodes under the object: the one "modelNode" names (taking the object's
    // place, with the object's pose) or every root node.
    void BuildModel(const json& j, GameObject* go, const std::string& place) {
        if (!j.contains("model") || !j["model"].is_string()) {
            Fail(place + "/model", "expected a model resource path");
            return;
        }
        const std::string res = j["model"].get<std::string>();
        std::shared_ptr<Model> model = Resources::Load<Model>(res);
        if (!model) {
            Fail(place + "/model", "no model resource '" + res + "'");
            return;
        }
        if (!j.contains("modelNode")) {
            model->BuildRootsInto(go);
            return;
        }
        if (!j["modelNode"].is_string()) {
            Fail(place + "/modelNode", "expected a node name");
            return;
        }
        const std::string node = j["modelNode"].get<std::string>();
        int index = model->Find(node);
        if (index < 0) {
            Fail(place + "/modelNode", "model '" + res + "' has no node '" + node + "'");
            return;
        }
        model->BuildInto(go, index);
    }

    void BuildComponent(const json& c, GameObject* go, const std::string& place) {
        // The type is named by "type", or by "component" when the class has a field of its own
        // called "type" (an Image's fill type).
        const char* typeKey = c.is_object() && c.contains("component") ? "component" : "type";
        // The order of the tests matters. Indexing a const json object with a key it lacks is
        // undefined in nlohmann::json, so contains must come before the lookup.
        if (!c.is_object() || !c.contains(typeKey) || !c[typeKey].is_string()) {
            Fail(place, "a component needs a \"type\" string");
            return;
        }
        std::string type = c[typeKey].get<std::string>();
        const TypeInfo* info = TypeRegistry::Get().Find(type);
        if (!info) {
            Fail(place + "/" + typeKey, "unknown component type '" + type + "'");
            return;
        }
        Component* comp = go->Attach(info->create(), false);
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean()) {
                comp->SetEnabled(c["enabled"].get<bool>());
            } else {
                Fail(place + "/enabled", "expected true or false");
            }
        }
        // Only the component itself is made now. Its fields wait until every object exists,
        // because a reference may name one that has not been built yet.
        pending.push_back({comp, info, &c, place, typeKey});
    }

    // Finds an object by its path from the file's roots. "/Track/Path" splits into the root name
    // "Track" and the remainder "Path", which is searched for below that root; "/Track" alone
    // gives the root. If several roots share a name, a longer path tries each in turn until one
    // has the remainder, while a bare name gives the first. Paths without a leading slash, and "/"
    // itself, give null.
    GameObject* Resolve(const std::string& path) const {
        if (path.size() < 2 || path[0] != '/') return nullptr;
        std::string rest = path.substr(1);
        size_t slash = rest.find('/');
        std::string head = rest.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name != head) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform()->Find(rest.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }

    // Second pass, to be run after Build has filled the root list that Resolve searches.
    // Components are handled in the order they were attached, but the fields of one component come
    // in sorted key order, as nlohmann::json keeps objects by default, not in the order written in
    // the file.
    void ApplyFields() {
        LoadContext ctx;
        ctx.file = file_;
        ctx.resolvePath = [this](const std::string& p) { return Resolve(p); };
        for (const PendingFields& pf : pending) {
            for (auto it = pf.data->begin(); it != pf.data->end(); ++it) {
                // For {"component": "Image", "type": 1} the stored key is "component", so "type"
                // is loaded as an ordinary field. "enabled" was already applied by BuildComponent.
                if (it.key() == pf.typeKey || it.key() == "enabled") continue;
                // Set before the lookup and the load, since errors from either are reported
                // through this shared context.
                ctx.place = pf.place + "/" + it.key();
                const FieldInfo* f = pf.type->FindField(it.key());
                if (!f) {
                    ctx.Fail("'" + pf.type->name + "' has no field '" + it.key() + "'");
                    continue;
                }
                f->load(pf.component, it.value(), ctx);
            }
        }
        errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    }

    std::vector<std::string> errors;
    std::vector<GameObject*> made;
    // The file's top-level objects: searched by Resolve, destroyed if the file is refused, and
    // handed to the caller if it is accepted.
    std::vector<GameObject*> roots;
    std::vector<PendingFields> pending;

  private:
    std::string file_;
    Scene& scene_;
};

}  // namespace

SceneLoadResult SceneLoader::Build(const json& doc, const std::string& file, Scene& scene) {
    SceneLoadResult result;
    Builder b(file, scene);
    // A scene lists its objects; a template file is one object, read where it is.
    std::vector<std::pair<const json*, std::string>> objects;
    if (doc.is_object() && doc.contains("objects")) {
        const json& list = doc["objects"];
        if (!list.is_array()) b.Fail("/objects", "expected a list");
        // The is_array test is repeated in the loop because Fail does not leave the function;
        // without it the members of a wrongly typed "objects" would be walked as a list.
        for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
            objects.emplace_back(&list[i], "/objects/" + std::to_string(i));
        }
    } else if (doc.is_object()) {
        objects.emplace_back(&doc, "");
    } else {
        b.Fail("", "expected an object");
    }
    for (const auto& [object, place] : objects) {
        if (GameObject* go = b.BuildObject(*object, nullptr, place)) b.roots.push_back(go);
    }
    // Fields are read only when all objects were built without error, so mistakes in field values
    // show up only after those in the structure are gone. An empty "objects" list skips this and
    // succeeds with no roots.
    if (b.errors.empty() && !objects.empty()) b.ApplyFields();
    if (!b.errors.empty()) {
        // Destroying the roots is enough, as the other objects were created beneath them.
        for (GameObject* r : b.roots) scene.DestroyImmediate(r);
        result.errors = b.errors;
        return result;
    }
    result.ok = true;
    result.roots = b.roots;
    return result;
}

// Builds into a scene of its own, so a refused file only costs that new scene, which is freed on
// return. Each error is logged first, then a summary with their number.
std::unique_ptr<Scene> SceneLoader::LoadScene(const std::string& file, const std::string& name,
                                              int buildIndex) {
    json doc;
    std::string err;
    if (!ReadJson(file, doc, err)) {
        Debug::LogError("Scene '" + name + "' refused: " + err);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name, buildIndex);
    SceneLoadResult r = Build(doc, file, *scene);
    if (!r.ok) {
        for (const std::string& e : r.errors) Debug::LogError(e);
        Debug::LogError("Scene '" + name + "' refused: " + std::to_string(r.errors.size()) +
                        " error(s) in " + file);
        return nullptr;
    }
    return scene;
}

// Builds into the shared template store, not a scene of its own, so rejected objects have to be
// removed explicitly. Whether a file is absent is told by the words "cannot be read" in the error
// text, so this check depends on the wording ContentFile uses.
GameObject* SceneLoader::LoadTemplate(const std::string& file) {
    json doc;
    std::string err;
    if (!ReadJson(file, doc, err)) {
        // A template that is simply absent is the caller's business (it logs its own message).
        if (err.find("cannot be read") == std::string::npos)
            Debug::LogError("Template refused: " + err);
        return nullptr;
    }
    SceneLoadResult r = Build(doc, file, Scene::TemplateStore());
    if (!r.ok || r.roots.size() != 1) {
        for (const std::string& e : r.errors) Debug::LogError(e);
        // On a failed build the roots are already destroyed. This branch is for a file that built
        // well but listed no objects or more than one, whose roots are still in the store.
        if (r.ok) {
            Debug::LogError(file + ": a template holds exactly one root object");
            for (GameObject* g : r.roots) Scene::TemplateStore().DestroyImmediate(g);
        }
        Debug::LogError("Template refused: " + file);
        return nullptr;
    }
    return r.roots[0];
}

// False means the file could not be read or has no "layers" object. A single bad entry is logged
// and skipped, and the result is still true.
bool SceneLoader::LoadLayers(const std::string& file) {
    json doc;
    std::string err;
    if (!ReadJson(file, doc, err)) {
        Debug::LogError("Layers not loaded: " + err);
        return false;
    }
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object()) {
        Debug::LogError(file + ": expected {\"layers\": {name: number}, \"ignore\": [[a, b]]}");
        return false;
    }
    // Reset only after the file has passed the checks above, so an unusable file leaves the
    // earlier layers in place. The names must then be set before the "ignore" pairs, which are
    // looked up by name.
    LayerMask::Reset();
    for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
        int layer = -1;
        if (!detail::NumberAs(it.value(), layer) || layer < 0 || layer > 31) {
            Debug::LogError(file + ": /layers/" + it.key() + ": expected a number 0 to 31");
            continue;
        }
        LayerMask::SetLayerName(layer, it.key());
    }
    if (doc.contains("ignore")) {
        for (const json& pair : doc["ignore"]) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                !pair[1].is_string()) {
                Debug::LogError(file + ": /ignore: expected pairs of layer names");
                continue;
            }
            int a = LayerMask::NameToLayer(pair[0].get<std::string>());
            int b = LayerMask::NameToLayer(pair[1].get<std::string>());
            if (a < 0 || b < 0) {
                Debug::LogError(file + ": /ignore: unknown layer in " + pair.dump());
                continue;
            }
            LayerMask::SetCollides(a, b, false);
        }
    }
    return true;
}

}  // namespace paddock

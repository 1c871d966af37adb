#pragma once
// Reads scenes and templates from JSON. An object is
//   {"name": "...", "tag": "Untagged", "layer": "Default", "active": true,
//    "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//    "components": [{"type": "RaceManager", "enabled": true, "totalLaps": 3, ...}],
//    (a class with a field named "type" is named by "component": {"component": "Image", "type": 1})
//    "children": [ ... ]}
// or an instance of a template: {"template": "PlayerCars/Car", "name": ..., "position": ...}.
// References between objects are paths from the file's roots ("/Track/Path"); templates are
// {"resource": "PlayerCars/Car"}. Anything malformed is refused whole, with file, place and
// reason in the log.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace paddock {

class GameObject;
class Scene;

struct SceneLoadResult {
    bool ok = false;
    std::vector<std::string> errors;
    std::vector<GameObject*> roots;  // the objects made, when ok
};

class SceneLoader {
public:
    /// Parses a JSON file; on failure `error` says file, line, column and reason.
    static bool ReadJson(const std::string& file, nlohmann::json& out, std::string& error);
    /// Builds the file's objects into `scene` without any callback. Refused data leaves the
    /// scene as it was.
    static SceneLoadResult Build(const nlohmann::json& doc, const std::string& file, Scene& scene);
    /// A whole scene file into a new scene (not yet active, nothing awake); null on failure,
    /// with the errors in the log.
    static std::unique_ptr<Scene> LoadScene(const std::string& file, const std::string& name,
                                            int buildIndex);
    /// A template file into the template store; its root, or null with the errors in the log.
    static GameObject* LoadTemplate(const std::string& file);
    /// Layer names and the collision matrix ({"layers": {name: n}, "ignore": [[a, b], ...]}).
    static bool LoadLayers(const std::string& file);
};

}  // namespace paddock

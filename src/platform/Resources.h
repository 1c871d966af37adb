#pragma once
// Loading by resource path under content/resources: templates ("PlayerCars/" + name), text
// ("RacerNames" from RacerNames.txt) and typed assets ("Material/GhostMaterial"). Loaded
// resources are cached for the life of the program and are never scene objects.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "platform/Asset.h"

namespace paddock {

class GameObject;

class Resources {
public:
    /// A template's root object, or null (the loader logs why when the file is malformed).
    static GameObject* LoadTemplate(const std::string& path);
    /// The text of "<path>.txt", or nothing.
    static std::optional<std::string> LoadText(const std::string& path);
    template <class A>
    static std::shared_ptr<A> Load(const std::string& path) {
        return std::dynamic_pointer_cast<A>(LoadAsset(typeid(A), path));
    }
    static std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& path);
    /// The resource path a template was loaded from, or empty.
    static std::string PathOf(const GameObject* templateRoot);

    using TemplateLoader = std::function<GameObject*(const std::string& path)>;
    using AssetLoader = std::function<std::shared_ptr<Asset>(const std::string& path)>;
    static void SetContentRoot(const std::string& dir);
    static const std::string& contentRoot();
    /// Absolute file for a resource path and extension (".json", ".txt").
    static std::string FileFor(const std::string& path, const std::string& extension);
    static void SetTemplateLoader(TemplateLoader loader);
    static void RegisterAssetLoader(std::type_index type, AssetLoader loader);
    /// Drops every cached resource (tests that rewrite content files).
    static void ClearCache();
};

}  // namespace paddock

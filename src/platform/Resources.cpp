/*
 * Loads templates, text and typed assets by path, with one static ResourceState holding the caches
 * and the loader functions set beforehand. A template or asset is looked up in its cache first;
 * only when it is absent are the path checked and the loader called, and a null from the loader is
 * remembered too. Text is read from disk on each call.
 */
#include "platform/Resources.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace paddock {

namespace {
struct ResourceState {
    std::string root = PADDOCK_DEFAULT_CONTENT_DIR;
    Resources::TemplateLoader templateLoader;
    std::unordered_map<std::type_index, Resources::AssetLoader> assetLoaders;
    std::map<std::string, GameObject*> templates;
    std::map<std::string, bool> missingTemplates;
    // Keyed by address, so an entry must go when its template is destroyed; ClearCache drops both
    // together.
    std::unordered_map<const GameObject*, std::string> templatePaths;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets;
};
ResourceState& State() {
    static ResourceState s;
    return s;
}
// Resource paths are relative names inside the content folder, never a way out of it.
bool SafePath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // Compares whole parts between slashes: "a/../b" is refused while "a..b" passes.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        std::string part = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == ".." || part == ".") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}
}  // namespace

void Resources::SetContentRoot(const std::string& dir) { State().root = dir; }
const std::string& Resources::contentRoot() { return State().root; }

std::string Resources::FileFor(const std::string& path, const std::string& extension) {
    // An empty result means the path was refused; LoadText turns it into nothing.
    if (!SafePath(path)) return {};
    return State().root + "/resources/" + path + extension;
}

void Resources::SetTemplateLoader(TemplateLoader loader) { State().templateLoader = std::move(loader); }

void Resources::RegisterAssetLoader(std::type_index type, AssetLoader loader) {
    State().assetLoaders[type] = std::move(loader);
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    ResourceState& s = State();
    auto it = s.templates.find(path);
    if (it != s.templates.end()) return it->second;
    // A call made before a loader is set leaves no mark in missingTemplates, so the same path can
    // still load later.
    if (s.missingTemplates.count(path) || !s.templateLoader || !SafePath(path)) return nullptr;
    GameObject* root = s.templateLoader(path);
    if (!root) {
        s.missingTemplates[path] = true;
        return nullptr;
    }
    s.templates[path] = root;
    s.templatePaths[root] = path;
    return root;
}

std::string Resources::PathOf(const GameObject* templateRoot) {
    auto it = State().templatePaths.find(templateRoot);
    return it == State().templatePaths.end() ? std::string() : it->second;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    std::string file = FileFor(path, ".txt");
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::shared_ptr<Asset> Resources::LoadAsset(std::type_index type, const std::string& path) {
    ResourceState& s = State();
    // The type is part of the key, so one path can hold assets of two types.
    auto key = std::make_pair(type, path);
    auto it = s.assets.find(key);
    if (it != s.assets.end()) return it->second;
    auto loader = s.assetLoaders.find(type);
    if (loader == s.assetLoaders.end() || !SafePath(path)) return nullptr;
    std::shared_ptr<Asset> a = loader->second(path);
    if (a) a->path = path;
    s.assets[key] = a;  // a miss is cached too, so a missing file is reported once
    return a;
}

// Template pointers handed out earlier must not be used after this, while an asset lives on for
// whoever still holds its shared_ptr. The content root and the loaders stay. Remembered misses are
// forgotten, so the next load tries the files again.
void Resources::ClearCache() {
    ResourceState& s = State();
    for (auto& [p, go] : s.templates) Scene::TemplateStore().DestroyImmediate(go);
    s.templates.clear();
    s.missingTemplates.clear();
    s.templatePaths.clear();
    s.assets.clear();
}

}  // namespace paddock

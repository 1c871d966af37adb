#include "platform/Resources.h"

#include <map>
#include <set>
#include <unordered_map>

#include "platform/ContentFile.h"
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
    std::set<std::string> loadingTemplates;  // being read now: a template inside itself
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
    // A NUL ends the name for the system (so "Audio\0x" would open the folder "Audio"), and
    // no resource is named with control characters.
    for (char c : p) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        std::string part =
            p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == ".." || part == ".") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

// Refuses a path that SafePath() does not take, saying so.
bool Refused(const std::string& p) {
    if (SafePath(p)) return false;
    std::string shown;
    for (char c : p) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    Debug::LogError("Resource '" + shown +
                    "' refused: not a resource path (a relative name inside the resources "
                    "folder, without '..', '\\' or control characters)");
    return true;
}
}  // namespace

void Resources::SetContentRoot(const std::string& dir) {
    State().root = dir;
}
const std::string& Resources::contentRoot() {
    return State().root;
}

std::string Resources::FileFor(const std::string& path, const std::string& extension) {
    // An empty result means the path was refused; LoadText turns it into nothing.
    if (!SafePath(path)) return {};
    return State().root + "/resources/" + path + extension;
}

void Resources::SetTemplateLoader(TemplateLoader loader) {
    State().templateLoader = std::move(loader);
}

void Resources::RegisterAssetLoader(std::type_index type, AssetLoader loader) {
    State().assetLoaders[type] = std::move(loader);
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    ResourceState& s = State();
    auto it = s.templates.find(path);
    if (it != s.templates.end()) return it->second;
    if (s.missingTemplates.count(path) || !s.templateLoader || Refused(path)) return nullptr;
    // A template that holds an instance of (or a reference to) itself, at any remove, would
    // be read forever.
    if (!s.loadingTemplates.insert(path).second) {
        Debug::LogError("Template '" + path + "' holds itself, through an instance or a reference");
        return nullptr;
    }
    GameObject* root = s.templateLoader(path);
    s.loadingTemplates.erase(path);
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
    if (Refused(path)) return std::nullopt;
    std::string file = FileFor(path, ".txt");
    std::string text, error;
    if (!ContentFile::ReadText(file, text, error)) {
        // An absent file is the caller's to report; anything else is said here.
        if (error != file + ": cannot be read")
            Debug::LogError("Text resource '" + path + "': " + error);
        return std::nullopt;
    }
    return text;
}

std::shared_ptr<Asset> Resources::LoadAsset(std::type_index type, const std::string& path) {
    ResourceState& s = State();
    auto key = std::make_pair(type, path);
    auto it = s.assets.find(key);
    if (it != s.assets.end()) return it->second;
    auto loader = s.assetLoaders.find(type);
    if (loader == s.assetLoaders.end() || Refused(path)) return nullptr;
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

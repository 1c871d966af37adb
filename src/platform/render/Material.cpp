/*
 * Builds materials from JSON files and gives access to their textures and numbers by property
 * name. A path requested through Resources reaches the loader registered at the bottom, which
 * finds the file, calls LoadFile and fills in a missing name. LoadFile gives up on the first
 * malformed field, but a texture that cannot be had only leaves an empty slot. "_MainTex" is kept
 * apart from the map, so the texture methods each treat it specially.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include "platform/ContentFile.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

namespace paddock {

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
    if (property == "_MainTex") {
        mainTexture = std::move(texture);
    } else {
        // Writing through `textures` directly with "_MainTex" would bypass this split, and
        // GetTexture would never find the entry.
        textures[property] = std::move(texture);
    }
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const {
    if (property == "_MainTex") return mainTexture;
    auto it = textures.find(property);
    // Null means either that the name is unknown or that its slot is empty; HasTexture tells these
    // apart.
    return it == textures.end() ? nullptr : it->second;
}

bool Material::HasTexture(const std::string& property) const {
    // Tells whether the slot exists, not whether it is filled: "_MainTex" always counts, and so
    // does a name mapped to null.
    return property == "_MainTex" || textures.count(property) > 0;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
}

namespace {
std::shared_ptr<Texture2D> TextureAt(const nlohmann::json& v, const std::string& file,
                                     const std::string& what) {
    // A null in the file is a deliberate empty slot, so it is not logged.
    if (v.is_null()) return nullptr;
    if (!v.is_string()) {
        Debug::LogError("Material '" + file + "': " + what + " must be a texture path or null");
        return nullptr;
    }
    auto t = Resources::Load<Texture2D>(v.get<std::string>());
    if (!t) Debug::LogError("Material '" + file + "': no texture '" + v.get<std::string>() + "'");
    return t;
}
}  // namespace

std::shared_ptr<Material> Material::LoadFile(const std::string& file) {
    nlohmann::json j;
    std::string error;
    if (!ContentFile::ReadJson(file, j, error)) {
        Debug::LogError(
            "Material '" + file + "': " +
            (error == file + ": cannot be read" ? "cannot read the file" : "refused: " + error));
        return nullptr;
    }
    if (!j.is_object()) {
        Debug::LogError("Material '" + file + "': not a JSON object");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    // Returns a plain nullptr, which converts to LoadFile's return type; the partly filled
    // material is released with `m`.
    auto fail = [&file](const std::string& why) {
        Debug::LogError("Material '" + file + "': " + why);
        return nullptr;
    };
    if (j.contains("name")) {
        if (!j["name"].is_string()) return fail("'name' must be a string");
        m->name = j["name"].get<std::string>();
    }
    if (j.contains("shader")) {
        if (!j["shader"].is_string()) return fail("'shader' must be a string");
        m->shader = j["shader"].get<std::string>();
    }
    if (j.contains("color")) {
        const auto& c = j["color"];
        if (!c.is_array() || (c.size() != 3 && c.size() != 4))
            return fail("'color' must be [r, g, b] or [r, g, b, a]");
        // Alpha keeps its 1 when only three numbers are given: [0.5, 0.5, 0.5] becomes an opaque
        // grey.
        float f[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < c.size(); ++i) {
            if (!c[i].is_number()) return fail("'color' must hold numbers");
            f[i] = c[i].get<float>();
        }
        m->color = {f[0], f[1], f[2], f[3]};
    }
    if (j.contains("mainTexture"))
        m->mainTexture = TextureAt(j["mainTexture"], file, "'mainTexture'");
    if (j.contains("textures")) {
        if (!j["textures"].is_object())
            return fail("'textures' must map property names to texture paths");
        for (auto it = j["textures"].begin(); it != j["textures"].end(); ++it) {
            // The entry is added even when the texture is null, so the property still exists for
            // HasTexture.
            m->textures[it.key()] = TextureAt(it.value(), file, "texture '" + it.key() + "'");
        }
    }
    if (j.contains("floats")) {
        if (!j["floats"].is_object()) return fail("'floats' must map property names to numbers");
        for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it) {
            if (!it.value().is_number()) return fail("float '" + it.key() + "' must be a number");
            m->floats[it.key()] = it.value().get<float>();
        }
    }
    return m;
}

namespace {
// The constant exists for its initializer, which registers the loader during static
// initialization.
[[maybe_unused]] const bool registered = [] {
    Resources::RegisterAssetLoader(
        typeid(Material), [](const std::string& path) -> std::shared_ptr<Asset> {
            std::string file = Resources::FileFor(path, ".json");
            if (file.empty()) return nullptr;
            auto m = Material::LoadFile(file);
            if (m && m->name.empty()) {
                // A file without a name takes the last part of its path: "Materials/Asphalt" gives
                // "Asphalt".
                size_t slash = path.rfind('/');
                m->name = slash == std::string::npos ? path : path.substr(slash + 1);
            }
            return m;
        });
    return true;
}();
}  // namespace

}  // namespace paddock

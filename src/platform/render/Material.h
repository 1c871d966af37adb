#pragma once
// How a surface is drawn: a shader name, a colour, the main texture and further named
// textures ("_ReflectionTex") and numbers. Loaded from "<path>.json" under content/resources:
//   {"name": "Asphalt", "shader": "Standard", "color": [r, g, b, a],
//    "mainTexture": "Textures/Asphalt", "textures": {"_ReflectionTex": null},
//    "floats": {"_Glossiness": 0.2}}
// A model file's materials (glTF metallic-roughness) land in the same fields: the base colour
// in `color` and `mainTexture`, "_Metallic" and "_Glossiness" (1 - roughness) in `floats`,
// the "_MetallicGlossMap", "_BumpMap" (with "_BumpScale") and "_EmissionMap" textures, and the
// emissive factor in `emissionColor`, which is added to the lit colour.
#include <map>
#include <memory>
#include <string>

#include "platform/Asset.h"
#include "platform/Color.h"
#include "platform/render/Texture2D.h"

namespace paddock {

class Material : public Asset {
  public:
    std::string name;
    std::string shader = "Standard";
    Color color = Color::white();
    Color emissionColor = Color::black();  ///< light the surface gives off itself (rgb)
    std::shared_ptr<Texture2D> mainTexture;
    std::map<std::string, std::shared_ptr<Texture2D>> textures;
    std::map<std::string, float> floats;

    /// "_MainTex" names the main texture.
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
    bool HasTexture(const std::string& property) const;
    void SetFloat(const std::string& property, float v) { floats[property] = v; }
    float GetFloat(const std::string& property) const;

    /// Reads a material file; null (with the reason in the log) when it is malformed. Textures
    /// that cannot be loaded are reported and left empty.
    static std::shared_ptr<Material> LoadFile(const std::string& file);
};

}  // namespace paddock

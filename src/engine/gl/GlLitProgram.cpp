/*
 * Turns a set of feature bits into one shader variant. Feature bits become #define lines placed
 * between the GLSL version line and the shared lit source; the result is compiled and linked, its
 * uniform locations are read into public fields and its samplers are tied to fixed texture units.
 * The renderer writes through those fields with no lookup by name, so Build has to succeed before
 * the variant is drawn with.
 */
#include "engine/gl/GlLitProgram.h"

#include "engine/gl/GlShaders.h"

namespace paddock {

bool GlLitProgram::Build(unsigned features, std::string& error) {
    features_ = features;
    std::string defines;
    // Features 41 is kTerrain 1 + kFog 8 + Layers(3) 32 and gives LAYERS 3, as ((41 >> 4) & 3) + 1
    // = 3. Without kTerrain the layer bits add no define.
    if (features & kTerrain) {
        defines += "#define TERRAIN 1\n#define LAYERS " + std::to_string(layers(features)) + "\n";
    }
    if (features & kTexture) defines += "#define TEXTURE 1\n";
    if (features & kReflection) defines += "#define REFLECTION 1\n";
    if (features & kFog) defines += "#define FOG 1\n";
    if (features & kEmissionMap) defines += "#define EMISSION_MAP 1\n";
    if (features & kNormalMap) defines += "#define NORMAL_MAP 1\n";
    if (features & kShadow) defines += "#define SHADOW 1\n";
    if (features & kSoftShadow) defines += "#define SOFT_SHADOW 1\n";
    // The version line has to come first: GLSL accepts nothing but blanks and comments ahead of
    // #version.
    const std::string vs = std::string(glsl::kVersion) + defines + glsl::kLitVertex;
    const std::string fs = std::string(glsl::kVersion) + defines + glsl::kLitFragment;
    if (!program_.Build(vs.c_str(), fs.c_str(), "lit " + std::to_string(features), error))
        return false;
    const GLuint p = program_.id();
    auto at = [p](const char* name) { return gl().GetUniformLocation(p, name); };
    // A uniform the variant does not use gets location -1, and GL ignores writes to -1, so callers
    // may set a field whatever the variant.
    uView = at("uView");
    uProj = at("uProj");
    uLightDir = at("uLightDir");
    uLightColor = at("uLightColor");
    uAmbient = at("uAmbient");
    uCameraPos = at("uCameraPos");
    uFogColor = at("uFogColor");
    uFogDensity = at("uFogDensity");
    uViewport = at("uViewport");
    uEmission = at("uEmission");
    uGloss = at("uGloss");
    uHighlight = at("uHighlight");
    uMetallic = at("uMetallic");
    uEmissive = at("uEmissive");
    uBumpScale = at("uBumpScale");
    uLayerCount = at("uLayerCount");
    uLayerST = at("uLayerST");
    uSkyAmbient = at("uSkyAmbient");
    uGroundAmbient = at("uGroundAmbient");
    uShadowMatrix = at("uShadowMatrix");
    uCascadeEnd = at("uCascadeEnd");
    uNormalOffset = at("uNormalOffset");
    uCameraForward = at("uCameraForward");
    uShadowTexel = at("uShadowTexel");
    // Samplers keep their units for the program's life.
    Use();
    // Uniform1i writes to the program in use, hence the Use() just before.
    gl().Uniform1i(at("uTex"), 0);
    gl().Uniform1i(at("uSplat"), 1);
    gl().Uniform1i(at("uLayer0"), 2);
    gl().Uniform1i(at("uLayer1"), 3);
    gl().Uniform1i(at("uLayer2"), 4);
    gl().Uniform1i(at("uLayer3"), 5);
    gl().Uniform1i(at("uReflection"), 6);
    gl().Uniform1i(at("uEmissionMap"), 7);
    gl().Uniform1i(at("uNormalMap"), 8);
    gl().Uniform1i(at("uShadowMap"), kShadowUnit);
    return true;
}

}  // namespace paddock

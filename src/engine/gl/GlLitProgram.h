#pragma once
// One variant of the lit program (meshes and terrain), built with only the features its draws
// use: software GL runs both sides of a branch, so a box with no texture must not pay for a
// terrain's five texture reads or the fog it does not have. Uniform locations are looked up
// once.
#include <cstdint>
#include <string>

#include "engine/gl/GlProgram.h"

namespace paddock {

class GlLitProgram {
  public:
    enum Feature : unsigned {
        kTerrain = 1,     ///< splat-blended layers instead of the main texture
        kTexture = 2,     ///< a main texture (else the colour alone)
        kReflection = 4,  ///< "_ReflectionTex" sampled on screen
        kFog = 8,
        kEmissionMap = 64,  ///< "_EmissionMap" times the emission colour
        kNormalMap = 128,   ///< "_BumpMap", in a frame made from the screen derivatives
        kShadow = 256,      ///< the sun's shadow map (GlShadowMap)
        kSoftShadow = 512,  ///< with four taps
    };
    /// Terrains: the layer count 1..4 is built in (bits 4 and 5 hold count - 1).
    static constexpr unsigned Layers(int count) { return static_cast<unsigned>(count - 1) << 4; }
    static constexpr int layers(unsigned features) {
        return static_cast<int>((features >> 4) & 3) + 1;
    }
    static constexpr unsigned kVariants = 1024;

    bool Build(unsigned features, std::string& error);
    void Use() const { program_.Use(); }
    unsigned features() const { return features_; }

    GLint uView = -1, uProj = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1;
    GLint uCameraPos = -1, uFogColor = -1, uFogDensity = -1, uViewport = -1;
    GLint uEmission = -1, uGloss = -1, uLayerCount = -1, uLayerST = -1;
    GLint uMetallic = -1, uEmissive = -1, uBumpScale = -1, uHighlight = -1;
    GLint uSkyAmbient = -1, uGroundAmbient = -1;
    GLint uShadowMatrix = -1, uCascadeEnd = -1, uNormalOffset = -1, uCameraForward = -1,
          uShadowTexel = -1;
    /// Texture unit of the shadow map.
    static constexpr int kShadowUnit = 9;
    /// The camera draw whose frame values the program holds.
    uint64_t preparedFor = 0;

  private:
    GlProgram program_;
    unsigned features_ = 0;
};

}  // namespace paddock

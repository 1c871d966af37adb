#pragma once
// The renderer's GLSL 3.30 programs.
namespace paddock::glsl {

inline constexpr const char* kVersion = "#version 330 core\n";

// Meshes and terrain: one directional light, ambient, exponential-squared fog, a Blinn-Phong
// highlight by glossiness whose colour metallic surfaces take from their own, and emission.
// Built in variants (GlLitProgram) by the defines TERRAIN (with LAYERS 1..4), TEXTURE,
// REFLECTION, FOG, EMISSION_MAP and NORMAL_MAP after kVersion; the model matrix, normal matrix and colour come per instance.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aNormal0;  // inverse transpose of the model's 3x3, by columns
layout(location = 8) in vec4 aNormal1;
layout(location = 9) in vec4 aNormal2;
layout(location = 10) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 w = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * uView * w;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;       // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uEmission;      // 1: unlit, shows its own colour (lamps, flames)
uniform float uGloss;
uniform float uMetallic;      // 0 dielectric .. 1 metal
uniform vec3 uEmissive;       // light given off, added after lighting
uniform sampler2D uEmissionMap;
uniform sampler2D uNormalMap;
uniform float uBumpScale;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform float uFogDensity;
uniform sampler2D uSplat;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uLayerST[4];     // world metres per tile xy, offset zw
uniform sampler2D uReflection;  // "_ReflectionTex": a mirror's picture, sampled on screen
uniform vec2 uViewport;
out vec4 fragColor;
vec4 layer(sampler2D t, vec4 st) {
    return texture(t, (vWorld.xz + st.zw) / st.xy);
}
void main() {
#ifdef TERRAIN
    vec4 w = texture(uSplat, vUv);
    vec4 first = layer(uLayer0, uLayerST[0]);
    vec4 albedo = first * w.r;
    float sum = w.r;
#if LAYERS > 1
    albedo += layer(uLayer1, uLayerST[1]) * w.g;
    sum += w.g;
#endif
#if LAYERS > 2
    albedo += layer(uLayer2, uLayerST[2]) * w.b;
    sum += w.b;
#endif
#if LAYERS > 3
    albedo += layer(uLayer3, uLayerST[3]) * w.a;
    sum += w.a;
#endif
    albedo = sum > 0.001 ? albedo / sum : first;
    albedo.a = 1.0;
    albedo *= vColor;
#else
#ifdef TEXTURE
    vec4 albedo = texture(uTex, vUv) * vColor;
#else
    vec4 albedo = vColor;
#endif
#ifdef REFLECTION
    albedo.rgb *= texture(uReflection, gl_FragCoord.xy / uViewport).rgb;
#endif
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#ifdef NORMAL_MAP
    // No tangents in the meshes: the frame comes from how position and uv change on screen.
    vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
    vec2 duv1 = dFdx(vUv), duv2 = dFdy(vUv);
    vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-12));
    vec3 tn = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
    tn.xy *= uBumpScale;
    n = normalize(mat3(t * scale, b * scale, n) * tn);
#endif
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(v - uLightDir);
    float spec = uGloss * pow(max(dot(n, h), 0.0), 8.0 + uGloss * 56.0) * 0.5;
    vec3 specColor = mix(vec3(1.0), albedo.rgb, uMetallic);
    vec3 lit = albedo.rgb * (uAmbient * (1.0 + uMetallic) + uLightColor * diffuse * (1.0 - 0.6 * uMetallic)) +
               uLightColor * specColor * spec;
    vec3 rgb = mix(lit, albedo.rgb, clamp(uEmission, 0.0, 1.0));
#ifdef EMISSION_MAP
    rgb += uEmissive * texture(uEmissionMap, vUv).rgb;
#else
    rgb += uEmissive;
#endif
#ifdef FOG
    float d = length(uCameraPos - vWorld) * uFogDensity;
    float f = clamp(exp(-d * d), 0.0, 1.0);
    rgb = mix(uFogColor.rgb, rgb, f);
#endif
    fragColor = vec4(rgb, albedo.a);
}
)";

// The sky: a gradient by the view direction's height, drawn behind everything.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;   // without the camera's position
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uGround;
uniform vec3 uSunDir;        // towards the sun
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(clamp(y, 0.0, 1.0), 0.6))
                      : mix(uHorizon.rgb, uGround.rgb, clamp(-y * 6.0, 0.0, 1.0));
    float sun = pow(max(dot(dir, uSunDir), 0.0), 600.0);
    fragColor = vec4(c + uSunColor * sun, 1.0);
}
)";

// Sprites: particles, 3D text and the user interface. Textures with one channel (font
// atlases) give the alpha only.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = uAlphaOnly == 1 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

}  // namespace paddock::glsl

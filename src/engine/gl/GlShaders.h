#pragma once
// The renderer's GLSL 3.30 programs.
namespace paddock::glsl {

// Meshes and terrain: one directional light, ambient, exponential-squared fog.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;  // inverse transpose of uModel
uniform mat4 uView;
uniform mat4 uProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv;
    gl_Position = uProj * uView * w;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec4 uTexST;          // tiling xy, offset zw
uniform vec3 uLightDir;       // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uEmission;      // 1: unlit, shows its own colour (lamps, flames)
uniform float uGloss;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform float uFogDensity;    // 0: no fog
uniform int uTerrain;
uniform sampler2D uSplat;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uLayerST[4];     // world metres per tile xy, offset zw
uniform int uLayerCount;
uniform sampler2D uReflection;  // "_ReflectionTex": a mirror's picture, sampled on screen
uniform int uHasReflection;
uniform vec2 uViewport;
out vec4 fragColor;
vec4 layer(sampler2D t, vec4 st) {
    return texture(t, (vWorld.xz + st.zw) / st.xy);
}
void main() {
    vec4 albedo;
    if (uTerrain == 1) {
        vec4 w = texture(uSplat, vUv);
        albedo = layer(uLayer0, uLayerST[0]) * w.r;
        if (uLayerCount > 1) albedo += layer(uLayer1, uLayerST[1]) * w.g;
        if (uLayerCount > 2) albedo += layer(uLayer2, uLayerST[2]) * w.b;
        if (uLayerCount > 3) albedo += layer(uLayer3, uLayerST[3]) * w.a;
        float sum = w.r + (uLayerCount > 1 ? w.g : 0.0) + (uLayerCount > 2 ? w.b : 0.0) + (uLayerCount > 3 ? w.a : 0.0);
        albedo = sum > 0.001 ? albedo / sum : layer(uLayer0, uLayerST[0]);
        albedo.a = 1.0;
        albedo *= uColor;
    } else {
        albedo = texture(uTex, vUv * uTexST.xy + uTexST.zw) * uColor;
        if (uHasReflection == 1) albedo.rgb *= texture(uReflection, gl_FragCoord.xy / uViewport).rgb;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(v - uLightDir);
    float spec = uGloss * pow(max(dot(n, h), 0.0), 8.0 + uGloss * 56.0) * 0.5;
    vec3 lit = albedo.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * spec;
    vec3 rgb = mix(lit, albedo.rgb, clamp(uEmission, 0.0, 1.0));
    if (uFogDensity > 0.0) {
        float d = length(uCameraPos - vWorld) * uFogDensity;
        float f = clamp(exp(-d * d), 0.0, 1.0);
        rgb = mix(uFogColor.rgb, rgb, f);
    }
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

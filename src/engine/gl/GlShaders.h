/*
 * GLSL sources kept as string constants, to be compiled at run time. The lit pair is a template
 * that needs kVersion and its defines put in front; the other programs are complete as they stand.
 * The lit and shadow vertex shaders agree on attribute 0 and on the model matrix in 3 to 6, so one
 * mesh's vertex array serves both, while sprites have a layout of their own. Uniforms are set by
 * name from C++, so a rename has to be made on both sides. Colours are written as the screen shows
 * them, so a target that encoded sRGB itself would brighten them twice.
 */
#pragma once
// The renderer's GLSL 3.30 programs.
namespace paddock::glsl {

// Kept apart from the lit sources because GLSL wants #version ahead of everything but blanks and
// comments, while the variant's defines have to stand before the code that tests them. The order
// is therefore kVersion, the defines, then kLitVertex or kLitFragment. The newline at the end
// closes the directive; without it the first #define would run on in the same line and the shader
// would not compile. Both stages of a program need the same treatment, as neither lit source names
// a version itself.
inline constexpr const char* kVersion = "#version 330 core\n";

// Meshes and terrain, lit in linear light: one directional light (with the sun's shadow map),
// ambient light from the sky and the ground, a normalised Blinn-Phong highlight by glossiness
// with Fresnel (metals take its colour from their own), the sky mirrored in glossy paint,
// exponential-squared fog and emission. Built in variants (GlLitProgram) by the defines
// TERRAIN (with LAYERS 1..4), TEXTURE, REFLECTION, FOG, EMISSION_MAP, NORMAL_MAP, SHADOW and
// SOFT_SHADOW after kVersion; the model matrix, normal matrix and colour come per instance.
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
out vec3 vLinearColor;  // the colour in linear light: once a vertex, not once a pixel
void main() {
    vec4 w = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vUv = aUv;
    vColor = aColor;
    vLinearColor = pow(max(aColor.rgb, vec3(0.0)), vec3(2.2));
    gl_Position = uProj * uView * w;
}
)";

// Splat weights are divided by their sum, so 0.5 and 0.25 count as two thirds and one third; with
// a sum near zero the first layer stands alone. With cascade ends of 22.5, 90 and 0 m, a point 50
// m deep uses the second cascade; one at 100 m falls to the third, whose end of 0 returns full
// sun. The fade there runs from 72 to 90 m. Faces turned from the sun skip the shadow look-up. The
// 1e-12 keeps the normal-map frame finite where uv does not change. Fog leaves 37 % of the colour
// where distance times density is 1.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vLinearColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;       // the way the light travels
uniform vec3 uLightColor;     // linear
uniform vec3 uAmbient;        // linear
uniform vec3 uSkyAmbient;     // linear: the light from the sky above (up) and the ground (down)
uniform vec3 uGroundAmbient;
uniform float uEmission;      // 1: unlit, shows its own colour (lamps, flames)
uniform float uGloss;
uniform vec2 uHighlight;      // from the gloss: the highlight's exponent and its normalisation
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
#ifdef SHADOW
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix[3];  // world to each cascade's place in the atlas and its depth
uniform vec3 uCascadeEnd;       // view depth (m) where each cascade ends; 0: none
uniform vec3 uNormalOffset;     // (m) per cascade: about a texel and a half
uniform vec3 uCameraForward;
uniform vec2 uShadowTexel;      // one texel of the atlas
#endif
out vec4 fragColor;
vec4 layer(sampler2D t, vec4 st) {
    return texture(t, (vWorld.xz + st.zw) / st.xy);
}
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toScreen(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
// Software GL makes every pow two series expansions; a fifth power is three products.
float pow5(float x) {
    float x2 = x * x;
    return x2 * x2 * x;
}
#ifdef SHADOW
// 1 in the sun, 0 in shadow: one hardware-compared tap filters 2x2 texels; four of them
// (SOFT_SHADOW) make a softer 3x3 texel edge.
float sunlight(vec3 geometric, float ndl) {
    float depth = dot(vWorld - uCameraPos, uCameraForward);
    int c = depth < uCascadeEnd.x ? 0 : (depth < uCascadeEnd.y ? 1 : 2);
    float end = c == 0 ? uCascadeEnd.x : (c == 1 ? uCascadeEnd.y : uCascadeEnd.z);
    if (depth >= end) return 1.0;
    float offset = c == 0 ? uNormalOffset.x : (c == 1 ? uNormalOffset.y : uNormalOffset.z);
    // Further along the normal where the light grazes, where a texel spans more depth.
    vec3 p = vWorld + geometric * offset * (1.0 + 2.0 * (1.0 - ndl));
    vec3 s = (uShadowMatrix[c] * vec4(p, 1.0)).xyz;
#ifdef SOFT_SHADOW
    vec2 d = 0.5 * uShadowTexel;
    float lit = texture(uShadowMap, vec3(s.xy + vec2(-d.x, -d.y), s.z)) +
                texture(uShadowMap, vec3(s.xy + vec2(d.x, -d.y), s.z)) +
                texture(uShadowMap, vec3(s.xy + vec2(-d.x, d.y), s.z)) +
                texture(uShadowMap, vec3(s.xy + vec2(d.x, d.y), s.z));
    lit *= 0.25;
#else
    float lit = texture(uShadowMap, s);
#endif
    // The last cascade fades out instead of ending in a line.
    float last = max(max(uCascadeEnd.x, uCascadeEnd.y), uCascadeEnd.z);
    return mix(lit, 1.0, smoothstep(0.8 * last, last, depth));
}
#endif
void main() {
    // What the textures give (as the screen shows it), times the vertex colour; the colour is
    // taken to linear light apart, as (a b)^2.2 = a^2.2 b^2.2.
    vec3 sampled = vec3(1.0);
    float alpha = vColor.a;
#ifdef TERRAIN
    vec4 w = texture(uSplat, vUv);
    vec4 first = layer(uLayer0, uLayerST[0]);
    vec4 blend = first * w.r;
    float sum = w.r;
#if LAYERS > 1
    blend += layer(uLayer1, uLayerST[1]) * w.g;
    sum += w.g;
#endif
#if LAYERS > 2
    blend += layer(uLayer2, uLayerST[2]) * w.b;
    sum += w.b;
#endif
#if LAYERS > 3
    blend += layer(uLayer3, uLayerST[3]) * w.a;
    sum += w.a;
#endif
    sampled = sum > 0.001 ? blend.rgb / sum : first.rgb;
#else
#ifdef TEXTURE
    vec4 t = texture(uTex, vUv);
    sampled = t.rgb;
    alpha *= t.a;
#endif
#ifdef REFLECTION
    sampled *= texture(uReflection, gl_FragCoord.xy / uViewport).rgb;
#endif
#endif
    vec4 albedo = vec4(sampled * vColor.rgb, alpha);
#if defined(TERRAIN) || defined(TEXTURE) || defined(REFLECTION)
    vec3 base = toLinear(sampled) * vLinearColor;
#else
    vec3 base = vLinearColor;
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 geometric = n;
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
    // Lit in linear light: colours come in as the screen shows them and go back so at the end.
    vec3 sun = uLightColor;
    float ndl = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOW
    float shade = ndl > 0.0 ? sunlight(geometric, max(dot(geometric, -uLightDir), 0.0)) : 0.0;
#else
    float shade = 1.0;
#endif
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(v - uLightDir);
    float ndh = max(dot(n, h), 0.0);
    float ndv = max(dot(n, v), 0.0);
    // Blinn-Phong normalised so a glossy highlight is small and bright, a rough one wide and
    // dim; Schlick's Fresnel from 4 % (paint, rubber) to the metal's own colour.
    vec3 f0 = mix(vec3(0.04), base, uMetallic);
    vec3 fresnel = f0 + (1.0 - f0) * pow5(1.0 - max(dot(v, h), 0.0));
    vec3 spec = fresnel * uHighlight.y * pow(ndh, uHighlight.x) * ndl;
    // The sky above and the ground below light the side each faces; glossy surfaces mirror
    // the sky at grazing angles.
    vec3 sky = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 ambient = uAmbient * sky;
    vec3 skyFresnel = f0 + (1.0 - f0) * pow5(1.0 - ndv);
    vec3 mirrored = skyFresnel * uGloss * uGloss * mix(uGroundAmbient, uSkyAmbient,
                                                       reflect(-v, n).y * 0.5 + 0.5) * uAmbient;
    vec3 diffuse = base * (1.0 - uMetallic) * (ambient + sun * ndl * shade) +
                   base * uMetallic * ambient * 0.5;
    vec3 lit = diffuse + sun * spec * shade + mirrored;
    vec3 rgb = mix(toScreen(lit), albedo.rgb, clamp(uEmission, 0.0, 1.0));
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

// The sun's shadow map: depth only, the model matrix per instance.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightClip;
void main() {
    gl_Position = uLightClip * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPos, 1.0));
}
)";

// The body is empty because the depth comes from gl_Position through the fixed part of the
// pipeline, and the shadow framebuffer has no colour attachment to write to. Writing gl_FragDepth
// here would replace the depth that the polygon offset in GlShadowMap::Draw has already pushed
// back, and lit surfaces would start to shadow themselves; it would also stop the hardware from
// testing depth early. No texture is read, so a caster's shadow has the full outline of its
// triangles whatever its texture's alpha says. Materials that should let light pass are left out
// beforehand, by CastsShadow.
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky: a gradient by the view direction's height, the sun's disc and glow where the light
// comes from, and clouds on a layer high above, from value noise (the same sky every frame).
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
uniform float uCloudCover;   // 0 clear .. 1 overcast
uniform vec4 uCloudColor;
out vec4 fragColor;
float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(clamp(y, 0.0, 1.0), 0.6))
                      : mix(uHorizon.rgb, uGround.rgb, clamp(-y * 6.0, 0.0, 1.0));
    float toSun = max(dot(dir, uSunDir), 0.0);
    // A wide glow round the sun, brighter towards the horizon.
    c += uSunColor * (0.25 * pow(toSun, 8.0) + 0.2 * pow(toSun, 64.0));
    float cover = 0.0;
    if (y > 0.0 && uCloudCover > 0.0) {
        // Where the view meets a flat layer of cloud; thinner towards the horizon.
        vec2 p = dir.xz / (y + 0.08) * 1.6;
        float n = 0.5 * noise(p) + 0.25 * noise(p * 2.03 + 7.1) + 0.125 * noise(p * 4.01 + 3.7) +
                  0.0625 * noise(p * 8.05 + 1.3);
        cover = smoothstep(1.0 - uCloudCover, 1.15 - 0.5 * uCloudCover, n);
        cover *= smoothstep(0.0, 0.12, y);
        // Lit from the sun's side, grey in their thick middles.
        vec3 cloud = uCloudColor.rgb * (0.78 + 0.22 * toSun) * (1.0 - 0.25 * smoothstep(0.6, 1.0, n));
        c = mix(c, cloud, cover * uCloudColor.a);
    }
    // The sun's disc, with a soft rim; clouds in front of it dim it.
    float disc = smoothstep(0.9994, 0.9997, toSun);
    c += uSunColor * disc * 2.0 * (1.0 - cover);
    fragColor = vec4(c, 1.0);
}
)";

// Edge smoothing of a finished picture: the brightness of the four diagonal neighbours gives
// the edge's direction; the pixel takes the mean of reads along it, unless that leaves the
// neighbourhood's range (then the shorter span's).
inline constexpr const char* kFxaaVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// A pixel is left alone when its contrast is under an eighth of the brightest luma, or under
// 0.0312 in dark places. Take white above and black below: dir is (-2, 0), along the edge. The
// reduce term is 0.0625, so the quotient is -32, clamped to -8 texels. Then a reads 1.33 texels to
// either side, and b adds reads 4 texels out. If b's luma leaves the range of the five pixels, the
// long span has crossed into something else and a is used. The reduce term also prevents a
// division by zero when dir has a zero component. The centre is kept one texel inside the picture
// so its diagonal neighbours exist.
inline constexpr const char* kFxaaFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec4 uTexel;  // xy: one texel
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 t = uTexel.xy;
    // The neighbours are whole texels away: plain reads, no filtering (cheaper in software).
    ivec2 size = textureSize(uScene, 0);
    ivec2 c = clamp(ivec2(vUv * vec2(size)), ivec2(1), max(size - 2, ivec2(1)));
    vec3 m = texelFetch(uScene, c, 0).rgb;
    float lNW = luma(texelFetch(uScene, c + ivec2(-1, 1), 0).rgb);
    float lNE = luma(texelFetch(uScene, c + ivec2(1, 1), 0).rgb);
    float lSW = luma(texelFetch(uScene, c + ivec2(-1, -1), 0).rgb);
    float lSE = luma(texelFetch(uScene, c + ivec2(1, -1), 0).rgb);
    float lM = luma(m);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.0312, lMax * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * t;
    vec3 a = 0.5 * (texture(uScene, vUv - dir / 6.0).rgb + texture(uScene, vUv + dir / 6.0).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb +
                               texture(uScene, vUv + dir * 0.5).rgb);
    float lB = luma(b);
    fragColor = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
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

// A one-channel texture samples as (r, 0, 0, 1), which the plain product would show as a reddish
// opaque box; with uAlphaOnly at 1 the red value scales the vertex alpha instead, and the colour
// is the vertex's own. A glyph edge of 0.5 under an alpha of 0.8 gives 0.4. The colour is not
// multiplied by that alpha here, so the blend function has to do it. Being a uniform, uAlphaOnly
// holds for a whole draw call, so text and coloured sprites cannot share one. Nothing is
// discarded: with depth writes on, the clear corners of a quad would hide what is drawn behind
// them later.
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

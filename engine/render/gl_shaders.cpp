#include "engine/render/gl_shaders.h"

// The uniform block and the fog function are pasted into each program's source that
// needs them.
#define NF_SCENE_BLOCK                                             \
  "layout(std140) uniform Scene {\n"                               \
  "  mat4 uClipFromWorld;\n"                                       \
  "  vec4 uCameraPosition;\n"                                      \
  "  vec4 uCameraRight;\n"                                         \
  "  vec4 uCameraUp;\n"                                            \
  "  vec4 uAmbient;\n"                                             \
  "  vec4 uFogColor;\n"                                            \
  "  vec4 uFogParams;\n"                                           \
  "  ivec4 uCounts;\n"                                             \
  "  vec4 uDirectionalToLight[4];\n"                               \
  "  vec4 uDirectionalColor[4];\n"                                 \
  "  vec4 uPointPosition[64];\n"                                   \
  "  vec4 uPointColor[64];\n"                                      \
  "};\n"

// The functions below branch on uniforms with loops that run once or not at all: a
// software rasteriser shades pixel blocks in lock step and runs both sides of a plain
// if, but skips a loop that no pixel of the block enters.

// The brightness setting on a scene colour: raised to 1 / gamma (uAmbient.w); at the
// default of 1 the power is skipped.
#define NF_BRIGHTNESS_FUNCTION                                                           \
  "vec3 Brightened(vec3 c) {\n"                                                          \
  "  for (int once = (uAmbient.w != 1.0) ? 0 : 1; once < 1; ++once) {\n"                 \
  "    c = pow(max(c, vec3(0.0)), vec3(uAmbient.w));\n"                                  \
  "  }\n"                                                                                \
  "  return c;\n"                                                                        \
  "}\n"

// Share of the surface's own colour left after fog at `dist` metres; only the fog mode
// in use is computed.
#define NF_FOG_FUNCTION                                                                  \
  "float FogVisibility(float dist) {\n"                                                  \
  "  int mode = int(uFogParams.x + 0.5);\n"                                              \
  "  float visibility = 1.0;\n"                                                          \
  "  for (int once = (mode == 1) ? 0 : 1; once < 1; ++once) {\n"                         \
  "    visibility = clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);\n" \
  "  }\n"                                                                                \
  "  for (int once = (mode >= 2) ? 0 : 1; once < 1; ++once) {\n"                         \
  "    float k = uFogParams.w * dist;\n"                                                 \
  "    visibility = exp(-(mode == 3 ? k * k : k));\n"                                    \
  "  }\n"                                                                                \
  "  return visibility;\n"                                                               \
  "}\n"

namespace nf::glsl {

static_assert(kMaxDirectionalLights == 4 && kMaxPointLights == 64 && kMaxPointLightsPerDraw == 8,
              "the GLSL block sizes above are written out");

const char* const kMeshVertex = NF_SCENE_BLOCK R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;
layout(location = 7) in uvec2 aLights;
uniform vec4 uTexTransform;  // xy repeats, zw offset
uniform float uWorldUv;      // 1: texture laid on in world space along the facing axis
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
flat out uvec2 vLights;
void main() {
  mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
  vec4 p = world * vec4(aPosition, 1.0);
  vec3 n = normalize(transpose(inverse(mat3(world))) * aNormal);
  vec2 uv = aUv;
  if (uWorldUv > 0.5) {
    vec3 a = abs(n);
    uv = (a.x >= a.y && a.x >= a.z) ? p.zy : ((a.y >= a.z) ? p.xz : p.xy);
  }
  vWorldPosition = p.xyz;
  vNormal = n;
  vUv = uv * uTexTransform.xy + uTexTransform.zw;
  vLights = aLights;
  gl_Position = uClipFromWorld * p;
}
)";

// Lit surfaces. Compiled twice: with GLOSSY defined for materials with a "_Glossiness"
// above 0 (Blinn-Phong highlights), and without for matte ones, which is most of a
// level; the software rasteriser pays for every instruction on every pixel.
const char* const kLitFragment = NF_SCENE_BLOCK NF_FOG_FUNCTION NF_BRIGHTNESS_FUNCTION R"(
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;  // 0 matte .. 1 polished
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
flat in uvec2 vLights;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 base = texture(uMainTex, vUv) * uColor;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = uCameraPosition.xyz - vWorldPosition;
  float dist = length(toEye);
  vec3 view = toEye / max(dist, 1e-4);
#ifdef GLOSSY
  float shininess = exp2(1.0 + uGloss * 9.0);
#endif
  vec3 diffuse = uAmbient.rgb;
  vec3 specular = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    if (i >= uCounts.x) break;
    vec3 l = uDirectionalToLight[i].xyz;
    diffuse += uDirectionalColor[i].rgb * max(dot(n, l), 0.0);
#ifdef GLOSSY
    specular += uDirectionalColor[i].rgb * pow(max(dot(n, normalize(l + view)), 0.0), shininess) * uGloss;
#endif
  }
  for (int i = 0; i < 8; ++i) {
    uint word = (i < 4) ? vLights.x : vLights.y;
    uint index = (word >> uint(8 * (i & 3))) & 255u;
    if (index == 255u) break;
    vec3 toLight = uPointPosition[index].xyz - vWorldPosition;
    float d2 = max(dot(toLight, toLight), 1e-6);
    float x2 = d2 * uPointPosition[index].w;
    // A loop that runs once in range and not at all beyond it: a software rasteriser
    // shades pixel blocks in lock step and skips a loop only when no pixel of the block
    // enters it, where it would run a plain if for every pixel.
    for (int once = (x2 < 1.0) ? 0 : 1; once < 1; ++once) {
      float window = 1.0 - x2;
      float falloff = window * window / (1.0 + 5.0 * x2);
      vec3 l = toLight * inversesqrt(d2);
      vec3 radiance = uPointColor[index].rgb * falloff;
      diffuse += radiance * max(dot(n, l), 0.0);
#ifdef GLOSSY
      specular += radiance * pow(max(dot(n, normalize(l + view)), 0.0), shininess) * uGloss;
#endif
    }
  }
  vec3 color = base.rgb * diffuse + specular + uEmission;
  fragColor = vec4(Brightened(mix(uFogColor.rgb, color, FogVisibility(dist))), base.a);
}
)";

const char* const kUnlitFragment = NF_SCENE_BLOCK NF_FOG_FUNCTION NF_BRIGHTNESS_FUNCTION R"(
uniform sampler2D uMainTex;
uniform vec4 uColor;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
flat in uvec2 vLights;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 base = texture(uMainTex, vUv) * uColor;
  float dist = length(uCameraPosition.xyz - vWorldPosition);
  fragColor = vec4(Brightened(mix(uFogColor.rgb, base.rgb, FogVisibility(dist))), base.a);
}
)";

const char* const kParticleVertex = NF_SCENE_BLOCK R"(
layout(location = 0) in vec2 aCorner;  // -0.5..0.5, x right and y up as the camera sees it
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
  float c = cos(aRotation);
  float s = sin(aRotation);
  vec2 k = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c) * aCenterSize.w;
  vec3 p = aCenterSize.xyz + uCameraRight.xyz * k.x + uCameraUp.xyz * k.y;
  vUv = aCorner + 0.5;
  vColor = aColor;
  vDistance = length(p - uCameraPosition.xyz);
  gl_Position = uClipFromWorld * vec4(p, 1.0);
}
)";

const char* const kParticleFragment = NF_SCENE_BLOCK NF_FOG_FUNCTION NF_BRIGHTNESS_FUNCTION R"(
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uAdditive;  // 1: premultiplied for ONE, ONE blending; fog fades it out
uniform float uCoverage;  // 1: the texture holds coverage in red (a world-space canvas's font atlas)
in vec2 vUv;
in vec4 vColor;
in float vDistance;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 texel = texture(uMainTex, vUv);
  if (uCoverage > 0.5) texel = vec4(1.0, 1.0, 1.0, texel.r);
  vec4 c = texel * uColor * vColor;
  float visible = FogVisibility(vDistance);
  if (uAdditive > 0.5) {
    fragColor = vec4(Brightened(c.rgb) * c.a * visible, 0.0);
  } else {
    fragColor = vec4(Brightened(mix(uFogColor.rgb, c.rgb, visible)), c.a);
  }
}
)";

// A triangle covering the viewport at the far plane (depth 1), so the sky shows only
// where nothing was drawn, whatever the camera's far clip. Its corners (-1, -1),
// (-1, 3), (3, -1) run clockwise, a front face like every other.
const char* const kSkyVertex = R"(
uniform mat4 uWorldFromClip;  // inverse of projection × view rotation
out vec4 vDirection;
void main() {
  vec2 p = vec2(float((gl_VertexID & 2) * 2 - 1), float((gl_VertexID & 1) * 4 - 1));
  vDirection = uWorldFromClip * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
uniform samplerCube uSky;
uniform vec4 uTint;
uniform float uExposure;
in vec4 vDirection;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection.xyz / vDirection.w);
  fragColor = vec4(texture(uSky, d).rgb * uTint.rgb * uExposure, 1.0);
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels from the top left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
uniform sampler2D uTexture;
uniform float uCoverage;  // 1: the texture holds coverage in red (a font atlas), drawn as white with that alpha
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv);
  if (uCoverage > 0.5) texel = vec4(1.0, 1.0, 1.0, texel.r);
  fragColor = texel * vColor;
}
)";

// The UI of world-space canvases: unlit, faded by the fog like the meshes around it. Its
// outputs are the particle program's inputs, whose fragment stage it shares.
const char* const kUiWorldVertex = NF_SCENE_BLOCK R"(
layout(location = 0) in vec3 aPosition;  // world space
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
  vUv = aUv;
  vColor = aColor;
  vDistance = length(aPosition - uCameraPosition.xyz);
  gl_Position = uClipFromWorld * vec4(aPosition, 1.0);
}
)";

#undef NF_SCENE_BLOCK
#undef NF_FOG_FUNCTION
#undef NF_BRIGHTNESS_FUNCTION

}  // namespace nf::glsl

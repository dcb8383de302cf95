// The renderer's GLSL (without version lines; GlProgram adds them) and the C++ mirror of
// the per-camera uniform block every 3D program reads. Internal to the renderer.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/render_frame.h"

namespace nf::glsl {

// Uniform block "Scene" in std140 layout: only vec4-sized members, so the C++ struct
// packs identically. Written once per camera.
struct SceneBlock {
  Matrix4 clipFromWorld;
  Vector4 cameraPosition;  // xyz
  Vector4 cameraRight;     // xyz, world space
  Vector4 cameraUp;        // xyz, world space
  Vector4 ambient;         // rgb; w: the brightness exponent, 1 / gamma
  Vector4 fogColor;        // rgb
  Vector4 fogParams;       // x mode (0 off, 1 linear, 2 exp, 3 exp²), y start, z end, w density
  glm::ivec4 counts;       // x directional lights
  Vector4 directionalToLight[kMaxDirectionalLights];  // xyz unit vector towards the light
  Vector4 directionalColor[kMaxDirectionalLights];    // rgb × intensity
  Vector4 pointPosition[kMaxPointLights];             // xyz, w = 1 / range²
  Vector4 pointColor[kMaxPointLights];                // rgb × intensity
};
static_assert(sizeof(SceneBlock) == 64 + 16 * 7 + 32 * kMaxDirectionalLights + 32 * kMaxPointLights);

inline constexpr unsigned kSceneBinding = 0;

// Per-instance data of the mesh programs: the world matrix and up to eight point-light
// indices (one byte each, 255 = none), four to a word.
struct Instance {
  float world[16];
  std::uint32_t lights[2];
};
static_assert(sizeof(Instance) == 72);

// Per-particle data of the particle program.
struct ParticleInstance {
  float centerSize[4];  // xyz centre, w size
  float color[4];
  float rotation;       // radians
};
static_assert(sizeof(ParticleInstance) == 36);

extern const char* const kMeshVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiWorldVertex;  // with kParticleFragment

}  // namespace nf::glsl

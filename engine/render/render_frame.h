// Everything one frame draws, as plain data: cameras, meshes with materials and world
// matrices, lights, ambient light, fog, the sky, particles and the screen UI. Scene
// components fill a RenderFrame each frame; the Renderer draws it and keeps none of it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/ui_batch.h"

namespace nf {

enum class CameraClear {
  Skybox,      // depth cleared, the frame's sky behind everything (background colour without one)
  SolidColor,  // colour and depth cleared to the background colour
  DepthOnly,   // earlier cameras' pixels stay; this camera's scene is drawn over them
  Nothing,     // neither colour nor depth cleared
};

// A part of the frame, as fractions of its size from the bottom left.
struct ViewportRect {
  float x = 0;
  float y = 0;
  float width = 1;
  float height = 1;
};

struct RenderCamera {
  Vector3 position{0};                     // world space
  Quaternion rotation = IdentityRotation();  // looks along its +Z, up along its +Y
  float fieldOfView = 60;   // vertical, degrees, 1–179
  float nearClip = 0.3f;    // metres, > 0
  float farClip = 1000;     // metres, > nearClip; nothing beyond is drawn (the sky is)
  float aspect = 0;         // width / height; 0 takes the viewport's
  ViewportRect viewport;
  CameraClear clear = CameraClear::Skybox;
  Color background{0, 0, 0, 1};  // SolidColor clear, and Skybox without a sky
  float depth = 0;               // cameras draw in increasing depth; equal depths keep list order
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: draws items on layer n
};

struct DrawItem {
  std::shared_ptr<const Mesh> mesh;
  // A Lit or Unlit shader's, or a Particle shader's (drawn unlit with its blending, as
  // for a muzzle-flash mesh); Sky and UI shaders, or unknown names, draw nothing here.
  std::shared_ptr<const Material> material;
  Matrix4 world{1};  // local to world
  int layer = 0;     // 0–31, matched against cameras' culling masks
};

struct PointLight {
  Vector3 position{0};     // world space
  Color color{1, 1, 1, 1};
  float range = 10;        // metres; no light at or beyond it
  float intensity = 1;     // multiplies the colour
};

struct DirectionalLight {
  Vector3 direction{0, -1, 0};  // the way the light travels, world space (need not be unit)
  Color color{1, 1, 1, 1};
  float intensity = 1;
};

enum class FogMode {
  Off,
  Linear,              // none before `start`, all fog at `end` (metres from the camera)
  Exponential,         // 1 - e^(-density × distance)
  ExponentialSquared,  // 1 - e^(-(density × distance)²)
};

struct Fog {
  FogMode mode = FogMode::Off;
  Color color{0.5f, 0.5f, 0.5f, 1};
  float start = 0;       // Linear: metres
  float end = 300;       // Linear: metres, > start
  float density = 0.01f; // Exponential modes: per metre
};

struct ParticleQuad {
  Vector3 position{0};  // world space centre
  float size = 1;       // metres, side of the square
  Color color{1, 1, 1, 1};
  float rotation = 0;   // degrees counter-clockwise as seen by the camera
};

// Particles sharing a material ("Particles/Additive" adds, "Particles/Alpha Blended" blends).
struct ParticleBatch {
  std::shared_ptr<const Material> material;
  std::vector<ParticleQuad> quads;
  int layer = 0;  // 0–31, matched against cameras' culling masks
};

// The limits the renderer honours; more of anything is ignored (RenderStats counts it).
inline constexpr int kMaxDirectionalLights = 4;
inline constexpr int kMaxPointLights = 64;        // per frame
inline constexpr int kMaxPointLightsPerDraw = 8;  // the strongest at each item

struct RenderFrame {
  std::vector<RenderCamera> cameras;
  std::vector<DrawItem> items;
  std::vector<PointLight> pointLights;
  std::vector<DirectionalLight> directionalLights;
  Color ambient{0.2f, 0.2f, 0.2f, 1};  // light on every lit surface from all around
  Fog fog;
  std::shared_ptr<const Material> sky;  // a "Skybox/Cubemap" material, or none
  std::vector<ParticleBatch> particles;
  UiBatch ui;  // its screen UI over everything, after all cameras; its world UI by each camera
  // Quality and brightness (see RenderQuality): the share of the frame's pixels the
  // cameras draw, the point lights one lit draw takes at most, and the gamma the scene's
  // colours are raised by (above 1 brighter).
  float renderScale = 1;  // 0.25–1
  int lightsPerObject = kMaxPointLightsPerDraw;  // 0–kMaxPointLightsPerDraw
  float gamma = 1;        // > 0
};

}  // namespace nf

/*
 * Turns one RenderFrame into pixels with OpenGL. Render sizes the framebuffers, sets the common GL
 * state and clears, then SetFrameUniforms fills the frame's part of the uniform block and
 * PrepareItems lists the drawable items. DrawCamera then runs for each camera in depth order,
 * adding the camera's part of the block, uploading it and running the passes. Pixels drawn in a
 * separate scene buffer are blitted into the frame before the screen UI goes on top. Present,
 * ReadPixels and Screenshot work from the kept frame afterwards. Whatever reaches GL here needs
 * the context to be current.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>
#include <string>

#include <epoxy/gl.h>

#include "engine/render/gl_mesh_pass.h"
#include "engine/render/gl_particle_pass.h"
#include "engine/render/gl_render_target.h"
#include "engine/render/gl_resources.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/gl_sky_pass.h"
#include "engine/render/gl_ui_pass.h"
#include "engine/render/light_assignment.h"
#include "engine/render/projection.h"
#include "engine/render/texture.h"

namespace nf {
namespace {

// The result goes to the shaders as fogParams.x, so these numbers and the GLSL code that reads
// them have to agree. A mode outside the three gives 0.
float FogModeNumber(FogMode mode) {
  switch (mode) {
    case FogMode::Linear: return 1;
    case FogMode::Exponential: return 2;
    case FogMode::ExponentialSquared: return 3;
    default: return 0;
  }
}

// A camera's values made safe to project with: scene data may hold anything.
struct CameraSetup {
  glm::ivec4 viewport;  // pixels: x, y from the bottom left, width, height
  Matrix4 projection;
  Matrix4 clipFromWorld;
};

CameraSetup SetUpCamera(const RenderCamera& camera, glm::ivec2 size) {
  CameraSetup setup;
  float w = static_cast<float>(size.x);
  float h = static_cast<float>(size.y);
  // Rounds the edges, not the width, so viewports sharing an edge meet without gap or overlap: at
  // 1001 pixels a left half ends at lround(500.5) = 501 and the right half starts there, giving
  // widths of 501 and 500. Clamping trims a viewport that reaches outside the frame.
  int x0 = static_cast<int>(std::lround(std::clamp(camera.viewport.x, 0.0f, 1.0f) * w));
  int y0 = static_cast<int>(std::lround(std::clamp(camera.viewport.y, 0.0f, 1.0f) * h));
  int x1 = static_cast<int>(std::lround(std::clamp(camera.viewport.x + camera.viewport.width, 0.0f, 1.0f) * w));
  int y1 = static_cast<int>(std::lround(std::clamp(camera.viewport.y + camera.viewport.height, 0.0f, 1.0f) * h));
  setup.viewport = {x0, y0, x1 - x0, y1 - y0};
  // An empty viewport has no usable aspect, so the matrices stay uncomputed; DrawCamera makes the
  // same test before it reads them.
  if (setup.viewport.z <= 0 || setup.viewport.w <= 0) return setup;
  float aspect = camera.aspect > 0 ? camera.aspect
                                   : static_cast<float>(setup.viewport.z) / static_cast<float>(setup.viewport.w);
  float nearClip = std::max(camera.nearClip, 0.001f);
  // Keeps far beyond near, since equal planes would leave no depth range to divide by: near 0 and
  // far 0 become 0.001 and 0.001001.
  float farClip = std::max(camera.farClip, nearClip * 1.001f);
  setup.projection = ProjectionMatrix(std::clamp(camera.fieldOfView, 1.0f, 179.0f), aspect, nearClip, farClip);
  setup.clipFromWorld = setup.projection * ViewMatrix(camera.position, camera.rotation);
  return setup;
}

}  // namespace

Color FrameImage::Pixel(int x, int y) const {
  assert(x >= 0 && x < width && y >= 0 && y < height);
  // Rows are packed without padding, four bytes a pixel: in an image 10 wide, (3, 2) starts at
  // byte (2 × 10 + 3) × 4 = 92. Widening before the multiplication keeps large images from
  // overflowing int.
  std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return Color(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]) / 255.0f;
}

// Owns the GL objects behind the renderer, so it must be destroyed while the context that made
// them is still current.
struct Renderer::Impl {
  GlResources resources;
  GlRenderTarget target;       // the frame, while frames are kept readable
  GlRenderTarget sceneTarget;  // the cameras' pixels when they are not drawn into `target`
  bool framesReadable = true;
  std::unique_ptr<GlMeshPass> meshes;
  std::unique_ptr<GlParticlePass> particles;
  std::unique_ptr<GlSkyPass> sky;
  std::unique_ptr<GlUiPass> ui;
  GLuint sceneBuffer = 0;
  // CPU copy of the uniform buffer. The light and fog fields are written once a frame, the camera
  // fields again for each camera.
  glsl::SceneBlock block{};
  // Entries point into the frame's items, so they are valid only during the Render call that built
  // them. Keeping the vector as a member reuses its memory from frame to frame.
  std::vector<PreparedItem> prepared;
  std::vector<std::size_t> cameraOrder;
  RenderStats stats;

  ~Impl() {
    // The name is still 0 when Create gives up on a failed pass and drops a half-built Impl.
    if (sceneBuffer != 0) glDeleteBuffers(1, &sceneBuffer);
  }

  void SetFrameUniforms(const RenderFrame& frame);
  void PrepareItems(const RenderFrame& frame);
  void DrawCamera(const RenderFrame& frame, const RenderCamera& camera, glm::ivec2 size);
};

Result<std::unique_ptr<Renderer>> Renderer::Create() {
  const bool desktop = epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  // Epoxy reports a version as major × 10 + minor, so 33 is 3.3; the message below splits it
  // again, 21 becoming "2.1".
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    return Result<std::unique_ptr<Renderer>>::Error(
        "renderer: needs GL 3.3 core or GLES 3.0; the context offers " + std::string(desktop ? "GL " : "GLES ") +
        std::to_string(version / 10) + "." + std::to_string(version % 10));
  }
  auto impl = std::make_unique<Impl>();
  Result<std::unique_ptr<GlMeshPass>> meshes = GlMeshPass::Create();
  // Returning early destroys impl and with it the passes made so far, so a failure leaves no
  // partial renderer behind.
  if (!meshes) return meshes.status();
  impl->meshes = std::move(*meshes);
  Result<std::unique_ptr<GlParticlePass>> particles = GlParticlePass::Create();
  if (!particles) return particles.status();
  impl->particles = std::move(*particles);
  Result<std::unique_ptr<GlSkyPass>> sky = GlSkyPass::Create();
  if (!sky) return sky.status();
  impl->sky = std::move(*sky);
  Result<std::unique_ptr<GlUiPass>> ui = GlUiPass::Create();
  if (!ui) return ui.status();
  impl->ui = std::move(*ui);
  glGenBuffers(1, &impl->sceneBuffer);
  glBindBuffer(GL_UNIFORM_BUFFER, impl->sceneBuffer);
  // Reserves the storage without contents; DrawCamera writes the whole block before the first draw
  // that reads it.
  glBufferData(GL_UNIFORM_BUFFER, sizeof(glsl::SceneBlock), nullptr, GL_DYNAMIC_DRAW);
  // DrawCamera rewrites this same buffer in place, so the binding point set here need not be set
  // again for each camera or frame.
  glBindBufferBase(GL_UNIFORM_BUFFER, glsl::kSceneBinding, impl->sceneBuffer);
  if (desktop) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);  // always on in GLES 3.0
  // The constructor is private, which std::make_unique cannot reach, hence the plain new.
  return Result<std::unique_ptr<Renderer>>(std::unique_ptr<Renderer>(new Renderer(std::move(impl))));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

const RenderStats& Renderer::stats() const { return impl_->stats; }

std::string Renderer::Driver() const {
  auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    // glGetString returns null on an error, and building a std::string from null is undefined.
    return value == nullptr ? std::string("?") : std::string(reinterpret_cast<const char*>(value));
  };
  return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

int Renderer::ShaderLevel() const {
  const int version = epoxy_gl_version();
  if (!epoxy_is_desktop_gl()) return version >= 31 ? 45 : 35;
  if (version >= 43) return 50;
  return version >= 40 ? 46 : 40;
}

void Renderer::Impl::SetFrameUniforms(const RenderFrame& frame) {
  // The w component carries the exponent 1 / gamma: a gamma of 2.2 gives about 0.4545, and zero or
  // a negative gamma counts as 1, which changes nothing.
  block.ambient = Vector4(Vector3(frame.ambient), 1.0f / (frame.gamma > 0 ? frame.gamma : 1.0f));
  block.fogColor = Vector4(Vector3(frame.fog.color), 0);
  block.fogParams = {FogModeNumber(frame.fog.mode), frame.fog.start, frame.fog.end, frame.fog.density};
  int directional = std::min(static_cast<int>(frame.directionalLights.size()), kMaxDirectionalLights);
  // Lights past the limit are dropped in list order, not by brightness or distance, and the number
  // dropped is reported in the stats.
  stats.directionalLightsIgnored = static_cast<int>(frame.directionalLights.size()) - directional;
  // Just the directional lights are counted here, as point lights are picked per item in
  // PrepareItems. Array slots past the count keep values from earlier frames, so readers must stop
  // at counts.x.
  block.counts = {directional, 0, 0, 0};
  for (int i = 0; i < directional; ++i) {
    const DirectionalLight& light = frame.directionalLights[static_cast<std::size_t>(i)];
    // Negated so that the vector points from the surface towards the light instead of along its
    // rays.
    block.directionalToLight[i] = Vector4(-Normalized(light.direction), 0);
    block.directionalColor[i] = Vector4(Vector3(light.color) * light.intensity, 0);
  }
  int points = std::min(static_cast<int>(frame.pointLights.size()), kMaxPointLights);
  stats.pointLightsIgnored = static_cast<int>(frame.pointLights.size()) - points;
  for (int i = 0; i < points; ++i) {
    const PointLight& light = frame.pointLights[static_cast<std::size_t>(i)];
    float range = std::max(light.range, 1e-3f);
    // Stores the inverse squared range, 0.01 for a range of 10, which spares a division later. The
    // floor on range keeps a zero or negative one from dividing by zero or passing as a positive
    // range.
    block.pointPosition[i] = Vector4(light.position, 1 / (range * range));
    block.pointColor[i] = Vector4(Vector3(light.color) * light.intensity, 0);
  }
}

void Renderer::Impl::PrepareItems(const RenderFrame& frame) {
  prepared.clear();
  // Cut at the same limit as in SetFrameUniforms, so an index into this span is also the light's
  // slot in block.pointPosition and block.pointColor.
  std::span<const PointLight> lights(frame.pointLights.data(),
                                     std::min(frame.pointLights.size(), static_cast<std::size_t>(kMaxPointLights)));
  for (const DrawItem& item : frame.items) {
    if (item.mesh == nullptr || item.material == nullptr || item.mesh->indices().empty()) continue;
    const ShaderInfo* shader = ShaderLibrary::Find(item.material->shader);
    // Sky and UI shaders have passes of their own, so a mesh that names one is left out, as is one
    // whose shader name is unknown.
    if (shader == nullptr || shader->kind == ShaderKind::Sky || shader->kind == ShaderKind::Ui) continue;
    // The light words start as all ones, so slots that the loop below does not fill stay 0xFF;
    // unlit items keep them all.
    PreparedItem p{&item, shader, TransformBounds(item.mesh->bounds(), item.world), {0xFFFFFFFFu, 0xFFFFFFFFu}};
    if (shader->kind == ShaderKind::Lit) {
      ChosenLights chosen = ChoosePointLights(lights, p.worldBounds);
      const int count = std::min(chosen.count, frame.lightsPerObject);
      for (int k = 0; k < count; ++k) {
        // Packs four light indices to a word, lowest byte first, clearing the 0xFF before writing.
        // Indices 5, 2, 7, 1, 9 give 0x01070205 and 0xFFFFFF09. Two words hold eight slots, so
        // count must not exceed 8, and an index must fit in a byte.
        std::uint32_t& word = p.lights[k / 4];
        unsigned shift = static_cast<unsigned>(8 * (k % 4));
        word = (word & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(chosen.indices[static_cast<std::size_t>(k)]) << shift);
      }
    }
    prepared.push_back(p);
  }
}

void Renderer::Impl::DrawCamera(const RenderFrame& frame, const RenderCamera& camera, glm::ivec2 size) {
  CameraSetup setup = SetUpCamera(camera, size);
  if (setup.viewport.z <= 0 || setup.viewport.w <= 0) return;
  glViewport(setup.viewport.x, setup.viewport.y, setup.viewport.z, setup.viewport.w);

  const bool drawSky = camera.clear == CameraClear::Skybox && frame.sky != nullptr;
  if (camera.clear != CameraClear::Nothing) {
    // glClear ignores the viewport but obeys the scissor; without it this camera would wipe what
    // earlier cameras drew elsewhere in the frame.
    glEnable(GL_SCISSOR_TEST);
    glScissor(setup.viewport.x, setup.viewport.y, setup.viewport.z, setup.viewport.w);
    GLbitfield mask = GL_DEPTH_BUFFER_BIT;
    // A skybox camera falls back to its background colour when the frame has no sky. When there is
    // one, the colour clear is skipped because the sky pass fills the pixels that opaque meshes
    // leave open.
    if (camera.clear == CameraClear::SolidColor || (camera.clear == CameraClear::Skybox && !drawSky)) {
      glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
      mask |= GL_COLOR_BUFFER_BIT;
    }
    // The depth mask applies to glClear too: were it off, the old depth would stay.
    glDepthMask(GL_TRUE);
    glClear(mask);  // depth clears to GL's default of 1, the far plane
    glDisable(GL_SCISSOR_TEST);
  }

  block.clipFromWorld = setup.clipFromWorld;
  block.cameraPosition = Vector4(camera.position, 1);
  block.cameraRight = Vector4(Rotate(camera.rotation, axis::kRight), 0);
  block.cameraUp = Vector4(Rotate(camera.rotation, axis::kUp), 0);
  glBindBuffer(GL_UNIFORM_BUFFER, sceneBuffer);
  // Uploads the whole block, frame part included. GL keeps commands in order, so draws already
  // issued for an earlier camera still see that camera's values.
  glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(glsl::SceneBlock), &block);

  meshes->Prepare(prepared, Frustum(setup.clipFromWorld), camera.position, setup.projection[1][1], camera.cullingMask,
                  stats);
  // Opaque meshes lay down depth first, so the sky is shaded just where they left the far plane
  // visible. Blended meshes, particles and world UI mix with the colour already there and so must
  // follow both.
  meshes->DrawOpaque(resources, stats);
  if (drawSky) sky->Draw(*frame.sky, setup.projection, camera.rotation, resources, stats);
  meshes->DrawBlended(resources, stats);
  particles->Draw(frame.particles, camera.position, camera.cullingMask, resources, stats);
  ui->DrawWorld(frame.ui, camera.cullingMask, resources, stats);
}

Status Renderer::Render(const RenderFrame& frame, glm::ivec2 size) {
  Impl& r = *impl_;
  r.stats = RenderStats{};
  // Leaves the targets alone, so Present and ReadPixels can still use the previous readable frame,
  // though the stats are already reset.
  if (size.x <= 0 || size.y <= 0) return Status::Ok();
  // The cameras draw into the frame itself only at full scale in the renderer's own
  // framebuffer. Below full scale they draw fewer pixels into a buffer of their own, and
  // so they do for a frame drawn straight into the window, which has no depth buffer;
  // that buffer is then stretched (or copied) over the whole frame before the screen UI,
  // which keeps every pixel. The frame needs no depth then: neither the stretch nor the
  // screen UI is depth tested.
  const glm::ivec2 sceneSize = glm::max(glm::ivec2(Vector2(size) * std::clamp(frame.renderScale, 0.25f, 1.0f)), glm::ivec2(1));
  // A 1920 × 1080 frame at scale 0.5 gives a 960 × 540 scene; a scale of 0.1 is raised to 0.25 and
  // gives 480 × 270.
  const bool sceneInFrame = sceneSize == size && r.framesReadable;
  GLuint frameBuffer = 0;  // the window's back buffer
  if (r.framesReadable) {
    if (Status resized = r.target.Resize(size, sceneInFrame); !resized) return resized;
    frameBuffer = r.target.framebuffer();
  } else {
    r.target.Release();
  }
  if (sceneInFrame) {
    r.sceneTarget.Release();
  } else if (Status resized = r.sceneTarget.Resize(sceneSize); !resized) {
    return resized;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneInFrame ? frameBuffer : r.sceneTarget.framebuffer());
  // The state every pass starts from (each pass restores what it changes).
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // LEQUAL lets the sky's far-plane triangle pass where nothing was drawn
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(kFrontFacesClockwise ? GL_CW : GL_CCW);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);

  // Cameras write nothing outside their viewports; what no camera covers is black.
  glClearColor(0, 0, 0, 1);
  // Covers the whole buffer because the scissor is off, and resets depth because the depth mask is
  // on. A first camera that clears nothing therefore still starts from far depth.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  r.SetFrameUniforms(frame);
  r.PrepareItems(frame);
  r.cameraOrder.resize(frame.cameras.size());
  std::iota(r.cameraOrder.begin(), r.cameraOrder.end(), std::size_t{0});
  // Sorts indices, as the frame is const. Higher depths draw later and so on top, and the stable
  // sort keeps list order among equals: depths 1, 0, 0 draw as cameras 1, 2, 0.
  std::stable_sort(r.cameraOrder.begin(), r.cameraOrder.end(), [&](std::size_t a, std::size_t b) {
    return frame.cameras[a].depth < frame.cameras[b].depth;
  });
  for (std::size_t index : r.cameraOrder) r.DrawCamera(frame, frame.cameras[index], sceneSize);
  if (!sceneInFrame) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.sceneTarget.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffer);
    glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                      sceneSize == size ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, size.x, size.y);
  }

  r.ui->Draw(frame.ui, size, r.resources, r.stats);
  // Comes after the screen UI, the last pass of the frame to use the shared resources.
  r.resources.EndFrame();
  return Status::Ok();
}

void Renderer::Present(glm::ivec2 drawableSize) {
  if (!impl_->framesReadable) return;  // the frame is in the window already
  glm::ivec2 size = impl_->target.size();
  if (size.x <= 0 || drawableSize.x <= 0 || drawableSize.y <= 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->target.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Stretches to fill the window without keeping proportions: 800 × 600 shown at 1600 × 900 grows
  // 2 times across and 1.5 times down. Equal sizes copy pixel for pixel.
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, drawableSize.x, drawableSize.y, GL_COLOR_BUFFER_BIT,
                    size == drawableSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->target.framebuffer());
}

// Changes just the flag; the next Render allocates or releases the buffers. After switching to
// false, Present and ReadPixels stop using the kept frame at once.
void Renderer::SetFramesReadable(bool readable) { impl_->framesReadable = readable; }

FrameImage Renderer::ReadPixels() const {
  FrameImage image;
  glm::ivec2 size = impl_->target.size();
  // A width of 0 tells the caller that there is no frame, which is what Screenshot tests for.
  if (!impl_->framesReadable || size.x <= 0) return image;
  image.width = size.x;
  image.height = size.y;
  std::vector<std::uint8_t> bottomFirst(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->target.framebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
  // GL reads the bottom row first; images are stored top row first.
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  image.rgba.resize(bottomFirst.size());
  for (int y = 0; y < size.y; ++y) {
    // With three rows, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    std::copy_n(bottomFirst.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row,
                image.rgba.data() + static_cast<std::size_t>(y) * row);
  }
  return image;
}

Status Renderer::Screenshot(const std::filesystem::path& path) const {
  if (!impl_->framesReadable) {
    return Status::Error("screenshot " + path.string() + ": frames are drawn straight into the window and not kept");
  }
  FrameImage image = ReadPixels();
  if (image.width == 0) return Status::Error("screenshot " + path.string() + ": nothing has been rendered yet");
  // The frame's alpha is whatever blending left; a screenshot is opaque.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return SavePng(path, image.width, image.height, image.rgba);
}

}  // namespace nf

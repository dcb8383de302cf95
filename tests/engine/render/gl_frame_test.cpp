// One small fixture frame drawn by the GL renderer and read back. Runs only where a
// display is available (./test runs the suite under xvfb-run); skipped elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <epoxy/gl.h>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_generators.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_recipes.h"
#include "tests/engine/render/gl_test_context.h"

namespace nf {
namespace {

constexpr int kWidth = testing::kGlWidth;
constexpr int kHeight = testing::kGlHeight;
// Its luminance is (0.1 + 0.2 + 0.6) / 3 = 0.3, well under the 0.8 that the label test takes for
// white text.
const Color kSky(0.1f, 0.2f, 0.6f, 1);
const Color kFog(0.5f, 0.5f, 0.5f, 1);

// A plain mean of the channels, enough to compare brightness; it is not weighted for the eye.
float Luminance(Color c) { return (c.r + c.g + c.b) / 3; }

// Each channel must be within the tolerance by itself, and alpha is ignored, so expected colours
// may carry any alpha.
bool Near(Color a, Color b, float tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(Color c) {
  // Built with append: GCC 12 reports a false -Wrestrict for the nested "+" form.
  std::string text = "(";
  text.append(std::to_string(c.r)).append(", ").append(std::to_string(c.g)).append(", ").append(std::to_string(c.b));
  return text.append(")");
}

std::shared_ptr<Material> MakeMaterial(const char* shader, Color color) {
  auto m = std::make_shared<Material>("fixture", shader);
  m->color = color;
  return m;
}

using testing::Gl;

// Each test takes a fresh frame from Fixture(), alters what it studies, and passes it to Draw(),
// which renders it and reads it back. The renderer is shared by all tests, so a setting changed on
// it must be put back, whereas changes to a frame end with the test.
class GlFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and gtest then leaves out the test's body, so no test runs
    // with a null renderer_.
    if (Gl().renderer == nullptr) GTEST_SKIP() << Gl().unavailable;
    renderer_ = Gl().renderer.get();
    Result<std::shared_ptr<Font>> font = Font::Load(Font::kDefaultPath);
    ASSERT_TRUE(font.ok()) << font.message();
    font_ = *font;
  }

  // Camera at eye height looking along +Z; a lit box ahead, turned to show two faces,
  // with a light on its left; a far red box in linear fog; a uniform blue sky.
  RenderFrame Fixture() const {
    RenderFrame frame;
    RenderCamera camera;
    camera.position = {0, 1.5f, 0};
    camera.farClip = 100;
    frame.cameras.push_back(camera);

    // All three sky colours are equal and there are no stars, so a sky pixel in any direction can
    // be compared with kSky.
    Result<Texture> sky = GenerateTexture(
        {{"recipe", "sky"}, {"size", 8}, {"stars", 0}, {"top", {kSky.r, kSky.g, kSky.b}},
         {"horizon", {kSky.r, kSky.g, kSky.b}}, {"bottom", {kSky.r, kSky.g, kSky.b}}},
        "fixture sky");
    EXPECT_TRUE(sky.ok());
    auto skyMaterial = std::make_shared<Material>("sky", "Skybox/Cubemap");
    skyMaterial->SetTexture("_Tex", std::make_shared<const Texture>(std::move(*sky)));
    frame.sky = skyMaterial;

    // Turned by 45 degrees, the box points an edge at the camera. Half its diagonal is 0.6 * 1.414
    // = 0.85, so that edge lies at z 3.15, nearer than the fog's start at 10.
    frame.items.push_back({BuiltinMesh("Cube"), MakeMaterial("Standard", {1, 1, 1, 1}),
                           TRS({0, 1.5f, 4}, Euler(0, 45, 0), Vector3(1.2f)), 0});
    // Unlit, so its colour on screen depends on the fog alone and not on the torch or the ambient
    // light.
    frame.items.push_back({BuiltinMesh("Cube"), MakeMaterial("Unlit/Color", {1, 0, 0, 1}),
                           TRS({10, 1.5f, 35}, IdentityRotation(), Vector3(4)), 0});
    // About 2.9 m from the box's centre, inside the range of 6, and at the same height, so the
    // left face is lit and the right one turned away.
    PointLight torch;
    torch.position = {-2.5f, 1.5f, 2.5f};
    torch.color = {1, 0.9f, 0.8f, 1};
    torch.range = 6;
    torch.intensity = 2;
    frame.pointLights.push_back(torch);
    frame.ambient = {0.05f, 0.05f, 0.05f, 1};
    frame.fog.mode = FogMode::Linear;
    frame.fog.color = kFog;
    frame.fog.start = 10;
    frame.fog.end = 40;
    return frame;
  }

  FrameImage Draw(const RenderFrame& frame) {
    Status drawn = renderer_->Render(frame, {kWidth, kHeight});
    // A failed render is reported but does not stop the test here; message() is asked for only
    // when there is an error.
    EXPECT_TRUE(drawn.ok()) << (drawn.ok() ? "" : drawn.message());
    return renderer_->ReadPixels();
  }

  Renderer* renderer_ = nullptr;  // Gl()'s, alive for the whole program
  std::shared_ptr<Font> font_;
};

TEST_F(GlFrame, ShowsTheSkyAtTheTop) {
  FrameImage image = Draw(Fixture());
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  // Row 0 is the top of the image, so row 2 lies just below the upper edge.
  for (int x = 0; x < kWidth; x += 16) {
    ASSERT_TRUE(Near(image.Pixel(x, 2), kSky, 0.02f)) << "x " << x << " " << Describe(image.Pixel(x, 2));
  }
}

TEST_F(GlFrame, LightsTheBoxBrighterOnTheSideFacingTheLight) {
  FrameImage image = Draw(Fixture());
  Color centre = image.Pixel(kWidth / 2, kHeight / 2);
  // The two faces meet at the centre column, so 20 pixels to either side sample one face each.
  Color litSide = image.Pixel(kWidth / 2 - 20, kHeight / 2);
  Color farSide = image.Pixel(kWidth / 2 + 20, kHeight / 2);
  EXPECT_FALSE(Near(centre, kSky, 0.05f)) << Describe(centre);
  EXPECT_GT(Luminance(litSide), Luminance(farSide) + 0.2f) << Describe(litSide) << " vs " << Describe(farSide);
  // The far side still gets the ambient light, not black.
  EXPECT_GT(Luminance(farSide), 0.02f);
}

TEST_F(GlFrame, GreysTheFarBoxWithFogAlongEachModesCurve) {
  // The pixel looked at lies toward the red box's centre (10, 1.5, 35), on its front face
  // 33 m ahead: 34.3 m from the camera.
  const float distance = 33.0f / 35.0f * std::hypot(10.0f, 35.0f);
  struct Case {
    FogMode mode;
    float density;
    float keep;  // share of the box's own colour left
  };
  // At 34.3 m the box keeps 5.7 / 30 = 0.19 of its colour in linear fog, exp(-0.69) = 0.50 in
  // exponential and exp(-1.06) = 0.35 in squared. The linear case takes its start and end, 10 and
  // 40, from the fixture, hence its density of 0.
  const Case cases[] = {
      {FogMode::Linear, 0, (40.0f - distance) / 30.0f},
      {FogMode::Exponential, 0.02f, std::exp(-0.02f * distance)},
      {FogMode::ExponentialSquared, 0.03f, std::exp(-(0.03f * distance) * (0.03f * distance))},
  };
  // Pixels per unit of x / z for a vertical field of view of 60 degrees, half of which is 30. A
  // point at x 10, z 35 therefore lands 10 / 35 of this to the right of the centre.
  const float focal = (kHeight / 2.0f) / std::tan(glm::radians(30.0f));
  for (const Case& c : cases) {
    RenderFrame frame = Fixture();
    frame.fog.mode = c.mode;
    frame.fog.density = c.density;
    Color far = Draw(frame).Pixel(static_cast<int>(kWidth / 2.0f + 10 / 35.0f * focal), kHeight / 2);
    // For the linear case this gives red 0.5 * 0.81 + 0.19 = 0.595, with green and blue at 0.405.
    Color expected = kFog * (1 - c.keep) + Color(1, 0, 0, 1) * c.keep;
    EXPECT_TRUE(Near(far, expected, 0.03f)) << static_cast<int>(c.mode) << ": " << Describe(far) << " expected "
                                            << Describe(expected);
  }
}

TEST_F(GlFrame, BrightnessRaisesTheScenesColoursButNotTheUi) {
  RenderFrame frame = Fixture();
  // Fog would mix grey into the box, and the expected value below is that of the gamma alone.
  frame.fog.mode = FogMode::Off;
  frame.items = {{BuiltinMesh("Cube"), MakeMaterial("Unlit/Color", {0.25f, 0.25f, 0.25f, 1}),
                  TRS({0, 1.5f, 4}, IdentityRotation(), Vector3(3)), 0}};
  UiQuad quad;
  quad.rect = {0, 0, 20, 20};
  quad.color = {0.25f, 0.25f, 0.25f, 1};
  frame.ui.AddQuad(quad);
  frame.gamma = 2;
  FrameImage image = Draw(frame);
  EXPECT_NEAR(image.Pixel(kWidth / 2, kHeight / 2).r, 0.5f, 0.02f) << "0.25 raised to 1 / 2";
  EXPECT_NEAR(image.Pixel(5, 5).r, 0.25f, 0.02f) << "the screen UI keeps its colour";
}

TEST_F(GlFrame, ALowerRenderScaleStillCoversTheWholeFrame) {
  RenderFrame frame = Fixture();
  frame.renderScale = 0.5f;
  FrameImage image = Draw(frame);
  ASSERT_EQ(image.width, kWidth);
  // A half-size image left unstretched in one corner would miss this pixel or the box at the
  // centre.
  EXPECT_TRUE(Near(image.Pixel(kWidth - 2, 2), kSky, 0.03f)) << Describe(image.Pixel(kWidth - 2, 2));
  EXPECT_FALSE(Near(image.Pixel(kWidth / 2, kHeight / 2), kSky, 0.05f)) << "the box is drawn, stretched";
}

// The list passes between reduced and full scale four times, twice each way, on one renderer, so
// whatever a draw leaves attached to the buffers meets the next one.
TEST_F(GlFrame, FramesThatChangeTheirScaleEachDrawTheBoxBeforeTheSky) {
  // The frame's own buffer loses its depth below full scale and gets it back at full
  // scale; the sky, drawn after the box at the far plane, shows only where it is not.
  for (float scale : {0.5f, 1.0f, 0.75f, 1.0f, 0.5f}) {
    RenderFrame frame = Fixture();
    frame.renderScale = scale;
    FrameImage image = Draw(frame);
    EXPECT_TRUE(Near(image.Pixel(kWidth - 2, 2), kSky, 0.03f)) << scale << ": " << Describe(image.Pixel(kWidth - 2, 2));
    EXPECT_FALSE(Near(image.Pixel(kWidth / 2, kHeight / 2), kSky, 0.05f)) << scale << ": the box";
  }
}

TEST_F(GlFrame, LightsPerObjectLimitsThePointLightsOfADraw) {
  RenderFrame frame = Fixture();
  const float lit = Luminance(Draw(frame).Pixel(kWidth / 2 - 20, kHeight / 2));
  // Only the ambient light remains; the frame and the sampled pixel are otherwise the same.
  frame.lightsPerObject = 0;
  const float unlit = Luminance(Draw(frame).Pixel(kWidth / 2 - 20, kHeight / 2));
  EXPECT_GT(lit, unlit + 0.2f) << "without its point light the side facing it is dark";
}

TEST_F(GlFrame, DrawsAUiLabelWhereItBelongs) {
  RenderFrame frame = Fixture();
  UiText label;
  label.text = "NIGHT";
  label.style.size = 32;
  label.color = {1, 1, 1, 1};
  label.rect = {10, 10, 200, 50};
  frame.ui.AddText(*font_, label);
  FrameImage image = Draw(frame);
  // Laid out again with the same text, style and rect as the drawn label, to learn where its
  // glyphs should be.
  TextLayout layout = font_->Layout(label.text, label.style, label.rect);
  // Starting from reversed extremes, the first glyph replaces both corners and later ones widen
  // the box.
  Vector2 lo(1e9f);
  Vector2 hi(-1e9f);
  for (const PlacedGlyph& g : layout.glyphs) {
    lo = glm::min(lo, g.topLeft);
    hi = glm::max(hi, g.bottomRight);
  }
  int inside = 0;
  int outside = 0;
  // The label's rect ends at row 60, so 80 rows cover it with 20 to spare for catching stray text.
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Drops the sky and the dim edges of glyphs, leaving nearly white pixels to count.
      if (Luminance(image.Pixel(x, y)) < 0.8f) continue;
      // One pixel of slack on each side.
      bool inLabel = x >= lo.x - 1 && x <= hi.x + 1 && y >= lo.y - 1 && y <= hi.y + 1;
      (inLabel ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 150);
  EXPECT_EQ(outside, 0);
}

TEST_F(GlFrame, LetsEightPointLightsLightOneDraw) {
  // A wall in the dark and eight dim lights before it: each light added brightens it.
  RenderFrame frame;
  RenderCamera camera;
  camera.clear = CameraClear::SolidColor;
  frame.cameras.push_back(camera);
  frame.ambient = {0, 0, 0, 1};
  frame.items.push_back({BuiltinMesh("Cube"), MakeMaterial("Standard", {1, 1, 1, 1}),
                         TRS({0, 0, 5}, IdentityRotation(), {6, 6, 0.2f}), 0});
  // Below any brightness, so the first pass, with no lights and a black wall, succeeds.
  float previous = -1;
  for (int count = 0; count <= kMaxPointLightsPerDraw; ++count) {
    frame.pointLights.clear();
    for (int i = 0; i < count; ++i) {
      // Steps of 45 degrees put the lights on a circle of radius 1 at z 4, while the wall's face
      // is at 4.9. All are equally far from the middle of that face, so each adds the same light
      // there.
      float angle = glm::radians(45.0f * static_cast<float>(i));
      PointLight light;
      light.position = {std::cos(angle), std::sin(angle), 4};
      light.range = 10;
      // Dim enough that the sum can keep rising: once the pixel reached full white, a further
      // light would show no gain.
      light.intensity = 0.1f;
      frame.pointLights.push_back(light);
    }
    float brightness = Luminance(Draw(frame).Pixel(kWidth / 2, kHeight / 2));
    EXPECT_GT(brightness, previous + 0.02f) << count << " lights";
    previous = brightness;
  }
}

TEST_F(GlFrame, AFarClipOfOneMetreLeavesOnlyTheSky) {
  RenderFrame frame = Fixture();
  // The nearest edge of a box is at z 3.15, beyond this limit.
  frame.cameras[0].farClip = 1;
  FrameImage image = Draw(frame);
  int other = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) other += Near(image.Pixel(x, y), kSky, 0.02f) ? 0 : 1;
  }
  EXPECT_EQ(other, 0);
  // Matching pixels would also result from boxes clipped by the GPU; zero here shows that none was
  // even submitted, and that the sky is not counted as an item.
  EXPECT_EQ(renderer_->stats().itemsDrawn, 0);
}

TEST_F(GlFrame, DrawsCamerasInDepthOrderInsideTheirViewports) {
  RenderFrame frame = Fixture();
  RenderCamera overlay;
  // The viewport's y counts from the bottom while image rows count from the top, so this corner is
  // sampled at row kHeight - 5.
  overlay.viewport = {0.75f, 0, 0.25f, 0.25f};  // bottom-right corner
  overlay.clear = CameraClear::SolidColor;
  overlay.background = {0, 1, 0, 1};
  overlay.depth = 1;
  overlay.cullingMask = 0;  // draws nothing but its clear
  frame.cameras.push_back(overlay);
  FrameImage image = Draw(frame);
  EXPECT_TRUE(Near(image.Pixel(kWidth - 5, kHeight - 5), {0, 1, 0, 1}, 0.01f));
  EXPECT_TRUE(Near(image.Pixel(5, kHeight - 5), kSky, 0.02f));

  // Ordered before the main camera, the overlay is painted over by it.
  frame.cameras.back().depth = -1;
  image = Draw(frame);
  EXPECT_FALSE(Near(image.Pixel(kWidth - 5, kHeight - 5), {0, 1, 0, 1}, 0.1f));
}

TEST_F(GlFrame, AddsAdditiveParticlesOverTheSky) {
  RenderFrame frame = Fixture();
  ParticleBatch sparks;
  sparks.material = MakeMaterial("Particles/Additive", {1, 1, 1, 1});
  // Seen from the eye the quad is 2 left, 2 up and 6 ahead, about 6.6 m away and so short of the
  // fog's start at 10.
  sparks.quads.push_back({{-2, 3.5f, 6}, 1.0f, {0.5f, 0.3f, 0.1f, 1}, 0});
  frame.particles.push_back(sparks);
  FrameImage image = Draw(frame);
  // (-2, 3.5, 6) seen from (0, 1.5, 0): left of centre and above the horizon.
  const float focal = (kHeight / 2.0f) / std::tan(glm::radians(30.0f));
  int x = static_cast<int>(kWidth / 2.0f - 2 / 6.0f * focal);
  int y = static_cast<int>(kHeight / 2.0f - 2 / 6.0f * focal);
  // The expected sum is (0.6, 0.5, 0.7). No channel reaches 1, so clipping cannot hide a wrong
  // blend.
  EXPECT_TRUE(Near(image.Pixel(x, y), kSky + Color(0.5f, 0.3f, 0.1f, 0), 0.03f)) << Describe(image.Pixel(x, y));
}

TEST_F(GlFrame, BelowARenderScaleOfOneTheSceneIsStretchedAndTheScreenUiStaysSharp) {
  RenderFrame frame = Fixture();
  UiQuad line;  // one pixel wide, across the sky
  line.rect = {100, 0, 1, 20};
  line.color = {1, 1, 0, 1};
  frame.ui.AddQuad(line);
  frame.renderScale = 0.5f;
  FrameImage image = Draw(frame);
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  EXPECT_TRUE(Near(image.Pixel(100, 10), {1, 1, 0, 1}, 0.01f)) << Describe(image.Pixel(100, 10));
  // Had the UI been drawn at half size and stretched with the scene, the line would spread over
  // neighbouring columns; this one must still be plain sky.
  EXPECT_TRUE(Near(image.Pixel(101, 10), kSky, 0.02f)) << Describe(image.Pixel(101, 10));
  EXPECT_GT(Luminance(image.Pixel(kWidth / 2 - 20, kHeight / 2)), Luminance(image.Pixel(kWidth / 2 + 20, kHeight / 2)) + 0.2f)
      << "the lit box is drawn as at full scale";
}

TEST_F(GlFrame, AFrameNotKeptReadableIsDrawnStraightIntoTheWindowAsItWouldBeKept) {
  // Its destructor also runs when an ASSERT returns early, so later tests on the shared renderer
  // can still read their frames.
  struct KeepFramesAfterwards {
    Renderer* renderer;
    ~KeepFramesAfterwards() { renderer->SetFramesReadable(true); }
  } restore{renderer_};
  // The window's back buffer, read before any swap, bottom row first.
  auto readWindow = [] {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    // Framebuffer 0 is the window's own. A swap leaves the back buffer's contents undefined, so
    // this must run after Render and before any swap.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  };
  for (float scale : {1.0f, 0.5f}) {
    RenderFrame frame = Fixture();
    frame.renderScale = scale;
    UiQuad line;
    line.rect = {100, 0, 1, 20};
    line.color = {1, 1, 0, 1};
    frame.ui.AddQuad(line);
    // The reference image, drawn while frames are still kept; the same frame is then drawn
    // straight to the window.
    const FrameImage kept = Draw(frame);
    ASSERT_EQ(kept.width, kWidth);

    renderer_->SetFramesReadable(false);
    ASSERT_TRUE(renderer_->Render(frame, {kWidth, kHeight}).ok());
    const std::vector<std::uint8_t> window = readWindow();
    EXPECT_EQ(renderer_->ReadPixels().width, 0) << "nothing is kept to read";
    EXPECT_FALSE(renderer_->Screenshot(std::filesystem::temp_directory_path() / "nightfort_unkept.png").ok());
    // The next scale's Draw needs its frame kept again.
    renderer_->SetFramesReadable(true);

    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth * 3; ++x) {  // red, green and blue of each pixel
        // x counts colour bytes without alpha: x 7 is pixel 7 / 3 = 2, channel 7 % 3 = 1, its
        // green, at byte 2 * 4 + 1 = 9 of the row.
        const std::size_t keptAt = (static_cast<std::size_t>(y) * kWidth + x / 3) * 4 + x % 3;
        // The window's rows run bottom up, so row y of the kept image pairs with kHeight - 1 - y.
        const std::size_t windowAt = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x / 3) * 4 + x % 3;
        // A difference of up to 2 in 255 passes as rounding between the two paths.
        if (std::abs(int{kept.rgba[keptAt]} - int{window[windowAt]}) > 2) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "scale " << scale;
  }
}

TEST_F(GlFrame, ASphereFarAwayIsDrawnWithFewerTrianglesThanOneNearby) {
  auto drawnTriangles = [&](float distance) {
    RenderFrame frame;
    RenderCamera camera;
    // Keeps the sphere at 200 in range; clipped away, it would count no triangles.
    camera.farClip = 500;
    frame.cameras.push_back(camera);
    frame.items.push_back({BuiltinMesh("Sphere"), MakeMaterial("Standard", {1, 1, 1, 1}),
                           TRS({0, 0, distance}, IdentityRotation(), Vector3(1)), 0});
    Draw(frame);
    return renderer_->stats().triangles;
  };
  // Three indices make a triangle, so this is the whole mesh, which the sphere at 2 m must use in
  // full.
  const long long fine = static_cast<long long>(BuiltinMesh("Sphere")->indices().size() / 3);
  EXPECT_EQ(drawnTriangles(2), fine);
  const long long middle = drawnTriangles(12);
  const long long far = drawnTriangles(200);
  EXPECT_LT(middle, fine);
  EXPECT_LT(far, middle);
  // Fewer triangles must not mean none: the farthest sphere is still drawn.
  EXPECT_GT(far, 0);
}

TEST_F(GlFrame, WritesTheLastFrameAsAPngTopRowFirst) {
  RenderFrame frame = Fixture();
  UiQuad marker;
  // Yellow has no blue and the sky has 0.6, so the blue byte at (2, 2) tells a file written top
  // row first from one upside down.
  marker.rect = {0, 0, 8, 8};
  marker.color = {1, 1, 0, 1};
  frame.ui.AddQuad(marker);
  FrameImage image = Draw(frame);
  std::filesystem::path path = std::filesystem::temp_directory_path() / "nightfort_render_test.png";
  Status written = renderer_->Screenshot(path);
  ASSERT_TRUE(written.ok()) << written.message();
  Result<Texture> png = LoadPng(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(png.ok()) << png.message();
  EXPECT_EQ(png->width(), kWidth);
  EXPECT_EQ(png->Pixel(2, 2)[0], 255);  // the yellow marker at the top left
  EXPECT_EQ(png->Pixel(2, 2)[2], 0);
  // ReadPixels gives channels from 0 to 1, so the value is scaled back to a byte to compare with
  // the file, here near the bottom row.
  EXPECT_EQ(png->Pixel(2, kHeight - 3)[0], std::lround(image.Pixel(2, kHeight - 3).r * 255));
}

}  // namespace
}  // namespace nf

// draw_icons: paints the desktop icon (a fort under a full moon, two eyes glowing in its
// gate) with the game's own texture recipes — stone from "bricks", the moon's halo from
// "fog" — and writes it as PNGs of 64, 128 and 256 pixels a side. The icons it writes
// are committed under desktop/icons/ and installed with the game:
//   build/release/tools/draw_icons desktop/icons
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/texture.h"
#include "engine/render/texture_recipes.h"

namespace {

constexpr int kMasterSize = 1024;  // painted once at this size, then averaged down
constexpr int kIconSizes[] = {64, 128, 256};

struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};

Colour Mix(Colour a, Colour b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A texture's pixel at (u, v) in 0–1 from the top left, repeating.
Colour Sample(const nf::Texture& texture, float u, float v) {
  int x = static_cast<int>(std::floor(u * texture.width())) % texture.width();
  int y = static_cast<int>(std::floor(v * texture.height())) % texture.height();
  if (x < 0) x += texture.width();
  if (y < 0) y += texture.height();
  std::array<std::uint8_t, 4> p = texture.Pixel(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Inside a square of side 1 with corners rounded by `radius`.
bool InsideRoundedSquare(float u, float v, float radius) {
  float dx = std::max({radius - u, 0.0f, u - (1 - radius)});
  float dy = std::max({radius - v, 0.0f, v - (1 - radius)});
  return dx * dx + dy * dy <= radius * radius;
}

// The fort's silhouette: a curtain wall with merlons, a taller tower on the left and
// one on the right. v grows downwards.
bool InsideFort(float u, float v) {
  auto battlement = [](float u0, float u1, float top, float merlon, float x, float y) {
    if (x < u0 || x > u1 || y < top - merlon) return false;
    if (y >= top) return true;
    float width = (u1 - u0) / 7.0f;  // four merlons and three gaps
    return static_cast<int>((x - u0) / width) % 2 == 0;
  };
  return battlement(0.0f, 1.0f, 0.70f, 0.05f, u, v) || battlement(0.10f, 0.36f, 0.46f, 0.045f, u, v) ||
         battlement(0.70f, 0.90f, 0.55f, 0.04f, u, v);
}

// The gate: an arch in the wall between the towers.
bool InsideGate(float u, float v) {
  const float cx = 0.53f, halfWidth = 0.09f, springLine = 0.84f;
  if (v > 1.0f || std::abs(u - cx) > halfWidth) return false;
  if (v >= springLine) return true;
  float dy = (springLine - v) / halfWidth;
  float dx = (u - cx) / halfWidth;
  return dx * dx + dy * dy <= 1.0f;
}

std::vector<Colour> Paint(const nf::Texture& stone, const nf::Texture& halo) {
  const Colour skyTop{0.03f, 0.04f, 0.12f, 1}, skyLow{0.22f, 0.10f, 0.26f, 1};
  const Colour moon{0.95f, 0.92f, 0.78f, 1}, eye{1.0f, 0.18f, 0.08f, 1};
  const float moonU = 0.70f, moonV = 0.27f, moonRadius = 0.13f, haloRadius = 0.30f;
  std::vector<Colour> image(static_cast<std::size_t>(kMasterSize) * kMasterSize);
  for (int y = 0; y < kMasterSize; ++y) {
    for (int x = 0; x < kMasterSize; ++x) {
      const float u = (x + 0.5f) / kMasterSize, v = (y + 0.5f) / kMasterSize;
      Colour& out = image[static_cast<std::size_t>(y) * kMasterSize + x];
      if (!InsideRoundedSquare(u, v, 0.18f)) continue;
      Colour c = Mix(skyTop, skyLow, v);
      float hu = (u - moonU) / (2 * haloRadius) + 0.5f, hv = (v - moonV) / (2 * haloRadius) + 0.5f;
      if (hu >= 0 && hu < 1 && hv >= 0 && hv < 1) {
        Colour glow = Sample(halo, hu, hv);
        c = Mix(c, {0.85f, 0.80f, 0.65f, 1}, glow.a * 0.55f);
      }
      float md = std::hypot(u - moonU, v - moonV);
      if (md < moonRadius) c = Mix(moon, {0.80f, 0.76f, 0.62f, 1}, md / moonRadius * 0.4f);
      if (InsideFort(u, v)) {
        Colour rock = Sample(stone, u * 2.0f, v * 2.0f);
        // Lit from the moon's side, darker towards the ground.
        float light = 0.55f + 0.35f * (1 - std::abs(u - moonU)) - 0.25f * std::max(0.0f, v - 0.6f);
        c = {rock.r * light, rock.g * light, rock.b * light, 1};
        if (InsideGate(u, v)) {
          c = Mix({0.02f, 0.01f, 0.02f, 1}, {0.20f, 0.07f, 0.03f, 1}, (v - 0.75f) * 3.0f);
          for (float eu : {0.505f, 0.555f}) {
            float ed = std::hypot((u - eu) * 1.0f, (v - 0.86f) * 1.6f);
            if (ed < 0.032f) c = Mix(c, {1.0f, 0.55f, 0.25f, 1}, 1 - ed / 0.032f);
            if (ed < 0.014f) c = eye;
          }
        }
      }
      c.a = 1;
      out = c;
    }
  }
  return image;
}

std::vector<std::uint8_t> Downsample(const std::vector<Colour>& master, int size) {
  const int step = kMasterSize / size;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Colour sum;
      for (int sy = 0; sy < step; ++sy) {
        for (int sx = 0; sx < step; ++sx) {
          const Colour& p = master[static_cast<std::size_t>(y * step + sy) * kMasterSize + (x * step + sx)];
          sum = {sum.r + p.r * p.a, sum.g + p.g * p.a, sum.b + p.b * p.a, sum.a + p.a};
        }
      }
      const float n = static_cast<float>(step * step);
      const float alpha = sum.a / n;
      const float r = alpha > 0 ? sum.r / sum.a : 0, g = alpha > 0 ? sum.g / sum.a : 0, b = alpha > 0 ? sum.b / sum.a : 0;
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      for (float value : {r, g, b, alpha}) *out++ = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_icons OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  nf::Result<nf::Texture> stone = nf::GenerateTexture(
      {{"recipe", "bricks"}, {"size", 256}, {"seed", 7}, {"color", "#5d5866"}, {"color2", "#77707f"},
       {"mortar", "#1d1a24"}, {"rows", 8}, {"columns", 4}},
      "icon stone");
  nf::Result<nf::Texture> halo = nf::GenerateTexture({{"recipe", "fog"}, {"size", 128}, {"seed", 3}}, "icon halo");
  if (!stone || !halo) {
    std::fprintf(stderr, "draw_icons: %s\n", (!stone ? stone.message() : halo.message()).c_str());
    return 1;
  }
  const std::vector<Colour> master = Paint(*stone, *halo);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (int size : kIconSizes) {
    const std::filesystem::path path = folder / ("nightfort-" + std::to_string(size) + ".png");
    if (nf::Status saved = nf::SavePng(path, size, size, Downsample(master, size)); !saved) {
      std::fprintf(stderr, "draw_icons: %s\n", saved.message().c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}

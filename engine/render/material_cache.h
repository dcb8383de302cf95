// MaterialCache: one world's materials and textures by asset path, each file read once
// and shared by every renderer that names it; also reads inline materials from scene
// data. The render system owns the world's cache. A field codec is handed the world's
// type registry but not the world, so the cache is also found by that registry (Of).
//
// A material file (assets/materials/<name>.json), every key optional:
//   {"name": "Stone", "shader": "Standard", "color": [r, g, b(, a)] | "#rrggbb(aa)",
//    "emission": colour, "mainTexture": "textures/wall.png" | {<texture recipe>},
//    "textureScale": [x, y], "textureOffset": [x, y], "worldSpaceUv": bool,
//    "twoSided": bool, "colors": {"_Tint": colour, …}, "floats": {"_Exposure": 1, …},
//    "textures": {"_Tex": path | {<recipe>}, …}}
// Unknown keys, unknown shaders and unreadable textures are errors naming the file and key.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/status.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/texture_recipes.h"

namespace nf {

class TypeRegistry;

class MaterialCache {
 public:
  // Paths are relative to `assetDirectory`. With `serves`, the cache answers Of(*serves)
  // until destroyed (one cache per world); without, it is a private one. Recipe
  // textures are made at most `textureSizeLimit` pixels a side: a world that draws
  // nothing (headless) checks its recipes but skips the detail.
  explicit MaterialCache(std::filesystem::path assetDirectory, const TypeRegistry* serves = nullptr,
                         int textureSizeLimit = kMaxTextureSize);
  ~MaterialCache();
  MaterialCache(const MaterialCache&) = delete;
  MaterialCache& operator=(const MaterialCache&) = delete;

  // The cache of the world that owns `types`, or nullptr when it has none.
  static MaterialCache* Of(const TypeRegistry& types);
  // The cache scene loading reads through: the world's, or for a world without a render
  // system (a validator, which draws nothing) `fallback`, made uncached with small textures.
  static MaterialCache& ForLoading(const TypeRegistry& types, const std::filesystem::path& assetDirectory,
                                   std::optional<MaterialCache>& fallback);

  // The shared material of the file at `assetPath`, read on first use. Every caller
  // gets the same object, so a change to it shows on every renderer that uses it. A
  // failed load is not remembered, so a fixed file loads next time.
  Result<std::shared_ptr<Material>> LoadMaterial(std::string_view assetPath);
  // A new material from inline data; `where` names the file and field for messages.
  Result<std::shared_ptr<Material>> ParseMaterial(const nlohmann::json& data, std::string_view where);
  // A PNG under assets/ (read once), or the texture a recipe object describes (made
  // once per distinct recipe).
  Result<std::shared_ptr<const Texture>> LoadTexture(const nlohmann::json& pathOrRecipe, std::string_view where);
  // Keeps a texture made elsewhere from `recipe` at most `sizeLimit` pixels a side (a
  // warm-up on another thread), as LoadTexture would have made it; nothing when the
  // cache holds that recipe already or makes its textures to another limit.
  void AdoptRecipeTexture(const nlohmann::json& recipe, int sizeLimit, std::shared_ptr<const Texture> texture);

  std::size_t materialCount() const { return materials_.size(); }
  std::size_t textureCount() const { return textures_.size(); }

 private:
  std::filesystem::path assetDirectory_;
  const TypeRegistry* serves_;
  int textureSizeLimit_;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
  std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;  // "png:path" or "recipe:json"
};

}  // namespace nf

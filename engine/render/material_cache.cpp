/*
 * Turns material JSON into shared Material objects, and PNG paths or recipe objects into shared
 * textures, keeping each loaded result under a string key so that repeated requests get the same
 * object. LoadMaterial reads a file and hands it to ParseMaterial, which calls LoadTexture for
 * each texture it meets. A process-wide directory maps a type registry to its cache, so loading
 * code that has only the registry can find it. Constructor and destructor keep that directory in
 * step, and its mutex covers the directory alone, not the caches' own maps.
 */
#include "engine/render/material_cache.h"

#include <cassert>
#include <mutex>
#include <unordered_map>

#include "engine/core/field_codec.h"
#include "engine/core/scene_loader.h"
#include "engine/core/asset_path.h"
#include "engine/render/shader_library.h"
#include "engine/render/texture_recipes.h"

namespace nf {
namespace {

// Which cache serves which world, found by the world's type registry.
struct Directory {
  std::mutex mutex;
  // The pointers do not own: a cache adds itself when constructed and removes itself when
  // destroyed.
  std::unordered_map<const TypeRegistry*, MaterialCache*> caches;
};

Directory& CacheDirectory() {
  // A local static is built on first use, and the language makes that safe when several threads
  // arrive at once.
  static Directory directory;
  return directory;
}

// A colour as [r, g, b], [r, g, b, a] (0–1) or "#rrggbb" / "#rrggbbaa".
Result<Color> ReadColor(const Json& j) {
  if (j.is_string()) {
    const std::string& text = j.get_ref<const std::string&>();
    // The lengths include the '#'. Checking the digits first matters because stoul throws on text
    // with no number and would accept a sign, spaces or a "0x" prefix.
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      unsigned long bits = std::stoul(text.substr(1), nullptr, 16);
      // Six digits get an opaque alpha appended, so both forms unpack alike: "#ff8000" becomes
      // 0xff8000ff, which reads as about (1, 0.502, 0, 1).
      if (text.size() == 7) bits = (bits << 8) | 0xFF;
      return Color(static_cast<float>((bits >> 24) & 0xFF), static_cast<float>((bits >> 16) & 0xFF),
                   static_cast<float>((bits >> 8) & 0xFF), static_cast<float>(bits & 0xFF)) /
             255.0f;
    }
    return Status::Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + text + "\"");
  }
  // Alpha starts at 1, so the three-number form, which fills only the first three components,
  // stays opaque.
  Color c(0, 0, 0, 1);
  if (j.is_array() && j.size() == 3) {
    if (Status s = ReadFloats<3>(&c.x, j); !s) return s;
    return c;
  }
  // Values that are not arrays also end up here, so this error describes all the accepted forms
  // rather than passing on the reader's message.
  if (Status s = ReadFloats<4>(&c.x, j); !s) {
    return Status::Error("expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\", got " + JsonKind(j));
  }
  return c;
}

Result<Vector2> ReadVector2(const Json& j) {
  Vector2 v(0);
  if (Status s = ReadFloats<2>(&v.x, j); !s) return s;
  return v;
}

Status KeyError(std::string_view where, const std::string& key, const std::string& message) {
  return Status::Error(std::string(where) + ": \"" + key + "\": " + message);
}

// A recipe texture's key among the textures: the recipe object itself.
std::string RecipeKey(const Json& recipe) { return "recipe:" + recipe.dump(); }

}  // namespace

MaterialCache::MaterialCache(std::filesystem::path assetDirectory, const TypeRegistry* serves, int textureSizeLimit)
    : assetDirectory_(std::move(assetDirectory)), serves_(serves), textureSizeLimit_(textureSizeLimit) {
  // A cache that serves no registry stays out of the directory, so Of cannot find it.
  if (!serves_) return;
  Directory& directory = CacheDirectory();
  std::lock_guard lock(directory.mutex);
  [[maybe_unused]] const bool added = directory.caches.emplace(serves_, this).second;
  assert(added && "a world has one material cache");
}

MaterialCache& MaterialCache::ForLoading(const TypeRegistry& types, const std::filesystem::path& assetDirectory,
                                         std::optional<MaterialCache>& fallback) {
  // Prefers the world's registered cache. Otherwise a temporary one is built in the caller's
  // optional, so the returned reference is valid only as long as that optional keeps its value.
  // The temporary cache is unregistered and uses the smallest texture size as its limit.
  if (MaterialCache* cache = Of(types)) return *cache;
  return fallback.emplace(assetDirectory, nullptr, kMinTextureSize);
}

MaterialCache::~MaterialCache() {
  if (!serves_) return;
  Directory& directory = CacheDirectory();
  std::lock_guard lock(directory.mutex);
  directory.caches.erase(serves_);
}

MaterialCache* MaterialCache::Of(const TypeRegistry& types) {
  Directory& directory = CacheDirectory();
  std::lock_guard lock(directory.mutex);
  auto found = directory.caches.find(&types);
  return found == directory.caches.end() ? nullptr : found->second;
}

Result<std::shared_ptr<Material>> MaterialCache::LoadMaterial(std::string_view assetPath) {
  if (Status checked = CheckAssetPath(assetPath, "a material path", "materials/stone.json"); !checked) return checked;
  // A hit returns the shared object itself, not a copy, so a change made through one holder shows
  // for all of them.
  if (auto found = materials_.find(assetPath); found != materials_.end()) return found->second;
  std::filesystem::path file = assetDirectory_ / assetPath;
  Result<Json> document = ReadJsonFile(file);
  if (!document) return document.status();
  Result<std::shared_ptr<Material>> material = ParseMaterial(*document, file.string());
  // Failures leave before the emplace below and are not remembered, so a later call reads the file
  // again.
  if (!material) return material;
  // A file without a name takes its own: "materials/stone.json" becomes "stone".
  if (!document->contains("name")) (*material)->name = file.stem().string();
  materials_.emplace(std::string(assetPath), *material);
  return material;
}

// Starts from a default material and overwrites only the keys present, stopping at the first bad
// one. The result is not cached here, but textures loaded on the way stay cached even if a later
// key fails. The text in where only prefixes error messages.
Result<std::shared_ptr<Material>> MaterialCache::ParseMaterial(const Json& data, std::string_view where) {
  if (!data.is_object()) return Status::Error(std::string(where) + ": expected a material object, got " + JsonKind(data));
  auto material = std::make_shared<Material>();
  for (const auto& [key, value] : data.items()) {
    if (key == "name" || key == "shader") {
      if (!value.is_string()) return KeyError(where, key, "expected a string, got " + JsonKind(value));
      const std::string& text = value.get_ref<const std::string&>();
      if (key == "name") {
        material->name = text;
      } else if (!ShaderLibrary::Find(text)) {
        // An unknown shader would draw nothing, so it is refused at load, where the message can
        // name the file and key.
        return KeyError(where, key, "no built-in shader is called \"" + text + "\"");
      } else {
        material->shader = text;
      }
    } else if (key == "color" || key == "emission") {
      Result<Color> color = ReadColor(value);
      if (!color) return KeyError(where, key, color.message());
      (key == "color" ? material->color : material->emissionColor) = *color;
    } else if (key == "mainTexture") {
      Result<std::shared_ptr<const Texture>> texture = LoadTexture(value, std::string(where) + ": \"mainTexture\"");
      // LoadTexture has already put the file and key into its message, so the status is passed on
      // without KeyError.
      if (!texture) return texture.status();
      material->mainTexture = *texture;
    } else if (key == "textureScale" || key == "textureOffset") {
      Result<Vector2> v = ReadVector2(value);
      if (!v) return KeyError(where, key, v.message());
      (key == "textureScale" ? material->textureScale : material->textureOffset) = *v;
    } else if (key == "worldSpaceUv" || key == "twoSided") {
      if (!value.is_boolean()) return KeyError(where, key, "expected true or false, got " + JsonKind(value));
      (key == "worldSpaceUv" ? material->worldSpaceUv : material->twoSided) = value.get<bool>();
    } else if (key == "colors" || key == "floats" || key == "textures") {
      if (!value.is_object()) return KeyError(where, key, "expected an object of named properties, got " + JsonKind(value));
      for (const auto& [property, entry] : value.items()) {
        // Nested entries are reported with their group, for example "colors._Tint".
        std::string label = key + "." + property;
        if (key == "colors") {
          Result<Color> color = ReadColor(entry);
          if (!color) return KeyError(where, label, color.message());
          // "_Color" and "_EmissionColor" in this group land in the same fields as the top-level
          // keys, so if both are given, the one read later wins.
          material->SetColor(property, *color);
        } else if (key == "floats") {
          if (!entry.is_number()) return KeyError(where, label, "expected a number, got " + JsonKind(entry));
          // A JSON number can lie beyond a float's range, so it is checked before the conversion.
          if (Status fits = CheckFitsFloat<float>(entry); !fits) return KeyError(where, label, fits.message());
          material->SetFloat(property, entry.get<float>());
        } else {
          Result<std::shared_ptr<const Texture>> texture = LoadTexture(entry, std::string(where) + ": \"" + label + "\"");
          if (!texture) return texture.status();
          material->SetTexture(property, *texture);
        }
      }
    } else {
      return Status::Error(std::string(where) + ": unknown material key \"" + key +
                           "\" (expected name, shader, color, emission, mainTexture, textureScale, textureOffset, "
                           "worldSpaceUv, twoSided, colors, floats or textures)");
    }
  }
  return material;
}

void MaterialCache::AdoptRecipeTexture(const Json& recipe, int sizeLimit, std::shared_ptr<const Texture> texture) {
  // A texture made under another size limit could differ from what LoadTexture would generate
  // here, so it is ignored.
  if (sizeLimit != textureSizeLimit_ || !recipe.is_object() || !texture) return;
  // emplace keeps an existing entry, so materials already holding the earlier texture go on
  // sharing it with later ones.
  textures_.emplace(RecipeKey(recipe), std::move(texture));
}

Result<std::shared_ptr<const Texture>> MaterialCache::LoadTexture(const Json& pathOrRecipe, std::string_view where) {
  if (pathOrRecipe.is_object()) {
    // The key is the recipe's serialized content, so equal recipes in different materials share
    // one texture.
    std::string key = RecipeKey(pathOrRecipe);
    if (auto found = textures_.find(key); found != textures_.end()) return found->second;
    Result<Texture> made = GenerateTexture(pathOrRecipe, where, textureSizeLimit_);
    if (!made) return made.status();
    auto texture = std::make_shared<const Texture>(std::move(*made));
    // Stored only after generation succeeds, so a failed recipe is tried again on the next
    // request.
    textures_.emplace(std::move(key), texture);
    return std::shared_ptr<const Texture>(texture);
  }
  if (!pathOrRecipe.is_string()) {
    return Status::Error(std::string(where) + ": expected a PNG path or a texture recipe object, got " +
                         JsonKind(pathOrRecipe));
  }
  const std::string& path = pathOrRecipe.get_ref<const std::string&>();
  if (Status checked = CheckAssetPath(path, "a texture path", "textures/wall.png"); !checked) {
    return Status::Error(std::string(where) + ": " + checked.message());
  }
  // Paths and recipes share one map, and the prefixes keep their keys from colliding.
  std::string key = "png:" + path;
  if (auto found = textures_.find(key); found != textures_.end()) return found->second;
  Result<Texture> loaded = LoadPng(assetDirectory_ / path);
  // The loader's message gains the place that asked for the texture, so the error can be traced to
  // a material and key.
  if (!loaded) return Status::Error(std::string(where) + ": " + loaded.message());
  auto texture = std::make_shared<const Texture>(std::move(*loaded));
  textures_.emplace(std::move(key), texture);
  return std::shared_ptr<const Texture>(texture);
}

}  // namespace nf

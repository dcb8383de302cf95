/*
 * Routes shader property names to their storage: the three main names go to public fields, and
 * other names to one map per value type. Setters and getters make the same choice, so a value set
 * by name and one written to the field directly are the same value. Numbers have no field, so they
 * go straight to their map.
 */
#include "engine/render/material.h"

#include <utility>

namespace nf {
namespace {

constexpr std::string_view kColor = "_Color";
constexpr std::string_view kEmission = "_EmissionColor";
constexpr std::string_view kMainTexture = "_MainTex";

}  // namespace

void Material::SetColor(std::string_view property, Color value) {
  if (property == kColor) {
    color = value;
  } else if (property == kEmission) {
    emissionColor = value;
  } else {
    colors_.insert_or_assign(std::string(property), value);
  }
}

Color Material::GetColor(std::string_view property) const {
  if (property == kColor) return color;
  if (property == kEmission) return emissionColor;
  // The map's transparent comparator lets find take the string_view without building a string.
  // Only the setters make one, for the stored key.
  auto found = colors_.find(property);
  return found == colors_.end() ? Color(0) : found->second;
}

bool Material::HasColor(std::string_view property) const {
  // The two colour fields exist in every material, so their names are always present, even at
  // their default values.
  return property == kColor || property == kEmission || colors_.find(property) != colors_.end();
}

void Material::SetFloat(std::string_view property, float value) {
  floats_.insert_or_assign(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto found = floats_.find(property);
  return found == floats_.end() ? fallback : found->second;
}

bool Material::HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

void Material::SetTexture(std::string_view property, std::shared_ptr<const Texture> texture) {
  if (property == kMainTexture) {
    mainTexture = std::move(texture);
  } else {
    textures_.insert_or_assign(std::string(property), std::move(texture));
  }
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view property) const {
  if (property == kMainTexture) return mainTexture;
  auto found = textures_.find(property);
  return found == textures_.end() ? nullptr : found->second;
}

bool Material::HasTexture(std::string_view property) const {
  if (property == kMainTexture) return mainTexture != nullptr;
  // For named textures an entry counts as present even if it holds null, whereas "_MainTex" is
  // present only when its pointer is set.
  return textures_.find(property) != textures_.end();
}

}  // namespace nf

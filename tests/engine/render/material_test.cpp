/*
 * Checks how Material stores properties by name and how ShaderLibrary looks shaders up. Names such
 * as _Color reach the material's public fields, others are kept by name, and a getter for a
 * missing property answers a default. The shader tests run one body over a table of built-in
 * shaders, then check that unknown names find nothing.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/render/material.h"
#include "engine/render/shader_library.h"

namespace nf {
namespace {

TEST(Material, NamedMainPropertiesAreItsFields) {
  Material m("Torch", "Standard");
  m.SetColor("_EmissionColor", {1, 0.5f, 0, 1});
  m.SetColor("_Color", {0.2f, 0.3f, 0.4f, 1});
  EXPECT_EQ(m.emissionColor, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(m.color, Color(0.2f, 0.3f, 0.4f, 1));
  // Writing the field must show through the getter too, so the name and the field cannot be two
  // separate copies.
  m.emissionColor = {0, 0, 1, 1};
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 0, 1, 1));

  auto texture = std::make_shared<const Texture>(Texture::Flat("t", 1, 1, {1, 2, 3, 4}));
  m.SetTexture("_MainTex", texture);
  EXPECT_EQ(m.mainTexture, texture);
  EXPECT_EQ(m.GetTexture("_MainTex"), texture);
}

TEST(Material, KeepsOtherPropertiesByName) {
  Material m;
  auto sky = std::make_shared<const Texture>(Texture::Flat("sky", 1, 1, {0, 0, 0, 255}));
  m.SetTexture("_Tex", sky);
  m.SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
  m.SetFloat("_Exposure", 1.5f);
  // A second set under the same name replaces the first: 0.75 is read back, not 1.5.
  m.SetFloat("_Exposure", 0.75f);
  EXPECT_EQ(m.GetTexture("_Tex"), sky);
  EXPECT_EQ(m.GetColor("_Tint"), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_FLOAT_EQ(m.GetFloat("_Exposure"), 0.75f);
  EXPECT_TRUE(m.HasFloat("_Exposure"));
  EXPECT_TRUE(m.HasTexture("_Tex"));
}

TEST(Material, AnswersDefaultsForPropertiesItDoesNotHave) {
  Material m;
  EXPECT_FALSE(m.HasColor("_RimColor"));
  EXPECT_EQ(m.GetColor("_RimColor"), Color(0));
  EXPECT_FALSE(m.HasFloat("_Glossiness"));
  // The second argument is the fallback, returned here because the property is absent.
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness", 0.25f), 0.25f);
  EXPECT_FALSE(m.HasTexture("_MainTex"));
  EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);
}

struct ShaderCase {
  const char* name;
  ShaderKind kind;
  BlendMode blend;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const ShaderCase& c, std::ostream* os) { *os << c.name; }

class KnownShader : public ::testing::TestWithParam<ShaderCase> {};

TEST_P(KnownShader, IsFoundWithItsKindAndBlending) {
  const ShaderInfo* shader = ShaderLibrary::Find(GetParam().name);
  // Fatal, since the lines below dereference the pointer.
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->name, GetParam().name);
  EXPECT_EQ(shader->kind, GetParam().kind);
  EXPECT_EQ(shader->blend, GetParam().blend);
}

INSTANTIATE_TEST_SUITE_P(
    Builtins, KnownShader,
    ::testing::Values(ShaderCase{"Standard", ShaderKind::Lit, BlendMode::Opaque},
                      ShaderCase{"Unlit/Color", ShaderKind::Unlit, BlendMode::Opaque},
                      ShaderCase{"Unlit/Texture", ShaderKind::Unlit, BlendMode::Opaque},
                      ShaderCase{"Particles/Additive", ShaderKind::Particle, BlendMode::Additive},
                      ShaderCase{"Skybox/Cubemap", ShaderKind::Sky, BlendMode::Opaque}));

TEST(ShaderLibrary, FindsNothingForAnUnknownOrMisspeltName) {
  EXPECT_EQ(ShaderLibrary::Find("Custom/Water"), nullptr);
  // Lookup is case-sensitive: "Standard" is found above, "standard" is not.
  EXPECT_EQ(ShaderLibrary::Find("standard"), nullptr);
  EXPECT_EQ(ShaderLibrary::Find(""), nullptr);
}

}  // namespace
}  // namespace nf

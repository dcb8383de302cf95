#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/register_render_types.h"
#include "framework/character_inventory.h"
#include "framework/third_person_controller.h"
#include "player/character_health.h"
#include "player/gun.h"
#include "player/physics_shot_raycaster.h"
#include "tests/player/player_fixture.h"

namespace nf::testing {
namespace {

std::string ShippedPrefab(const char* name) {
  std::ifstream file(std::string(NIGHTFORT_ASSET_DIR) + "/prefabs/" + name + ".json");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class PlayerEndToEndTest : public PlayerWorldTest {
 protected:
  PlayerEndToEndTest() : PlayerWorldTest(Rays::Physics) {
    RegisterPhysicsTypes(world().types());
    RegisterRenderTypes(world().types());
    PhysicsSystem& physics = world().AddSystem(std::make_unique<PhysicsSystem>());
    world().AddSystem(std::make_unique<PhysicsShotRaycaster>(physics));
    input = &world().AddSystem(std::make_unique<Input>());
    test_.WritePrefab("player", ShippedPrefab("player"));
  }
  Input* input = nullptr;
};

TEST_F(PlayerEndToEndTest, TheShippedPlayerHoldsFiveGunsAndShowsOnlyTheEquippedOne) {
  Status loaded = test_.LoadSceneText(R"({"name": "Fixture", "objects": [{"prefab": "player"}]})");
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  Step();
  GameObject* player = world().FindWithTag("Player");
  ASSERT_TRUE(player);
  auto& weapons = player->GetComponent<CharacterInventory>()->Weapons;
  ASSERT_EQ(weapons.size(), 5u);
  EXPECT_GT(weapons[2].RightItem->GetComponent<Gun>()->BulletsPerShot, 1);
  EXPECT_FALSE(weapons[3].RightItem->GetComponent<Gun>()->Scope.empty());
  auto* controller = player->GetComponent<ThirdPersonController>();
  controller->InputEquip(weapons[2]);
  EXPECT_FALSE(weapons[2].RightItem->activeSelf());
  Step();
  for (size_t i = 0; i < weapons.size(); ++i) EXPECT_EQ(weapons[i].RightItem->activeSelf(), i == 2);
  controller->InputEquip(weapons[0]);
  Step();
  for (size_t i = 0; i < weapons.size(); ++i) EXPECT_EQ(weapons[i].RightItem->activeSelf(), i == 0);
}

TEST_F(PlayerEndToEndTest, AScriptedPlayerHitsATargetOnlyWhenEachProjectileArrives) {
  // The pistol fires 3 shots a second and its bullets fly 120 m/s: a target 120 m away
  // is hit by each projectile three shots after it left.
  ASSERT_TRUE(test_.LoadSceneText(R"({"name": "Fixture", "objects": [
    {"prefab": "player"},
    {"name": "Dummy", "position": [0, 1.6, 120.5],
     "components": [{"type": "CharacterHealth", "Health": 1000, "MaxHealth": 1000},
                    {"type": "CharacterMotor"},
                    {"type": "BoxCollider", "size": [1, 1, 1]}]}]})").ok());
  Step();
  GameObject* player = world().FindWithTag("Player");
  auto& weapons = player->GetComponent<CharacterInventory>()->Weapons;
  Gun* pistol = weapons[0].RightItem->GetComponent<Gun>();
  pistol->Error = 0;
  pistol->BulletInventory = 0;
  pistol->Distance = 200;
  pistol->Recoil.Vertical = pistol->Recoil.Horizontal = 0;
  player->GetComponent<ThirdPersonController>()->InputEquip(weapons[0]);
  CharacterHealth* dummy = world().Find("Dummy")->GetComponent<CharacterHealth>();
  std::vector<int> dropFrames;
  dummy->Changed.Add([&](float) { dropFrames.push_back(world().time().frameCount); });
  Step(2);

  PlatformEvent press;
  press.type = PlatformEventType::MouseButtonDown;
  press.button = MouseButton::Left;
  input->Queue(press);
  std::vector<int> shotFrames;
  pistol->Fired.Add([&] { shotFrames.push_back(world().time().frameCount); });
  test_.StepSeconds(3);

  ASSERT_GE(shotFrames.size(), 9u);
  ASSERT_GE(dropFrames.size(), 6u);
  // The first projectile lands after a full second's flight, three shots later.
  EXPECT_GE(dropFrames[0] - shotFrames[0], 59);
  EXPECT_LE(dropFrames[0] - shotFrames[0], 61);
  EXPECT_GE(dropFrames[0], shotFrames[3] - 1);
  for (size_t i = 0; i < dropFrames.size(); ++i) {
    EXPECT_NEAR(dropFrames[i] - shotFrames[i], 60, 1);
  }
  EXPECT_FLOAT_EQ(dummy->Health, 1000 - 18.0f * static_cast<float>(dropFrames.size()));
}

}  // namespace
}  // namespace nf::testing

/*
 * Runs the shipped player with real physics, input and render types in one world, so that
 * inventory, controller, guns, cameras and projectiles are checked working together. The fixture
 * registers the types and adds the systems. Each test then loads a small scene with the player
 * prefab, steps once before using it, and reaches the guns through the player's
 * CharacterInventory. The tests depend on the order of that weapon list, with the pistol at 0 and
 * the sniper rifle at 3.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_system.h"
#include "framework/character_inventory.h"
#include "framework/third_person_controller.h"
#include "player/character_health.h"
#include "player/gun.h"
#include "player/physics_shot_raycaster.h"
#include "player/upgrade_gun_script.h"
#include "tests/player/player_fixture.h"

namespace nf::testing {
namespace {

class PlayerEndToEndTest : public PlayerWorldTest {
 protected:
  // The types are registered before a scene names them, and the physics system is added before the
  // raycaster, which is built on a reference to it.
  PlayerEndToEndTest() : PlayerWorldTest(Rays::Physics) {
    RegisterPhysicsTypes(world().types());
    RegisterRenderTypes(world().types());
    PhysicsSystem& physics = world().AddSystem(std::make_unique<PhysicsSystem>());
    world().AddSystem(std::make_unique<PhysicsShotRaycaster>(physics));
    input = &world().AddSystem(std::make_unique<Input>());
    UseShippedPlayer();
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
  // Guns are told apart by their place in the list: index 2 must fire several bullets a shot, and
  // index 3 must have a scope.
  EXPECT_GT(weapons[2].RightItem->GetComponent<Gun>()->BulletsPerShot, 1);
  EXPECT_FALSE(weapons[3].RightItem->GetComponent<Gun>()->Scope.empty());
  auto* controller = player->GetComponent<ThirdPersonController>();
  controller->InputEquip(weapons[2]);
  // Equipping does not show the gun at once; the switch becomes visible with the next step.
  EXPECT_FALSE(weapons[2].RightItem->activeSelf());
  Step();
  for (size_t i = 0; i < weapons.size(); ++i) EXPECT_EQ(weapons[i].RightItem->activeSelf(), i == 2);
  controller->InputEquip(weapons[0]);
  Step();
  for (size_t i = 0; i < weapons.size(); ++i) EXPECT_EQ(weapons[i].RightItem->activeSelf(), i == 0);
}

TEST_F(PlayerEndToEndTest, TheHeldGunIsDrawnByItsOwnCameraOverTheSceneAndOnlyTheEquippedOneShows) {
  ASSERT_TRUE(test_.LoadSceneText(R"({"name": "Fixture", "objects": [{"prefab": "player"}]})").ok());
  Step();
  GameObject* player = world().FindWithTag("Player");
  auto& weapons = player->GetComponent<CharacterInventory>()->Weapons;
  Camera* view = RenderSystem::MainCamera(world());
  ASSERT_TRUE(view);
  std::vector<Camera*> cameras = player->GetComponentsInChildren<Camera>();
  ASSERT_EQ(cameras.size(), 2u);
  // The player carries exactly two cameras and the main view is one of them, so whichever is not
  // the view draws the gun.
  Camera* hands = cameras[0] == view ? cameras[1] : cameras[0];
  const int layer = weapons[0].RightItem->GetComponentInChildren<MeshRenderer>(true)->gameObject().layer;
  const std::uint32_t bit = 1u << layer;
  // After the view, before the mission's intro cameras (depth 1), over a cleared depth
  // so that walls never cut into the gun, and close enough to draw it whole.
  EXPECT_GT(hands->depth, view->depth);
  EXPECT_LT(hands->depth, 1);
  EXPECT_EQ(hands->clearFlags, CameraClear::DepthOnly);
  EXPECT_LE(hands->nearClipPlane, 0.02f);
  // The two masks split the scene: the hands camera draws the gun's layer and nothing else, and
  // the view leaves that layer out. A gun part on another layer would be drawn by the wrong
  // camera, which is why every part is checked below.
  EXPECT_EQ(hands->cullingMask, bit);
  EXPECT_EQ(view->cullingMask & bit, 0u);
  for (const WeaponDescription& weapon : weapons) {
    // The argument true takes in inactive objects as well; guns that are not equipped are inactive
    // and would otherwise show no parts.
    std::vector<MeshRenderer*> parts = weapon.RightItem->GetComponentsInChildren<MeshRenderer>(true);
    EXPECT_GE(parts.size(), 5u) << weapon.RightItem->name;
    for (const MeshRenderer* part : parts) EXPECT_EQ(part->gameObject().layer, layer) << part->gameObject().path();
  }
  auto* controller = player->GetComponent<ThirdPersonController>();
  for (const WeaponDescription& weapon : weapons) {
    SCOPED_TRACE(weapon.RightItem->name);
    controller->InputEquip(weapon);
    Step();
    std::vector<MeshRenderer*> shown = world().FindObjectsOfType<MeshRenderer>();
    // The search covers the whole world and finds active renderers only. Equal counts, with every
    // part found belonging to this gun, mean that nothing else is visible, neither another gun nor
    // a body of the player.
    EXPECT_EQ(shown.size(), weapon.RightItem->GetComponentsInChildren<MeshRenderer>().size());
    for (const MeshRenderer* part : shown) EXPECT_EQ(part->GetComponentInParent<Gun>(), weapon.RightItem->GetComponent<Gun>());
  }
}

TEST_F(PlayerEndToEndTest, EachGunHasItsOwnCatalogueNameAndTheModelsDifferInLength) {
  ASSERT_TRUE(test_.LoadSceneText(R"({"name": "Fixture", "objects": [{"prefab": "player"}]})").ok());
  Step();
  auto& weapons = world().FindWithTag("Player")->GetComponent<CharacterInventory>()->Weapons;
  std::set<std::string> names;
  std::vector<float> lengths;
  for (const WeaponDescription& weapon : weapons) {
    const Gun* gun = weapon.RightItem->GetComponent<Gun>();
    EXPECT_EQ(weapon.RightItem->GetComponent<UpgradeGunScript>()->gunName, gun->Name);
    names.insert(gun->Name);
    // Both start beyond any real extent and on the wrong side, so the first part sets them and
    // later parts can only widen the span.
    float front = -1e9f, back = 1e9f;
    for (const MeshRenderer* part : weapon.RightItem->GetComponentsInChildren<MeshRenderer>(true)) {
      front = std::max(front, part->bounds().max().z);
      back = std::min(back, part->bounds().min().z);
    }
    lengths.push_back(front - back);
  }
  // The set drops duplicates, so two guns sharing a name would make it smaller than the list.
  EXPECT_EQ(names.size(), weapons.size());
  // The player faces +Z: the pistol is the shortest gun and the sniper rifle the longest.
  EXPECT_EQ(std::min_element(lengths.begin(), lengths.end()) - lengths.begin(), 0);
  EXPECT_EQ(std::max_element(lengths.begin(), lengths.end()) - lengths.begin(), 3);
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
  // Error and recoil are off so that every shot keeps the same line to the dummy, whose near face
  // is at 120.5 - 0.5 = 120 m. The distance of 200 lets the ray reach it, and the empty reserve
  // rules out a reload during the burst.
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
  // A press is queued without a release, so the trigger stays held for the whole three seconds.
  press.type = PlatformEventType::MouseButtonDown;
  press.button = MouseButton::Left;
  input->Queue(press);
  std::vector<int> shotFrames;
  // Subscribed before the world steps again, so the first shot after the press is counted too.
  pistol->Fired.Add([&] { shotFrames.push_back(world().time().frameCount); });
  test_.StepSeconds(3);

  ASSERT_GE(shotFrames.size(), 9u);
  // Three seconds at 3 shots a second give 9 shots. Those of the last second are still in the air
  // at the end, which leaves 6 that must have landed.
  ASSERT_GE(dropFrames.size(), 6u);
  // The first projectile lands after a full second's flight, three shots later.
  EXPECT_GE(dropFrames[0] - shotFrames[0], 59);
  EXPECT_LE(dropFrames[0] - shotFrames[0], 61);
  // Shots are 20 frames apart, so the fourth leaves about 60 frames after the first, just as the
  // first projectile lands; one frame is allowed for rounding.
  EXPECT_GE(dropFrames[0], shotFrames[3] - 1);
  for (size_t i = 0; i < dropFrames.size(); ++i) {
    // All projectiles fly the same distance at the same speed and land in firing order, so drop i
    // belongs to shot i.
    EXPECT_NEAR(dropFrames[i] - shotFrames[i], 60, 1);
  }
  // Each landing takes 18: after six the dummy would have 1000 - 108 = 892. A hit that was lost or
  // counted twice would break the sum.
  EXPECT_FLOAT_EQ(dummy->Health, 1000 - 18.0f * static_cast<float>(dropFrames.size()));
}

}  // namespace
}  // namespace nf::testing

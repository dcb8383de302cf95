// The mission's start event as the shipped mission scene binds it: the shipped player
// with every gun, and the scene's MissionStartEvent, which hands each gun its stored
// upgrades once per load of the mission scene.
#include "match/mission_start_event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio_types.h"
#include "engine/core/scene_loader.h"
#include "engine/effects/register_effects_types.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_types.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/register_render_types.h"
#include "engine/ui/register_ui_types.h"
#include "framework/character_inventory.h"
#include "framework/register_framework_types.h"
#include "match/register_match_types.h"
#include "player/gun.h"
#include "player/register_player_types.h"
#include "state/profile_keys.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Checks how levels stored in the profile change the guns' figures when the shipped start event
// runs. The event is read from the shipped scene file and loaded next to the player prefab, then
// stepped for a few frames. Each test takes a plain reading first, stores levels, opens the
// mission again and compares the new guns with the saved figures. The order matters, because the
// plain reading is valid only while the profile is still empty.
const std::filesystem::path kShipped = NIGHTFORT_ASSET_DIR;

// The shipped mission scene's start event, as its file holds it.
Json ShippedMissionStartEvent() {
  Result<Json> scene = ReadJsonFile(kShipped / "scenes/mission.json");
  EXPECT_TRUE(scene.ok()) << scene.message();
  for (const Json& object : (*scene)["objects"]) {
    if (object.value("name", "") != "GameController") continue;
    for (const Json& component : object["components"]) {
      // Hands back a copy, as the parsed file does not outlive the call.
      if (component["type"] == "MissionStartEvent") return component;
    }
  }
  // The failure is recorded but the test runs on, with an empty object in place of the component.
  ADD_FAILURE() << "the mission scene's GameController has no MissionStartEvent";
  return Json::object();
}

// Holds the world and the profile for one test. Stored keys survive repeated OpenMission calls
// within that test, which is what lets a test set levels between two loads.
class MissionGunsTest : public ::testing::Test {
 protected:
  // Registration comes first because loading a scene turns type names from the JSON into
  // components.
  MissionGunsTest() {
    TypeRegistry& types = world().types();
    RegisterUiTypes(types);
    RegisterAudioTypes(types);
    RegisterEffectsTypes(types);
    RegisterRenderTypes(types);
    RegisterPhysicsTypes(types);
    RegisterFrameworkTypes(types);
    RegisterPlayerTypes(types);
    RegisterMatchTypes(types);
    world().AddSystem(std::make_unique<PhysicsSystem>());
    world().AddSystem(std::make_unique<AudioSystem>(world()));
    // The world reads from its own assets folder, so the prefab and the data it uses are copied
    // there; the profile is created in the same folder.
    for (const char* folder : {"prefabs", "audio", "catalogue"}) {
      std::filesystem::copy(kShipped / folder, test.assets().path() / folder, std::filesystem::copy_options::recursive);
    }
    Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(test.assets().path() / "profile.sqlite3", test.log());
    EXPECT_TRUE(opened.ok()) << opened.message();
    prefs_ = std::move(*opened);
    world().SetPrefs(prefs_.get());
  }
  // Unhooks the profile before prefs_ is destroyed, since the world is destroyed after it.
  ~MissionGunsTest() override { world().SetPrefs(nullptr); }

  World& world() { return test.world(); }
  PlayerPrefs& prefs() { return *prefs_; }

  // Loads the player and the shipped start event as the mission scene does, and runs
  // `frames` frames.
  void OpenMission(int frames = 1) {
    // A cut-down scene: the player prefab and a GameController carrying just the start event,
    // without the rest of the shipped mission.
    Json scene = {{"name", "Mission"},
                  {"objects", Json::array({{{"prefab", "player"}, {"name", "Player"}},
                                           {{"name", "GameController"},
                                            {"components", Json::array({ShippedMissionStartEvent()})}}})}};
    Status loaded = test.LoadSceneText(scene.dump());
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    test.Step(frames);
  }
  // The gun in inventory slot `slot` of the loaded player.
  Gun& GunInSlot(size_t slot) {
    auto* inventory = world().FindByPath("/Player")->GetComponent<CharacterInventory>();
    // The gun is found through the weapon's RightItem. A later OpenMission replaces it, so the
    // reference should not be kept across loads.
    return *inventory->Weapons.at(slot).RightItem->GetComponent<Gun>();
  }

  TestWorld test;
  std::unique_ptr<PlayerPrefs> prefs_;
};

// Levels for one gun, filled by position in the case table: magazine, damage, range.
struct StoredGun {
  int magazine, damage, range;
};

// Held by value, so the plain figures can be compared after their gun is gone.
struct Tuning {
  int magazineSize;
  int loadedBullets;
  float damage;
  float distance;
};

Tuning TuningOf(const Gun& gun) { return {gun.MagazineSize, gun.LoadedBullets, gun.Damage, gun.Distance}; }

// Any level from the tested 1 to 5 earns the same flat amount, and the edges 0, -1 and 6 earn
// none. With {2, 3, 1} the rifle gains 1 round, 5 damage and 50 range, the same as with {5, 5, 5}.
TEST_F(MissionGunsTest, StoredLevelsFromOneToFiveGiveEachGunItsFlatBonusOnceWhenTheMissionStarts) {
  OpenMission();
  const Tuning plain = TuningOf(GunInSlot(1));
  struct Case {
    const char* what;
    StoredGun stored;
    int extraRounds;
    float extraDamage, extraRange;
  };
  const Case cases[] = {
      {"level 0 everywhere", {0, 0, 0}, 0, 0, 0},
      {"level 1 everywhere", {1, 1, 1}, 1, 5, 50},
      {"level 5 everywhere", {5, 5, 5}, 1, 5, 50},
      {"magazine 2, damage 3, range 1", {2, 3, 1}, 1, 5, 50},
      {"magazine 0, damage 3, range 5", {0, 3, 5}, 0, 5, 50},
      {"-1 is out of range", {-1, -1, -1}, 0, 0, 0},
      {"6 is out of range", {6, 6, 6}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // All three keys are overwritten for each case, so nothing is left over from the one before.
    prefs().SetInt(ProfileKeys::GunMagazine("Rampart Rifle"), c.stored.magazine);
    prefs().SetInt(ProfileKeys::GunDamage("Rampart Rifle"), c.stored.damage);
    prefs().SetInt(ProfileKeys::GunRange("Rampart Rifle"), c.stored.range);
    // The extra frames would expose a bonus that is added again on each frame.
    OpenMission(3);
    const Tuning tuned = TuningOf(GunInSlot(1));
    EXPECT_EQ(tuned.magazineSize, plain.magazineSize + c.extraRounds) << c.what;
    EXPECT_EQ(tuned.loadedBullets, plain.loadedBullets + c.extraRounds) << c.what;
    EXPECT_FLOAT_EQ(tuned.damage, plain.damage + c.extraDamage) << c.what;
    EXPECT_FLOAT_EQ(tuned.distance, plain.distance + c.extraRange) << c.what;
  }
}

// The two float levels would count if they were ints. The int range level does count, which proves
// the event ran.
TEST_F(MissionGunsTest, ALevelStoredAsAFloatIsNoLevelAndGivesNoBonus) {
  OpenMission();
  const Tuning plain = TuningOf(GunInSlot(1));
  prefs().SetFloat(ProfileKeys::GunMagazine("Rampart Rifle"), 2.0f);
  prefs().SetFloat(ProfileKeys::GunDamage("Rampart Rifle"), 3.0f);
  prefs().SetInt(ProfileKeys::GunRange("Rampart Rifle"), 1);
  OpenMission();
  const Tuning tuned = TuningOf(GunInSlot(1));
  EXPECT_EQ(tuned.magazineSize, plain.magazineSize);
  EXPECT_FLOAT_EQ(tuned.damage, plain.damage);
  EXPECT_FLOAT_EQ(tuned.distance, plain.distance + 50);
}

// Stores one level for the gun in slot 0 and one for slot 4, then checks that neither spills over
// to slots 1 to 3 or, for the pistol, to its magazine.
TEST_F(MissionGunsTest, EveryGunOfTheInventoryIsUpgradedByItsOwnStoredKeys) {
  OpenMission();
  std::vector<Tuning> plain;
  for (size_t slot = 0; slot < 5; ++slot) plain.push_back(TuningOf(GunInSlot(slot)));
  prefs().SetInt(ProfileKeys::GunDamage("Warden Pistol"), 2);
  prefs().SetInt(ProfileKeys::GunMagazine("Hornet SMG"), 4);
  OpenMission();
  EXPECT_FLOAT_EQ(GunInSlot(0).Damage, plain[0].damage + 5);
  EXPECT_EQ(GunInSlot(0).MagazineSize, plain[0].magazineSize);
  EXPECT_EQ(GunInSlot(4).MagazineSize, plain[4].magazineSize + 1);
  for (size_t slot = 1; slot < 4; ++slot) {
    EXPECT_EQ(GunInSlot(slot).MagazineSize, plain[slot].magazineSize) << slot;
    EXPECT_FLOAT_EQ(GunInSlot(slot).Damage, plain[slot].damage) << slot;
  }
}

// The figures are read after 121 frames of one mission and again after a reload with 60 more. Both
// must show a single bonus over the plain gun, not a sum.
TEST_F(MissionGunsTest, TheBonusIsAppliedOncePerMissionAndARestartDoesNotDoubleIt) {
  OpenMission();
  const Tuning plain = TuningOf(GunInSlot(1));
  prefs().SetInt(ProfileKeys::GunMagazine("Rampart Rifle"), 2);
  prefs().SetInt(ProfileKeys::GunDamage("Rampart Rifle"), 3);
  prefs().SetInt(ProfileKeys::GunRange("Rampart Rifle"), 1);
  OpenMission();
  test.Step(120);
  Tuning tuned = TuningOf(GunInSlot(1));
  EXPECT_EQ(tuned.magazineSize, plain.magazineSize + 1) << "frames after the start add nothing";
  EXPECT_FLOAT_EQ(tuned.damage, plain.damage + 5);
  EXPECT_FLOAT_EQ(tuned.distance, plain.distance + 50);
  // A restart loads the mission scene anew: a fresh gun, upgraded once.
  OpenMission(60);
  tuned = TuningOf(GunInSlot(1));
  EXPECT_EQ(tuned.magazineSize, plain.magazineSize + 1);
  EXPECT_FLOAT_EQ(tuned.damage, plain.damage + 5);
  EXPECT_FLOAT_EQ(tuned.distance, plain.distance + 50);
}

}  // namespace
}  // namespace nf::testing

// The player's guns in the mission as the shipped data makes them: the shipped player
// prefab, named after the gun catalogue, and the mission scene's start event, which
// hands each gun its stored upgrades and its silencer once per load of the scene.
#include "match/mission_start_event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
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
#include "framework/third_person_controller.h"
#include "framework/register_framework_types.h"
#include "match/register_match_types.h"
#include "player/gun.h"
#include "player/gun_shot_sound.h"
#include "player/gun_silencer.h"
#include "player/upgrade_gun_script.h"
#include "player/register_player_types.h"
#include "state/profile_keys.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Builds a small mission out of shipped data and checks the player's guns after its first frames.
// Helpers pull the start event and panel labels from the shipped scene file; OpenMission puts that
// event beside the player prefab in a two-object scene and steps it. Most upgrade tests read the
// plain figures with an empty profile, write keys through prefs(), open the mission again and
// compare. The profile outlasts each load while the guns are made anew, so keys are set before
// OpenMission and guns looked up after it.
const std::filesystem::path kShipped = NIGHTFORT_ASSET_DIR;

// A component of the shipped mission scene's GameController, as its file holds it.
Json ShippedControllerComponent(std::string_view type) {
  Result<Json> scene = ReadJsonFile(kShipped / "scenes/mission.json");
  EXPECT_TRUE(scene.ok()) << scene.message();
  for (const Json& object : (*scene)["objects"]) {
    // value() with a default passes over an object that has no name, where a plain lookup on a
    // const object would need the key to exist.
    if (object.value("name", "") != "GameController") continue;
    for (const Json& component : object["components"]) {
      // Returned as a copy, because the parsed scene ends with this function.
      if (component["type"] == type) return component;
    }
  }
  // Reached when nothing matched. ADD_FAILURE marks the test as failed without stopping it, and
  // the empty object gives the caller something to go on with.
  ADD_FAILURE() << "the mission scene's GameController has no " << type;
  return Json::object();
}

Json ShippedMissionStartEvent() { return ShippedControllerComponent("MissionStartEvent"); }

// The labels of the shipped gun panel's entries, in panel order.
std::vector<std::string> ShippedGunPanelLabels() {
  Result<Json> scene = ReadJsonFile(kShipped / "scenes/mission.json");
  EXPECT_TRUE(scene.ok()) << scene.message();
  std::vector<std::string> labels;
  for (const Json& object : (*scene)["objects"]) {
    if (object.value("name", "") != "UiCanvas") continue;
    for (const Json& panel : object["children"]) {
      if (panel.value("name", "") != "selectGunPanel") continue;
      // Entries sit under the panel's first child, and the label under each entry's first child.
      // Both are reached by position, so a new child put in front of either breaks this walk.
      for (const Json& entry : panel["children"][0]["children"]) {
        // The blank at the end of the prefix matters: "Gun 1" is taken, while a sibling called
        // "Guns" is not.
        if (!entry.value("name", "").starts_with("Gun ")) continue;
        for (const Json& component : entry["children"][0]["components"]) {
          if (component["type"] == "Text") labels.push_back(component["text"].get<std::string>());
        }
      }
    }
  }
  // Without a matching entry the list is empty, which shows up as a mismatch when compared with
  // the catalogue's names.
  return labels;
}

// Owns one world and one profile per test. GoogleTest makes a new fixture object for each test, so
// keys stored by one test do not reach another.
class MissionGunsTest : public ::testing::Test {
 protected:
  // Types are registered and systems added before a test can load a scene, since the scene's
  // components are named by type in its JSON.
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
    // The world owns the system; the plain pointer is kept so that ShotPeak can render the mixer.
    audio_ = &world().AddSystem(std::make_unique<AudioSystem>(world()));
    // Copies the data instead of pointing at it, so a test may rewrite a file, as the six-gun test
    // does with the catalogue, and leave the shipped one as it was.
    for (const char* folder : {"prefabs", "audio", "catalogue", "materials"}) {
      std::filesystem::copy(kShipped / folder, test.assets().path() / folder, std::filesystem::copy_options::recursive);
    }
    // The profile starts without stored upgrades, which is why a first OpenMission gives the plain
    // figures.
    Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(test.assets().path() / "profile.sqlite3", test.log());
    EXPECT_TRUE(opened.ok()) << opened.message();
    prefs_ = std::move(*opened);
    world().SetPrefs(prefs_.get());
  }
  // This body runs before the members are destroyed, so the world drops its pointer while the
  // profile still exists.
  ~MissionGunsTest() override { world().SetPrefs(nullptr); }

  World& world() { return test.world(); }
  PlayerPrefs& prefs() { return *prefs_; }

  // Loads the player and the shipped start event as the mission scene does, and runs
  // `frames` frames.
  void OpenMission(int frames = 1) {
    // The object name "Player" is what the "/Player" lookups below rely on. The start event goes
    // in exactly as the shipped file has it, so a changed binding there is tested here too.
    Json scene = {{"name", "Mission"},
                  {"objects", Json::array({{{"prefab", "player"}, {"name", "Player"}},
                                           {{"name", "GameController"},
                                            {"components", Json::array({ShippedMissionStartEvent()})}}})}};
    // ASSERT_TRUE returns from the enclosing function on failure, which is why OpenMission has to
    // return void.
    Status loaded = test.LoadSceneText(scene.dump());
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    test.Step(frames);
  }
  // The gun in inventory slot `slot` of the loaded player.
  Gun& GunInSlot(size_t slot) {
    auto* inventory = world().FindByPath("/Player")->GetComponent<CharacterInventory>();
    // at() throws for a slot past the end of the inventory. The reference belongs to the current
    // load, so fetch it again after the next OpenMission.
    return *inventory->Weapons.at(slot).RightItem->GetComponent<Gun>();
  }

  // Equips the gun in `slot`, fires one shot and returns the loudest sample of the
  // sound that follows.
  float ShotPeak(size_t slot) {
    // Works through the controller's own inputs: equip, two frames, then the trigger held for a
    // single frame. The bullet count is compared around that frame, so a peak from zero or two
    // shots is reported as a failure.
    auto* player = world().FindByPath("/Player");
    auto* controller = player->GetComponent<ThirdPersonController>();
    controller->InputEquip(player->GetComponent<CharacterInventory>()->Weapons.at(slot));
    test.Step(2);
    Gun& gun = GunInSlot(slot);
    const int loaded = gun.LoadedBullets;
    controller->FireInput = true;
    test.Step();
    controller->FireInput = false;
    EXPECT_EQ(gun.LoadedBullets, loaded - 1) << "one shot left";
    // The buffer holds half of kSampleRate samples. The peak uses absolute values, so a sample of
    // -0.6 counts as louder than 0.5.
    std::vector<float> out(AudioClip::kSampleRate / 2);
    audio_->mixer().Render(out);
    float peak = 0;
    for (float sample : out) peak = std::max(peak, std::abs(sample));
    return peak;
  }

  // Declared ahead of prefs_, so it is destroyed after it; the destructor above clears the world's
  // pointer for that reason.
  TestWorld test;
  std::unique_ptr<PlayerPrefs> prefs_;
  AudioSystem* audio_ = nullptr;
};

// Upgrade levels as written to the profile, in the order the case tables list them: {2, 3, 1} is
// magazine 2, damage 3, range 1.
struct StoredGun {
  int magazine, damage, range;
};

// A copy of a gun's figures that stays usable after the next load has replaced the gun.
struct Tuning {
  int magazineSize;
  int loadedBullets;
  float damage;
  float distance;
};

Tuning TuningOf(const Gun& gun) { return {gun.MagazineSize, gun.LoadedBullets, gun.Damage, gun.Distance}; }

// The bonus does not grow with the level: 1 and 5 both give one round, 5 damage and 50 range,
// while 0, -1 and 6 give nothing. Each figure follows its own key, so {0, 3, 5} leaves the
// magazine alone but raises the other two.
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
    prefs().SetInt(ProfileKeys::GunMagazine("Rampart Rifle"), c.stored.magazine);
    prefs().SetInt(ProfileKeys::GunDamage("Rampart Rifle"), c.stored.damage);
    prefs().SetInt(ProfileKeys::GunRange("Rampart Rifle"), c.stored.range);
    // Three frames rather than one, so a bonus added per frame would show as three extra rounds
    // instead of one.
    OpenMission(3);
    const Tuning tuned = TuningOf(GunInSlot(1));
    EXPECT_EQ(tuned.magazineSize, plain.magazineSize + c.extraRounds) << c.what;
    // The extra round is also loaded, not just added to the capacity.
    EXPECT_EQ(tuned.loadedBullets, plain.loadedBullets + c.extraRounds) << c.what;
    EXPECT_FLOAT_EQ(tuned.damage, plain.damage + c.extraDamage) << c.what;
    EXPECT_FLOAT_EQ(tuned.distance, plain.distance + c.extraRange) << c.what;
  }
}

// Range is stored as an int on purpose: its +50 shows that the start event ran, so the missing
// magazine and damage bonuses come from the float type alone.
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

// One key is set for slot 0 and another for slot 4. The untouched figures matter as much: the
// pistol keeps its magazine size, and slots 1 to 3 keep both values.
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

// Covers two ways of adding twice: over the frames of one mission, and over a reload. A bonus
// carried into the second load would read +2 rounds, +10 damage and +100 range.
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

// Four places must agree with the catalogue in names and order: the upgrade script and the Gun in
// each slot, GamePlay's list in the scene file, and the panel labels.
TEST_F(MissionGunsTest, TheCatalogueNamesThePlayersGunsTheGunPanelAndItsOwnedFlagKeys) {
  Result<Json> catalogue = ReadJsonFile(kShipped / "catalogue/guns.json");
  ASSERT_TRUE(catalogue.ok()) << catalogue.message();
  std::vector<std::string> names;
  for (const Json& gun : (*catalogue)["guns"]) names.push_back(gun["name"].get<std::string>());
  OpenMission();
  ASSERT_FALSE(world().fatalError()) << *world().fatalError();
  auto* inventory = world().FindByPath("/Player")->GetComponent<CharacterInventory>();
  // Checked with ASSERT because the loop below indexes the inventory by catalogue position.
  ASSERT_EQ(inventory->Weapons.size(), names.size());
  for (size_t slot = 0; slot < names.size(); ++slot) {
    EXPECT_EQ(GunInSlot(slot).GetComponent<UpgradeGunScript>()->gunName, names[slot]) << slot;
    EXPECT_EQ(GunInSlot(slot).Name, names[slot]) << slot;
  }
  EXPECT_EQ(ShippedControllerComponent("GamePlay")["gunsName"].get<std::vector<std::string>>(), names)
      << "run tools/generate_mission_scene.py after changing the catalogue";
  EXPECT_EQ(ShippedGunPanelLabels(), names);
}

TEST_F(MissionGunsTest, ACatalogueOfMoreGunsThanTheInventoryEndsTheRunNamingFileAndField) {
  Result<Json> catalogue = ReadJsonFile(kShipped / "catalogue/guns.json");
  ASSERT_TRUE(catalogue.ok()) << catalogue.message();
  // Copies the last entry so the added gun has all the fields of a real one; the count is what is
  // wrong, 6 guns against 5 slots.
  Json sixth = (*catalogue)["guns"].back();
  sixth["name"] = "Spare Gun";
  (*catalogue)["guns"].push_back(sixth);
  test.assets().Write("catalogue/guns.json", catalogue->dump());
  OpenMission();
  // Has to stop the test here, since the next check dereferences the error.
  ASSERT_TRUE(world().fatalError());
  EXPECT_NE(world().fatalError()->find("catalogue/guns.json: guns: lists 6 guns, but the CharacterInventory holds 5"),
            std::string::npos)
      << *world().fatalError();
  EXPECT_EQ(world().fatalExitCode(), 3);
}

TEST_F(MissionGunsTest, AFittedSilencerShowsOnItsGunsModelWhenTheMissionStarts) {
  struct Case {
    const char* what;
    // A function per case, so that a case can store an int, a float or nothing at all.
    void (*store)(PlayerPrefs&);
    bool shown;
  };
  const Case cases[] = {
      {"nothing stored", [](PlayerPrefs&) {}, false},
      {"stored 0", [](PlayerPrefs& p) { p.SetInt(ProfileKeys::GunSilencerEnable("Rampart Rifle"), 0); }, false},
      {"stored 1", [](PlayerPrefs& p) { p.SetInt(ProfileKeys::GunSilencerEnable("Rampart Rifle"), 1); }, true},
      {"any non-zero", [](PlayerPrefs& p) { p.SetInt(ProfileKeys::GunSilencerEnable("Rampart Rifle"), 7); }, true},
      {"a float is no int", [](PlayerPrefs& p) { p.SetFloat(ProfileKeys::GunSilencerEnable("Rampart Rifle"), 1.0f); }, false},
  };
  for (const Case& c : cases) {
    // Clears what the previous case stored, so each case starts from a missing key.
    prefs().DeleteKey(ProfileKeys::GunSilencerEnable("Rampart Rifle"));
    c.store(prefs());
    OpenMission();
    for (size_t slot = 0; slot < 5; ++slot) {
      const auto* silencer = GunInSlot(slot).GetComponent<GunSilencer>();
      ASSERT_TRUE(silencer && silencer->silencer) << "slot " << slot;
      // The key names the gun in slot 1, so the other four must stay bare in every case.
      const bool expected = slot == 1 && c.shown;
      EXPECT_EQ(silencer->silencer->activeSelf(), expected) << c.what << ", slot " << slot;
      EXPECT_EQ(silencer->fitted(), expected) << c.what << ", slot " << slot;
      EXPECT_EQ(silencer->silencer->transform().parent()->gameObject().name, "Model") << "part of the gun's model";
    }
  }
}

// Compares two loads of the same gun, first without the silencer key and then with it. The clip
// and volume show which sound was chosen; the rendered peaks show that it is heard that way.
TEST_F(MissionGunsTest, AFittedSilencerMakesTheShotQuieterAndMuffled) {
  OpenMission();
  const float open = ShotPeak(1);
  const GunShotSound& sound = *GunInSlot(1).GetComponent<GunShotSound>();
  EXPECT_EQ(sound.currentClip().path, "audio/gunshot.json");
  prefs().SetInt(ProfileKeys::GunSilencerEnable("Rampart Rifle"), 1);
  OpenMission();
  const float silenced = ShotPeak(1);
  // Looked up again because the second OpenMission loaded a new player; the earlier reference
  // belongs to the old one.
  const GunShotSound& muffled = *GunInSlot(1).GetComponent<GunShotSound>();
  EXPECT_EQ(muffled.currentClip().path, "audio/silenced_shot.json");
  EXPECT_LT(muffled.currentVolume(), muffled.shotVolume);
  EXPECT_GT(open, 0.1f) << "the open shot is heard";
  EXPECT_GT(silenced, 0.0f) << "the silenced shot is still heard";
  // The limit is relative to the open shot: an open peak of 0.4 would require a silenced one below
  // 0.2.
  EXPECT_LT(silenced, open / 2) << "open peak " << open << ", silenced peak " << silenced;
}

}  // namespace
}  // namespace nf::testing

// The skin chosen in the armory reaches the mission: the player prefab's GunSkins puts each
// gun's stored skin on the gun models' shared finish, and a stored skin the gun does not
// have shows its default skin with an information line.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/render/mesh_renderer.h"
#include "player/gun_skins.h"
#include "tests/armory/armory_fixture.h"

namespace nf::testing {
namespace {

class MissionSkins : public ArmoryFixture {
 protected:
  void OpenPlayer() {
    scratch_.Write("player_only.json", R"({"name": "Mission", "objects": [{"prefab": "player", "name": "Player"}]})");
    Status loaded = world().sceneManager().LoadSceneFile(scratch_.path() / "player_only.json", 4);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    Step();
  }
  const Texture* Finish(const char* part) {
    return Object(part).GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture.get();
  }
  const Texture* Skin(int gun, int skin) {
    const GunSkins* skins = Object("/Player").GetComponent<GunSkins>();
    return skins->catalogue.guns[static_cast<size_t>(gun)].GunTexture[static_cast<size_t>(skin)].texture.get();
  }
};

TEST_F(MissionSkins, EachGunWearsItsStoredSkinAndAMissingSkinFallsBackToTheDefault) {
  prefs().SetInt("Warden PistolSelectedTexturePref", 2);
  prefs().SetInt("Rampart RifleSelectedTexturePref", 9);
  prefs().SetInt("Reaper ShotgunSelectedTexturePref", -1);
  OpenPlayer();
  EXPECT_EQ(Finish("/Player/Main Camera/Pistol/Model/Slide"), Skin(0, 2));
  EXPECT_EQ(Finish("/Player/Main Camera/Pistol/Model/Hammer"), Skin(0, 2));
  EXPECT_EQ(Finish("/Player/Main Camera/Rifle/Model/Stock"), Skin(1, 0));
  EXPECT_EQ(Finish("/Player/Main Camera/Shotgun/Model/Pump"), Skin(2, 0));
  EXPECT_EQ(Finish("/Player/Main Camera/SMG/Model/Body"), Skin(4, 0));
  EXPECT_TRUE(LogHas("GunSkins: Rampart Rifle has no skin 9; it shows skin 0"));
  EXPECT_TRUE(LogHas("GunSkins: Reaper Shotgun has no skin -1; it shows skin 0"));
}

}  // namespace
}  // namespace nf::testing

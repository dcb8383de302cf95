/*
 * Checks how a gun turns trigger requests into shots: how many it fires in a frame, what a shot
 * takes from the magazine, which ray hits it accepts, what the delivered hit carries and how it
 * reloads. HoldTrigger asks the gun to fire and steps the world once for each frame. Targets must
 * be added to the fixture's raycaster to be struck, and a recorder on the gun's own object
 * collects its notices. The last test follows the muzzle flash and the kick of the model instead.
 */
#include "player/gun.h"

#include <gtest/gtest.h>

#include "framework/character_motor.h"
#include "player/body_part_health.h"
#include "player/character_health.h"
#include "player/muzzle_flash.h"
#include "player/projectile.h"
#include "tests/player/player_fixture.h"

namespace nf::testing {
namespace {

class GunTest : public PlayerWorldTest {
 protected:
  GunTest() : gunObject(world().CreateGameObject("Gun")), gun(gunObject.AddComponent<Gun>()),
              notices(gunObject.AddComponent<GunNoticeRecorder>()) {
    gun.Allow(true);
  }
  // Holds the trigger for `frames` frames; returns the shots fired in each.
  std::vector<int> HoldTrigger(int frames) {
    std::vector<int> perFrame;
    for (int i = 0; i < frames; ++i) {
      // A shot gives one fire notice however many bullets it sends, so the growth of this list
      // over one request and one step is the number of shots in that frame.
      size_t before = notices.fireDelays.size();
      gun.FireWhenReady();
      Step();
      perFrame.push_back(static_cast<int>(notices.fireDelays.size() - before));
    }
    return perFrame;
  }
  // The object needs both the recorder, to show what it was hit with, and its entry in the
  // raycaster, without which no ray would find it.
  GameObject& Target(Vector3 position) {
    GameObject& target = world().CreateGameObject("Target");
    target.transform().SetPosition(position);
    target.AddComponent<HitRecorder>();
    raycaster().Add(target);
    return target;
  }

  // Members are initialised in the order they are declared, and the other two are built from
  // gunObject, so it must stay first.
  GameObject& gunObject;
  Gun& gun;
  GunNoticeRecorder& notices;
};

TEST_F(GunTest, RateTwoAtSixtyFramesFiresEveryHalfSecond) {
  gun.Rate = 2;
  gun.LoadedBullets = gun.MagazineSize = 100;
  std::vector<int> perFrame = HoldTrigger(600);
  std::vector<int> shotFrames;
  for (int i = 0; i < 600; ++i) {
    EXPECT_LE(perFrame[i], 1);
    if (perFrame[i] > 0) shotFrames.push_back(i);
  }
  // 600 frames are 10 seconds, and two shots a second with the first in frame 0 make 20.
  ASSERT_GE(shotFrames.size(), 20u);
  EXPECT_EQ(shotFrames.front(), 0);
  // A wait that ends within rounding of a frame boundary may fire a frame early; the
  // rate holds on average.
  for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_NEAR(shotFrames[i] - shotFrames[i - 1], 30, 1);
  // The last shot's frame divided by the number of gaps: 20 exact shots end at frame 570, and 570
  // / 19 = 30. This catches a steady drift of one frame per shot, which the check of single gaps
  // would let through.
  EXPECT_NEAR(static_cast<double>(shotFrames.back()) / static_cast<double>(shotFrames.size() - 1), 30.0, 0.1);
}

TEST_F(GunTest, RateOneHundredTwentyAtSixtyFramesFiresTwoShotsPerFrameWithGrowingDelay) {
  gun.Rate = 120;
  gun.LoadedBullets = gun.MagazineSize = 1000;
  std::vector<int> perFrame = HoldTrigger(30);
  // 120 shots a second over 60 frames a second is two in each frame, and 60 over the 30 frames
  // held.
  for (int shots : perFrame) EXPECT_EQ(shots, 2);
  ASSERT_EQ(notices.fireDelays.size(), 60u);
  EXPECT_FLOAT_EQ(notices.fireDelays[0], 0.0f);
  // The second shot of a frame is due half a frame after the first, and its notice carries that
  // delay.
  EXPECT_FLOAT_EQ(notices.fireDelays[1], 1.0f / 120.0f);
}

TEST_F(GunTest, AnIdleGunBuildsNoCreditOfShots) {
  gun.Rate = 2;
  // Two idle seconds at a rate of 2 would be worth four shots if waiting time were saved up. The
  // trigger then gives one shot at once and nothing in the next frame.
  Step(120);
  std::vector<int> perFrame = HoldTrigger(2);
  EXPECT_EQ(perFrame[0], 1);
  EXPECT_EQ(perFrame[1], 0);
}

TEST_F(GunTest, BulletsPerShotTakeOneRoundOrOneEach) {
  struct Case {
    bool consumeSingle;
    int expectedBullets;
    int expectedLoadedAfter;
  };
  // When a shot costs one round, all 8 bullets fly and 3 - 1 = 2 rounds remain. When each bullet
  // costs a round, the 3 loaded rounds limit the shot to 3 bullets and none remain. Both count as
  // a single shot with one notice.
  for (const Case& c : {Case{true, 8, 2}, Case{false, 3, 0}}) {
    SCOPED_TRACE(c.consumeSingle);
    raycaster().directions.clear();
    notices.fireDelays.clear();
    gun.BulletsPerShot = 8;
    gun.ConsumeSingleBulletPerShot = c.consumeSingle;
    gun.LoadedBullets = 3;
    gun.Rate = 1;
    Step(120);  // any wait of an earlier case has run out
    HoldTrigger(1);
    EXPECT_EQ(static_cast<int>(raycaster().directions.size()), c.expectedBullets);
    EXPECT_EQ(gun.LoadedBullets, c.expectedLoadedAfter);
    EXPECT_EQ(notices.fireDelays.size(), 1u);
  }
}

TEST_F(GunTest, AnEmptyMagazineGivesTheEmptyFireNoticeAndNoHit) {
  GameObject& target = Target({0, 0, 10});
  gun.LoadedBullets = 0;
  int emptyEvents = 0;
  gun.EmptyFire.Add([&] { ++emptyEvents; });
  HoldTrigger(1);
  EXPECT_EQ(notices.emptyFires, 1);
  EXPECT_EQ(emptyEvents, 1);
  EXPECT_TRUE(notices.fireDelays.empty());
  // The magazine is checked before any ray is cast, so the raycaster hears nothing of the attempt.
  EXPECT_TRUE(raycaster().directions.empty());
  EXPECT_TRUE(target.GetComponent<HitRecorder>()->hits.empty());
}

TEST_F(GunTest, LoadMagazineTakesAWholeMagazineFromTheReserve) {
  struct Case {
    int size, loaded, reserve;
    bool result;
    int loadedAfter, reserveAfter;
  };
  // Rounds still loaded are not carried over: with 4 loaded and 25 in reserve, a reload sets 10
  // and takes the full 10, leaving 15, not 19. A reserve of 6 replaces the 4 with 6. A full
  // magazine or an empty reserve gives false and changes nothing.
  for (const Case& c : {Case{10, 4, 25, true, 10, 15}, Case{10, 10, 25, false, 10, 25}, Case{10, 4, 0, false, 4, 0},
                        Case{10, 4, 6, true, 6, 0}, Case{10, 0, 3, true, 3, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.size << "/" << c.loaded << "/" << c.reserve);
    gun.MagazineSize = c.size;
    gun.LoadedBullets = c.loaded;
    gun.BulletInventory = c.reserve;
    int fullBefore = notices.fullyLoaded;
    EXPECT_EQ(gun.LoadMagazine(), c.result);
    EXPECT_EQ(gun.LoadedBullets, c.loadedAfter);
    EXPECT_EQ(gun.BulletInventory, c.reserveAfter);
    // The notice goes with every successful reload, even one that leaves 6 or 3 rounds in a
    // magazine of 10.
    EXPECT_EQ(notices.fullyLoaded - fullBefore, c.result ? 1 : 0);
  }
}

TEST_F(GunTest, LoadBulletAddsOneRoundAndKeepsTheReserve) {
  gun.MagazineSize = 5;
  gun.LoadedBullets = 4;
  gun.BulletInventory = 7;
  EXPECT_TRUE(gun.LoadBullet());
  EXPECT_EQ(gun.LoadedBullets, 5);
  EXPECT_EQ(gun.BulletInventory, 7);
  EXPECT_EQ(notices.fullyLoaded, 1);
  // The magazine now holds 5 of 5, so there is no room for another round.
  EXPECT_FALSE(gun.LoadBullet());
}

TEST_F(GunTest, HitCarriesDamageTimesTheCharacterMultiplierAndTheWeaponKind) {
  struct Case {
    WeaponType weapon;
    HitType hit;
  };
  GameObject& shooter = world().CreateGameObject("Shooter");
  CharacterMotor& motor = shooter.AddComponent<CharacterMotor>();
  motor.DamageMultiplier = 1.5f;
  gun.Character = &motor;
  gun.Damage = 20;
  gun.Rate = 1;
  gun.DamageResponseWaitTime = 0.3f;
  GameObject& target = Target({0, 0, 10});
  // The damage is 20 * 1.5 = 30 for every weapon. The machete has no hit kind of its own here and
  // arrives as Pistol.
  for (const Case& c : {Case{WeaponType::Rifle, HitType::Rifle}, Case{WeaponType::Shotgun, HitType::Shotgun},
                        Case{WeaponType::Sniper, HitType::Sniper}, Case{WeaponType::Pistol, HitType::Pistol},
                        Case{WeaponType::Machete, HitType::Pistol}}) {
    gun.Type = c.weapon;
    // At a rate of 1 the wait between shots is 60 frames. Without this pause the next case might
    // not fire, and back() would show the hit of the case before.
    Step(60);
    HoldTrigger(1);
    const Hit& hit = target.GetComponent<HitRecorder>()->hits.back();
    EXPECT_FLOAT_EQ(hit.Damage, 30.0f);
    EXPECT_EQ(hit.Type, c.hit);
    EXPECT_FALSE(hit.IsHead);
    EXPECT_FLOAT_EQ(hit.ReactionDelay, 0.3f);
    EXPECT_EQ(hit.Attacker.get(), &shooter);
    EXPECT_EQ(hit.Target.get(), &target);
    // The near side of the target, half a metre in front of its centre at 10.
    EXPECT_NEAR(hit.Position.z, 9.5f, 1e-4f);
  }
}

TEST_F(GunTest, NoErrorSendsEveryBulletStraightAtTheTarget) {
  gun.BulletsPerShot = 5;
  // The offset (3, 0, 4) is 5 long, so the unit direction is (0.6, 0, 0.8).
  gun.SetupRaycastThisFrame({0, 0, 0}, {3, 0, 4});
  HoldTrigger(1);
  ASSERT_EQ(raycaster().directions.size(), 5u);
  for (Vector3 d : raycaster().directions) {
    EXPECT_NEAR(d.x, 0.6f, 1e-5f);
    EXPECT_NEAR(d.z, 0.8f, 1e-5f);
  }
}

TEST_F(GunTest, ErrorScattersBulletsAroundTheTarget) {
  gun.BulletsPerShot = 20;
  gun.Error = 10;
  HoldTrigger(1);
  bool anyOff = false;
  for (Vector3 d : raycaster().directions) {
    // Rounding can leave z slightly above 1, where acos gives NaN; the clamp prevents that.
    float degrees = glm::degrees(std::acos(std::clamp(d.z, -1.0f, 1.0f)));
    // The bound allows 5 degrees, half the error, on each of two axes; both at their limit give
    // about 7.07 degrees off the straight line.
    EXPECT_LE(degrees, 5.0f * std::sqrt(2.0f) + 1e-3f);
    anyOff = anyOff || degrees > 1e-3f;
  }
  // Also fails when no ray was cast at all, a case in which the loop above would check nothing.
  EXPECT_TRUE(anyOff);
}

TEST_F(GunTest, RayFiltersSkipOwnCharacterTriggersAndUnregisteredHealths) {
  GameObject& shooter = world().CreateGameObject("Shooter");
  gun.Character = &shooter.AddComponent<CharacterMotor>();
  // Three objects stand in line before the target, at 2, 4 and 6 metres, and each must be passed
  // over for a different reason. The target at 8 is struck only if all three are.
  GameObject& ownPart = world().CreateGameObject("OwnArm", &shooter.transform());
  ownPart.transform().SetPosition({0, 0, 2});
  raycaster().Add(ownPart);
  GameObject& plainTrigger = world().CreateGameObject("Trigger");
  plainTrigger.transform().SetPosition({0, 0, 4});
  raycaster().Add(plainTrigger, 0.5f, true);
  GameObject& ghost = world().CreateGameObject("Ghost");
  ghost.transform().SetPosition({0, 0, 6});
  ghost.AddComponent<CharacterHealth>().IsRegisteringHits = false;
  raycaster().Add(ghost);
  GameObject& target = Target({0, 0, 8});
  HoldTrigger(1);
  EXPECT_EQ(target.GetComponent<HitRecorder>()->hits.size(), 1u);
}

TEST_F(GunTest, ABodyPartTriggerCountsAndAFriendlyPartStopsTheShot) {
  GameObject& enemy = world().CreateGameObject("Enemy");
  enemy.AddComponent<CharacterHealth>();
  HitRecorder& enemyHits = enemy.AddComponent<HitRecorder>();
  GameObject& head = world().CreateGameObject("Head", &enemy.transform());
  head.transform().SetPosition({0, 0, 5});
  head.AddComponent<BodyPartHealth>();
  // A trigger like the one skipped in the test above, but with a BodyPartHealth on it, so the ray
  // stops here and the hit is passed up to the enemy.
  raycaster().Add(head, 0.3f, true);
  HoldTrigger(1);
  EXPECT_EQ(enemyHits.hits.size(), 1u);
  EXPECT_EQ(gun.LoadedBullets, 9);

  // The same part, now owned by the shooter itself: a friend, so nothing fires.
  GameObject& shooter = world().CreateGameObject("Shooter");
  CharacterMotor& motor = shooter.AddComponent<CharacterMotor>();
  gun.Character = &motor;
  head.GetComponent<BodyPartHealth>()->TargetOveride = shooter.AddComponent<CharacterHealth>();
  Step(60);
  HoldTrigger(1);
  EXPECT_EQ(enemyHits.hits.size(), 1u);
  EXPECT_EQ(gun.LoadedBullets, 9);
  // A shot held back for a friend is reported as an empty fire and takes no round, so the magazine
  // stays at 9.
  EXPECT_EQ(notices.emptyFires, 1);
}

TEST_F(GunTest, AFireConditionSparesCharactersOfThatSide) {
  GameObject& ally = world().CreateGameObject("Ally");
  ally.transform().SetPosition({0, 0, 5});
  ally.AddComponent<CharacterMotor>().Side = 2;
  ally.AddComponent<CharacterHealth>();
  raycaster().Add(ally);
  // The condition names the ally's own side, so the shot is withheld and reported as an empty
  // fire. Once it is cancelled the same ally, still in line, no longer holds the gun back.
  gun.SetFireCondition(2);
  HoldTrigger(1);
  EXPECT_EQ(notices.emptyFires, 1);
  gun.CancelFireCondition();
  Step(60);
  HoldTrigger(1);
  EXPECT_EQ(notices.fireDelays.size(), 1u);
}

TEST_F(GunTest, AShotWithATemplateLaunchesAProjectileThatCarriesTheHit) {
  GameObject& bullet = world().CreateGameObject("Bullet");
  bullet.AddComponent<Projectile>().Speed = 100;
  // The template stays inactive, so the search for projectiles below finds the launched copy and
  // not the template itself.
  bullet.SetActive(false);
  gun.Bullet = &bullet;
  gunObject.transform().SetPosition({0, 0, 1});
  GameObject& target = Target({0, 0, 11});
  HoldTrigger(1);
  std::vector<Projectile*> flying = world().FindObjectsOfType<Projectile>();
  ASSERT_EQ(flying.size(), 1u);
  // Measured from the gun at 1 to the target's near side at 10.5, not from the world's origin.
  EXPECT_FLOAT_EQ(flying[0]->Distance, 9.5f);
  EXPECT_NEAR(flying[0]->Direction.z, 1.0f, 1e-6f);
  EXPECT_EQ(flying[0]->Target.get(), &target);
  // At 100 m/s the 9.5 m take almost six frames, and only one has passed: the hit is delivered on
  // arrival, not at launch.
  EXPECT_TRUE(target.GetComponent<HitRecorder>()->hits.empty());
}

TEST_F(GunTest, AProjectileOfARayThatStruckNothingFliesTheFullDistance) {
  GameObject& bullet = world().CreateGameObject("Bullet");
  bullet.AddComponent<Projectile>().Speed = 600;
  bullet.SetActive(false);
  gun.Bullet = &bullet;
  gun.Distance = 50;
  HoldTrigger(1);
  std::vector<Projectile*> flying = world().FindObjectsOfType<Projectile>();
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_FLOAT_EQ(flying[0]->Distance, 50.0f);
  EXPECT_FALSE(flying[0]->Target);
  // At 600 m/s a projectile covers 10 m a frame, so 50 m are flown in five frames and it is gone
  // by the sixth.
  Step(6);
  EXPECT_TRUE(world().FindObjectsOfType<Projectile>().empty());
}

}  // namespace
}  // namespace nf::testing

namespace nf::testing {
namespace {

// The held gun's answer to its shots: the muzzle flash shows for its moment, and the model
// is kicked back and up, then springs back to rest.
TEST_F(GunTest, EachShotFlashesAtTheMuzzleAndKicksTheModelWhichSpringsBack) {
  GameObject& model = world().CreateGameObject("Model", &gunObject.transform());
  model.transform().SetLocalPosition({0.1f, -0.1f, 0.4f});
  GameObject& flashObject = world().CreateGameObject("Flash", &gunObject.transform());
  // Set up before it wakes, as a scene file sets its fields.
  gunObject.SetActive(false);
  MuzzleFlash& flash = gunObject.AddComponent<MuzzleFlash>();
  flash.model = &model;
  flash.flash = &flashObject;
  gunObject.SetActive(true);
  gun.Rate = 2;
  gun.LoadedBullets = gun.MagazineSize = 10;
  Step();
  EXPECT_FALSE(flashObject.activeSelf()) << "hidden between shots";
  // A single request rather than a held trigger, so that no second shot kicks the model while it
  // springs back.
  gun.FireWhenReady();
  Step();
  EXPECT_TRUE(flashObject.activeSelf());
  EXPECT_LT(model.transform().localPosition().z, 0.4f) << "kicked back";
  EXPECT_GT(flash.kick().y, 0);
  Step(6);
  EXPECT_FALSE(flashObject.activeSelf()) << "the flash lasts a few hundredths of a second";
  Step(60);
  EXPECT_NEAR(model.transform().localPosition().z, 0.4f, 1e-3f) << "back at rest";
  EXPECT_NEAR(model.transform().localPosition().x, 0.1f, 1e-6f);
}

}  // namespace
}  // namespace nf::testing

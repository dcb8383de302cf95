/*
 * Checks how damage, healing and regeneration change a character's health, and what follows a
 * death: the motor's alive flag, the kill count or the player-killed flag, the log lines and the
 * delayed removal of the body. The fixture provides a recording attacker indicator and a parent
 * object. Tests create their characters under that parent, then act on them by direct calls or
 * messages, and step the world where a result takes time.
 */
#include "player/character_health.h"

#include <gtest/gtest.h>

#include "framework/character_motor.h"
#include "player/attacker_indicator.h"
#include "state/game_constants_local.h"
#include "tests/player/player_fixture.h"

namespace nf::testing {
namespace {

// A component, so that it can sit on an object in the world, and an AttackerIndicator, so that it
// can receive the call; it keeps the attackers it is given in order.
class IndicatorRecorder : public Behaviour, public AttackerIndicator {
 public:
  void SetEnemyDisplayIndicator(GameObject& attacker) override { attackers.push_back(&attacker); }
  std::vector<Ref<GameObject>> attackers;
};

class CharacterHealthTest : public PlayerWorldTest {
 protected:
  CharacterHealthTest() {
    indicator = &world().CreateGameObject("GamePlay").AddComponent<IndicatorRecorder>();
    parent = &world().CreateGameObject("Enemies");
  }
  // `motor` follows the newest character made with a motor. A call without one leaves it as it
  // was, so it must not be taken for that character's motor.
  CharacterHealth& Character(float health, bool withMotor = true) {
    GameObject& object = world().CreateGameObject("Character", &parent->transform());
    if (withMotor) motor = &object.AddComponent<CharacterMotor>();
    CharacterHealth& h = object.AddComponent<CharacterHealth>();
    h.Health = health;
    return h;
  }
  Hit HitFrom(GameObject* attacker, float damage, bool isHead = false) {
    Hit hit;
    hit.Attacker = attacker;
    hit.Damage = damage;
    hit.IsHead = isHead;
    return hit;
  }
  IndicatorRecorder* indicator = nullptr;
  GameObject* parent = nullptr;
  CharacterMotor* motor = nullptr;
};

TEST_F(CharacterHealthTest, DealClampsToZeroAndASecondLethalHitChangesNothing) {
  CharacterHealth& health = Character(30);
  int died = 0;
  std::vector<float> changes;
  health.Died.Add([&] { ++died; });
  health.Changed.Add([&](float h) { changes.push_back(h); });
  health.Deal(50, false);
  health.Deal(50, false);
  EXPECT_FLOAT_EQ(health.Health, 0);
  EXPECT_FALSE(motor->IsAlive);
  EXPECT_EQ(died, 1);
  // One entry of 0: Changed reports the clamped value, not 30 - 50 = -20, and the second hit
  // reports nothing.
  EXPECT_EQ(changes, std::vector<float>{0});
  EXPECT_EQ(GameConstantsLocal::enemiesKilledCount, 1);
}

TEST_F(CharacterHealthTest, DealAppliesTheMultiplierAndIgnoresDamageWhenNotTaking) {
  struct Case {
    float multiplier;
    bool taking;
    float expected;
  };
  // Starting from 100 with 20 dealt, a multiplier of 2 takes 40 and one of 0.5 takes 10; with
  // IsTakingDamage off the multiplier makes no difference.
  for (const Case& c : {Case{1, true, 80}, Case{2, true, 60}, Case{0.5f, true, 90}, Case{2, false, 100}}) {
    CharacterHealth& health = Character(100);
    health.DamageMultiplier = c.multiplier;
    health.IsTakingDamage = c.taking;
    health.Deal(20, false);
    EXPECT_FLOAT_EQ(health.Health, c.expected);
  }
}

TEST_F(CharacterHealthTest, HeadshotLineOnlyForALethalHeadHitAndBeforeTheKillLine) {
  struct Case {
    float damage;
    bool isHead;
    bool headshotLine;
  };
  for (const Case& c : {Case{50, true, true}, Case{10, true, false}, Case{50, false, false}}) {
    test_.log().ClearCaptured();
    Character(30).Deal(c.damage, c.isHead);
    std::vector<LogLine> lines = test_.log().Captured();
    // Gives the index of the first captured line with exactly this text, or -1 when there is none,
    // so that two lines can be compared for order.
    auto position = [&](std::string_view text) {
      for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text == text) return static_cast<int>(i);
      }
      return -1;
    };
    int headshot = position("This is your Headshot.");
    EXPECT_EQ(headshot >= 0, c.headshotLine);
    if (c.headshotLine) {
      EXPECT_LT(headshot, position("Update Enememy Kills Count."));
    }
  }
}

TEST_F(CharacterHealthTest, APlayerKilledSetsTheFlagCountsNoKillAndStillTurnsTheIndicator) {
  GameObject& wolf = world().CreateGameObject("Wolf");
  CharacterHealth& player = Character(10);
  player.IsPlayer = true;
  player.gameObject().SendMessage("OnHit", HitFrom(&wolf, 20));
  EXPECT_TRUE(GameConstantsLocal::PlayerKilled);
  EXPECT_TRUE(test_.log().Contains("Player Killed."));
  EXPECT_EQ(GameConstantsLocal::enemiesKilledCount, 0);
  ASSERT_EQ(indicator->attackers.size(), 1u);
  EXPECT_EQ(indicator->attackers[0].get(), &wolf);
  // Five seconds is longer than the four after which a dead enemy is removed, and the dead player
  // still hangs under its parent.
  test_.StepSeconds(5);
  EXPECT_EQ(player.transform().parent(), &parent->transform());
}

TEST_F(CharacterHealthTest, AnInvulnerablePlayerStillTurnsTheIndicatorAndARemovedAttackerDoesNot) {
  GameObject& wolf = world().CreateGameObject("Wolf");
  CharacterHealth& player = Character(100);
  player.IsPlayer = true;
  player.IsTakingDamage = false;
  player.gameObject().SendMessage("OnHit", HitFrom(&wolf, 20));
  EXPECT_FLOAT_EQ(player.Health, 100);
  EXPECT_EQ(indicator->attackers.size(), 1u);
  // The hit is built while the wolf exists and delivered after it has been destroyed. The damage
  // still counts, 100 - 20 = 80, but there is no attacker left to point at, so the indicator keeps
  // its single entry.
  Hit late = HitFrom(&wolf, 20);
  world().Destroy(wolf);
  Step();
  player.IsTakingDamage = true;
  player.OnTakenHit(late);
  EXPECT_FLOAT_EQ(player.Health, 80);
  EXPECT_EQ(indicator->attackers.size(), 1u);
}

TEST_F(CharacterHealthTest, ADeadEnemyIsDetachedAfterTwoSecondsAndRemovedTwoLater) {
  CharacterHealth& enemy = Character(10);
  // A Ref rather than a plain pointer, because it can still be tested after the object is removed
  // and is false by then.
  Ref<GameObject> body = &enemy.gameObject();
  enemy.Deal(10, false);
  // The checks fall at 1.9, 2.1, 3.9 and 4.2 seconds after the death, on either side of both
  // moments.
  test_.StepSeconds(1.9);
  EXPECT_EQ(body->transform().parent(), &parent->transform());
  test_.StepSeconds(0.2);
  EXPECT_EQ(body->transform().parent(), nullptr);
  test_.StepSeconds(1.8);
  EXPECT_TRUE(body);
  test_.StepSeconds(0.3);
  EXPECT_FALSE(body);
}

TEST_F(CharacterHealthTest, WithoutAMotorHealthReachesZeroButNothingDies) {
  CharacterHealth& health = Character(10, false);
  health.Deal(50, false);
  EXPECT_FLOAT_EQ(health.Health, 0);
  EXPECT_EQ(GameConstantsLocal::enemiesKilledCount, 0);
  EXPECT_FALSE(test_.log().Contains("Update Enememy Kills Count."));
}

TEST_F(CharacterHealthTest, HealOnTheDeadResurrectsAndClampsToMaximum) {
  CharacterHealth& health = Character(10);
  health.Deal(10, false);
  ASSERT_FALSE(motor->IsAlive);
  health.Heal(10);
  EXPECT_FLOAT_EQ(health.Health, 10);
  EXPECT_TRUE(motor->IsAlive);
  health.Heal(500);
  EXPECT_FLOAT_EQ(health.Health, 100);
  // A negative amount takes health away: 100 - 30 = 70.
  health.gameObject().SendMessage("Heal", -30.0f);
  EXPECT_FLOAT_EQ(health.Health, 70);
}

TEST_F(CharacterHealthTest, RegeneratesWhileAliveOnly) {
  CharacterHealth& health = Character(50);
  health.Regeneration = 6;
  // Sixty steps make one second, in which a regeneration of 6 adds 6.
  Step(60);
  EXPECT_NEAR(health.Health, 56, 1e-3f);
  health.Deal(100, false);
  Step(60);
  EXPECT_FLOAT_EQ(health.Health, 0);
}

TEST_F(CharacterHealthTest, TheRegistryHoldsEnabledHealthsOnly) {
  CharacterHealth& health = Character(50);
  EXPECT_EQ(CharacterHealth::Get(health.gameObject()), &health);
  health.SetEnabled(false);
  EXPECT_FALSE(CharacterHealth::Contains(health.gameObject()));
  health.SetEnabled(true);
  EXPECT_TRUE(CharacterHealth::Contains(health.gameObject()));
}

}  // namespace
}  // namespace nf::testing

/*
 * Checks how a hit on a body part reaches the character that owns it. The part scales the damage,
 * settles whether the hit counts as a head hit, and passes a copy on to the object that holds the
 * owner's CharacterHealth, where a HitRecorder shows what arrived. The owner is either found above
 * the part in the hierarchy or named by an override.
 */
#include "player/body_part_health.h"

#include <gtest/gtest.h>

#include "player/character_health.h"
#include "tests/player/player_fixture.h"

namespace nf::testing {
namespace {

class BodyPartHealthTest : public PlayerWorldTest {};

TEST_F(BodyPartHealthTest, OnlyAScaleOfExactlyFiftyMakesAHead) {
  struct Case {
    float scale;
    bool incomingHead;
    float damage;
    bool isHead;
  };
  // The incoming damage is 20, so a scale of 50 gives 1000 and 49.9 gives 998. The last two cases
  // arrive flagged as head hits and leave unflagged, so the part's scale alone decides.
  for (const Case& c : {Case{50, false, 1000, true}, Case{2, false, 40, false}, Case{49.9f, false, 998, false},
                        Case{51, true, 1020, false}, Case{1, true, 20, false}}) {
    SCOPED_TRACE(c.scale);
    GameObject& owner = world().CreateGameObject("Witch");
    owner.AddComponent<CharacterHealth>();
    HitRecorder& received = owner.AddComponent<HitRecorder>();
    GameObject& part = world().CreateGameObject("Head", &owner.transform());
    BodyPartHealth& body = part.AddComponent<BodyPartHealth>();
    body.DamageScale = c.scale;
    Hit hit;
    hit.Damage = 20;
    hit.IsHead = c.incomingHead;
    part.SendMessage("OnHit", hit);
    ASSERT_EQ(received.hits.size(), 1u);
    EXPECT_NEAR(received.hits[0].Damage, c.damage, 1e-2f);
    EXPECT_EQ(received.hits[0].IsHead, c.isHead);
  }
}

TEST_F(BodyPartHealthTest, TheOverrideWinsOverTheOwnerFoundAbove) {
  GameObject& owner = world().CreateGameObject("Wolf");
  CharacterHealth& ownHealth = owner.AddComponent<CharacterHealth>();
  GameObject& other = world().CreateGameObject("Alpha");
  CharacterHealth& otherHealth = other.AddComponent<CharacterHealth>();
  HitRecorder& otherHits = other.AddComponent<HitRecorder>();
  BodyPartHealth& part = world().CreateGameObject("Leg", &owner.transform()).AddComponent<BodyPartHealth>();
  EXPECT_EQ(part.Target(), &ownHealth);
  part.TargetOveride = &otherHealth;
  EXPECT_EQ(part.Target(), &otherHealth);
  part.OnHit(Hit{});
  EXPECT_EQ(otherHits.hits.size(), 1u);
}

TEST_F(BodyPartHealthTest, APartWithoutOwnerDoesNothingUntilOneAppearsAndAPartOnItsOwnerForwardsOnce) {
  GameObject& loose = world().CreateGameObject("Loose");
  BodyPartHealth& part = loose.AddComponent<BodyPartHealth>();
  part.OnHit(Hit{});
  EXPECT_EQ(part.Target(), nullptr);
  // The health is added after Target() has returned null, so the part must look again rather than
  // remember that it found no owner.
  loose.AddComponent<CharacterHealth>();
  HitRecorder& hits = loose.AddComponent<HitRecorder>();
  Hit hit;
  hit.Damage = 3;
  part.DamageScale = 2;
  loose.SendMessage("OnHit", hit);
  // The object hears the original hit and the part's scaled copy, each once.
  ASSERT_EQ(hits.hits.size(), 2u);
  // 3 for the original plus 3 * 2 = 6 for the copy; the sum leaves open which of the two is
  // recorded first.
  EXPECT_FLOAT_EQ(hits.hits[0].Damage + hits.hits[1].Damage, 9.0f);
}

}  // namespace
}  // namespace nf::testing

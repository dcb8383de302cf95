// Particle systems in a headless world: playing and stopping, bursts and the cap, the
// shapes in world space, bounds, frozen time, repeatable runs and runs without motion.
#include "engine/effects/particle_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/effects/effects_system.h"
#include "engine/effects/register_effects_types.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Loads particle systems from scene text, steps the world and checks their counts, positions,
// bounds and playing state. The fixture registers the effects types and adds an EffectsSystem
// before a test loads its scene, and LoadSparks then returns the component under test. Tests that
// compare whole runs build a separate TestWorld for each, so that the runs share no state and
// begin alike.
class Particles : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEffectsTypes(world.types());
    world.AddSystem(std::make_unique<EffectsSystem>());
  }

  // A scene of one object "Sparks" with a ParticleSystem of these fields.
  ParticleSystem& LoadSparks(const std::string& fields, const std::string& objectKeys = "") {
    // Both strings are spliced in as raw JSON: objectKeys stands before "components" and has to
    // end with a comma, while fields closes the component and must not.
    Status loaded = test.LoadSceneText(R"({"objects": [{"name": "Sparks", )" + objectKeys +
                                       R"("components": [{"type": "ParticleSystem", )" + fields + "}]}]}");
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    return *world.Find("Sparks")->GetComponent<ParticleSystem>();
  }

  // Returns a copy, so a test can hold the positions of one moment against those after further
  // steps.
  static std::vector<Vector3> Positions(const ParticleSystem& system) {
    std::vector<Vector3> out;
    for (const Particle& p : system.particles()) out.push_back(p.position);
    return out;
  }

  TestWorld test;
  World& world = test.world();
};

TEST_F(Particles, PlayEmitsAtTheRateAndStopEndsEmissionWhileTheParticlesLiveOut) {
  ParticleSystem& sparks = LoadSparks(R"("playOnAwake": false, "rateOverTime": 20, "startLifetime": 0.5)");
  test.Step(30);
  EXPECT_FALSE(sparks.isPlaying());
  EXPECT_EQ(sparks.particleCount(), 0);

  sparks.Play();
  EXPECT_TRUE(sparks.isPlaying());
  test.StepSeconds(0.25);
  // 20 a second for 0.25 s makes 5, and a lifetime of 0.5 s later holds the count at 20 × 0.5 =
  // 10. The tolerance of 1 allows for where the frames fall.
  EXPECT_NEAR(sparks.particleCount(), 5, 1);
  test.StepSeconds(0.5);
  EXPECT_NEAR(sparks.particleCount(), 10, 1) << "a steady state: the rate times the lifetime";

  sparks.Stop();
  EXPECT_FALSE(sparks.isPlaying());
  EXPECT_TRUE(sparks.isAlive());
  test.Step();
  EXPECT_GT(sparks.particleCount(), 0);
  // With the frame before it, this outlasts the 0.5 s lifetime, so even a particle born just
  // before Stop is gone.
  test.StepSeconds(0.5);
  EXPECT_EQ(sparks.particleCount(), 0);
  EXPECT_FALSE(sparks.isAlive());
}

TEST_F(Particles, BurstsEmitTheirCountAtTheirTimeWithinTheCap) {
  struct Case {
    const char* fields;
    double seconds;  // after Play on awake
    int count;
  };
  // With no rate and a lifetime of 10 s, the count is simply the sum of the bursts so far: 30 + 12
  // = 42 once 0.5 s has passed. The looping row runs 2.5 s of a one-second cycle, so its burst
  // fires at 0, 1 and 2 s, giving 3 × 5 = 15.
  const Case cases[] = {
      {R"("bursts": [{"time": 0, "count": 30}])", 0.0, 30},
      {R"("bursts": [{"time": 0, "count": 30}, {"time": 0.5, "count": 12}])", 0.45, 30},
      {R"("bursts": [{"time": 0, "count": 30}, {"time": 0.5, "count": 12}])", 0.55, 42},
      {R"("bursts": [{"time": 0, "count": 30}], "maxParticles": 20)", 0.0, 20},
      {R"("bursts": [{"time": 0, "count": 5}], "looping": true)", 2.5, 15},
      {R"("bursts": [{"time": 1, "count": 7}], "looping": false)", 1.5, 7},
  };
  for (const Case& c : cases) {
    ParticleSystem& sparks =
        LoadSparks(std::string(R"("rateOverTime": 0, "duration": 1, "startLifetime": 10, )") + c.fields);
    // One frame always runs before the timed part, so that the rows with 0 seconds see the burst
    // at time 0.
    test.Step();
    test.StepSeconds(c.seconds);
    EXPECT_EQ(sparks.particleCount(), c.count) << c.fields << " after " << c.seconds << " s";
  }
}

TEST_F(Particles, TheQualitysParticleShareCapsEverySystem) {
  ParticleSystem& sparks = LoadSparks(R"("maxParticles": 100, "playOnAwake": false, "startLifetime": 5)");
  // The share scales each system's own cap: 100 × 0.25 leaves room for 25. No frame passes before
  // the second Emit, so a changed share has to count at once, and only 75 of that second hundred
  // fit.
  world.GetSystem<EffectsSystem>()->particleShare = 0.25f;
  sparks.Emit(100);
  EXPECT_EQ(sparks.particleCount(), 25);
  world.GetSystem<EffectsSystem>()->particleShare = 1;
  sparks.Emit(100);
  EXPECT_EQ(sparks.particleCount(), 100);
}

TEST_F(Particles, AOneCycleSystemPlaysUntilItsLastParticleIsGone) {
  ParticleSystem& sparks = LoadSparks(
      R"("looping": false, "duration": 1, "rateOverTime": 10, "startLifetime": 0.5, "bursts": [{"time": 0, "count": 3}])");
  // Emission ended at 1 s, but particles born near the end live until about 1.5 s. At 1.2 s the
  // system is therefore playing without emitting, and at 1.7 s it is finished.
  test.StepSeconds(1.2);
  EXPECT_FALSE(sparks.isEmitting());
  EXPECT_TRUE(sparks.isPlaying()) << "particles of the cycle's end still live";
  test.StepSeconds(0.5);
  EXPECT_FALSE(sparks.isPlaying());
  EXPECT_EQ(sparks.particleCount(), 0);
  sparks.Play();
  test.Step();
  // Exactly 3 is the burst at time 0 alone: at 10 a second, one frame is too short to add a whole
  // particle.
  EXPECT_EQ(sparks.particleCount(), 3) << "Play starts a new cycle";
}

TEST_F(Particles, BoundsGrowWithTheParticlesInWorldSpace) {
  ParticleSystem& sparks = LoadSparks(
      R"("shape": "sphere", "radius": 0, "startSpeed": 2, "startSize": 0.2, "startLifetime": 10,
         "rateOverTime": 0, "bursts": [{"time": 0, "count": 200}])",
      R"("position": [10, 0, 0], )");
  // Before the first frame there are no particles, and the bounds are a single point at the
  // emitter.
  EXPECT_EQ(sparks.bounds().center, Vector3(10, 0, 0));
  EXPECT_EQ(sparks.bounds().extents, Vector3(0));

  test.Step();
  test.StepSeconds(0.5);
  const Bounds early = sparks.bounds();
  for (const Particle& p : sparks.particles()) {
    EXPECT_TRUE(early.Contains(p.position));
    EXPECT_NEAR(Distance(p.position, Vector3(10, 0, 0)), 1.0f, 0.05f) << "2 m/s for half a second";
  }
  // 2 m/s × 0.5 s puts them 1 m out, and half of the 0.2 size adds 0.1. Two hundred random
  // directions are enough for some to run almost along the x axis, which the tolerance relies on.
  EXPECT_NEAR(early.extents.x, 1.1f, 0.05f) << "a metre out, plus half a particle";

  // Moving the emitter leaves the particles where they are.
  sparks.transform().SetLocalPosition(Vector3(-10, 0, 0));
  test.StepSeconds(0.5);
  const Bounds later = sparks.bounds();
  // After a full second the reach is 2 m + 0.1. The centre must stay near x = 10: bounds that took
  // in the emitter's new place at -10 would be pulled far towards it.
  EXPECT_NEAR(later.extents.x, 2.1f, 0.05f);
  EXPECT_NEAR(later.center.x, 10.0f, 0.2f);
}

TEST_F(Particles, AConeSendsItsParticlesWithinItsAngleAlongTheObjectsForwardAxis) {
  ParticleSystem& sparks = LoadSparks(
      R"("shape": "cone", "radius": 0.5, "angle": 10, "rateOverTime": 0, "bursts": [{"time": 0, "count": 100}])",
      R"("position": [0, 1, 0], "rotation": [0, 90, 0], )");
  test.Step();
  ASSERT_EQ(sparks.particleCount(), 100);
  for (const Particle& p : sparks.particles()) {
    // The clamp matters because rounding can lift the dot product just above 1, where acos gives
    // NaN and the comparison below would fail.
    const float offAxis = glm::degrees(std::acos(glm::clamp(Dot(Normalized(p.velocity), axis::kRight), -1.0f, 1.0f)));
    EXPECT_LE(offAxis, 10.01f);
    EXPECT_NEAR(Magnitude(p.velocity), sparks.startSpeed, 1e-3f);
    // Started on the disc across the forward axis (+X now), within its radius.
    EXPECT_LE(Distance(Vector3(0, p.position.y, p.position.z), Vector3(0, 1, 0)), 0.5f + 1e-4f);
  }
}

TEST_F(Particles, TimeScaleZeroFreezesThemAndTheyGoOnAfterwards) {
  ParticleSystem& sparks = LoadSparks(R"("rateOverTime": 30, "gravityModifier": 1)");
  test.StepSeconds(0.5);
  const std::vector<Vector3> before = Positions(sparks);
  const float cycleTime = sparks.time();
  ASSERT_FALSE(before.empty());

  world.time().timeScale = 0.0f;
  test.Step(120);
  // Compared exactly, not nearly: at scale 0 no particle may drift, be born or be dropped in 120
  // frames.
  EXPECT_EQ(Positions(sparks), before);
  EXPECT_EQ(sparks.time(), cycleTime);

  world.time().timeScale = 1.0f;
  test.Step(5);
  EXPECT_GT(sparks.particleCount(), static_cast<int>(before.size()));
  // Index 0 is taken to be the same particle as before, which holds only while it is alive and the
  // order is kept.
  EXPECT_LT(sparks.particles()[0].position.y, before[0].y) << "gravity pulls again";
}

TEST_F(Particles, DeactivatingClearsThemAndActivatingPlaysAgain) {
  ParticleSystem& sparks = LoadSparks(R"("rateOverTime": 30)");
  test.StepSeconds(0.5);
  ASSERT_GT(sparks.particleCount(), 0);
  sparks.gameObject().SetActive(false);
  // No frame is stepped after either SetActive, so clearing and playing again must both happen
  // within the call.
  EXPECT_FALSE(sparks.isPlaying());
  EXPECT_EQ(sparks.particleCount(), 0);
  sparks.gameObject().SetActive(true);
  EXPECT_TRUE(sparks.isPlaying());
}

TEST_F(Particles, RunsWithTheSameSeedRepeatAndCopiesDrawNumbersOfTheirOwn) {
  auto run = [](bool withCopy) {
    TestWorld other;
    RegisterEffectsTypes(other.world().types());
    other.world().AddSystem(std::make_unique<EffectsSystem>());
    Status loaded = other.LoadSceneText(R"({"objects": [{"name": "Sparks", "components": [
      {"type": "ParticleSystem", "shape": "sphere", "rateOverTime": 50}]}]})");
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    auto* sparks = other.world().Find("Sparks")->GetComponent<ParticleSystem>();
    std::vector<Vector3> copied;
    if (withCopy) {
      // The copy is made before the first frame, with no offset or turn, so both systems emit for
      // the same 30 frames. The counts then match, and differing positions come from the numbers
      // drawn.
      ParticleSystem& copy = other.world().Instantiate(*sparks, Vector3(0.0f), IdentityRotation());
      other.Step(30);
      copied = Positions(copy);
    } else {
      other.Step(30);
    }
    return std::pair(Positions(*sparks), copied);
  };
  const auto [first, none] = run(false);
  const auto [second, unused] = run(false);
  EXPECT_EQ(first, second);
  const auto [original, copy] = run(true);
  ASSERT_EQ(original.size(), copy.size());
  EXPECT_NE(original, copy);
}

TEST_F(Particles, WithoutMotionTheyAreCountedAgedAndDroppedExactlyAsWhenMoved) {
  // Per frame: the count and the playing state; at the end, the world's next number.
  auto run = [](bool moves) {
    // The settings make the cap, the burst and the end of the cycle all matter: 37 × 0.4 would
    // hold about 15 particles against a cap of 12, which is reached after roughly a third of a
    // second.
    TestWorld other;
    RegisterEffectsTypes(other.world().types());
    other.world().AddSystem(std::make_unique<EffectsSystem>(moves));
    Status loaded = other.LoadSceneText(R"({"objects": [{"name": "Sparks", "components": [
      {"type": "ParticleSystem", "looping": false, "duration": 1, "rateOverTime": 37, "startLifetime": 0.4,
       "gravityModifier": 1, "maxParticles": 12, "bursts": [{"time": 0.5, "count": 9}]}]}]})");
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    const auto* sparks = other.world().Find("Sparks")->GetComponent<ParticleSystem>();
    std::vector<std::pair<int, bool>> frames;
    for (int frame = 0; frame < 100; ++frame) {
      other.Step();
      frames.emplace_back(sparks->particleCount(), sparks->isPlaying());
    }
    // The next random number matches between the runs only if both drew equally many before it, so
    // a run without motion must still draw what a moving one would.
    return std::pair(frames, other.world().random().value());
  };
  const auto moved = run(true);
  const auto counted = run(false);
  EXPECT_EQ(moved.first, counted.first);
  EXPECT_EQ(moved.second, counted.second) << "the world's random numbers are drawn alike";
}

TEST_F(Particles, ASceneWithAnUnknownShapeFailsToLoadNamingTheField) {
  Status loaded = test.LoadSceneText(R"({"objects": [{"name": "Sparks", "components": [
    {"type": "ParticleSystem", "shape": "cube"}]}]})");
  // A load that succeeded would carry no such message, so the test stops here in that case.
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.message().find("ParticleSystem.shape: expected \"cone\" or \"sphere\", got \"cube\""),
            std::string::npos)
      << loaded.message();
}

}  // namespace
}  // namespace nf::testing

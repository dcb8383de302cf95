// Frame cost of animation and particles: 300 animators walking (a swaying pose and two
// footstep events a second, each delivered by SendMessage) and 30 particle systems of
// about fifty live particles each, headless at 60 frames a second.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/animation/register_animation_types.h"
#include "engine/core/world.h"
#include "engine/effects/effects_system.h"
#include "engine/effects/particle_system.h"
#include "engine/effects/register_effects_types.h"

namespace nf {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Walking defaults to true, so the one transition's condition holds from the start and no script
// has to set it. Walk loops every second with events at 0.25 and 0.75, so 300 animators make 600
// footstep calls a second, about ten a frame.
constexpr const char* kWalk = R"({
  "parameters": [{"name": "Walking", "type": "bool", "default": true}],
  "states": [
    {"name": "Idle", "length": 2, "loop": true, "pose": {"kind": "bob", "height": 0.05, "frequency": 0.5}},
    {"name": "Walk", "length": 1, "loop": true,
     "pose": {"kind": "sway", "axis": "z", "degrees": 4, "frequency": 1},
     "events": [{"time": 0.25, "method": "Footstep", "int": 0}, {"time": 0.75, "method": "Footstep", "int": 1}]}],
  "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "is": true}]}]})";

class Walker : public Behaviour {
 public:
  int steps = 0;
  // Takes the event's "int" value, 0 or 1 here, and ignores it: the work is kept tiny so that the
  // delivery is what costs.
  void Footstep(int) { ++steps; }
};

struct Fixture {
  Fixture(int animators, int particleSystems) : world(log, WorldSettings{}) {
    log.SetEchoToStderr(false);
    RegisterAnimationTypes(world.types());
    RegisterEffectsTypes(world.types());
    // Has to come before the controller is parsed, because the parser is given a check that looks
    // for the event's method among the registered types.
    world.types().Register<Walker>("Walker", [](TypeBuilder<Walker>& t) { t.Method("Footstep", &Walker::Footstep); });
    world.AddSystem(std::make_unique<AnimationSystem>(world));
    world.AddSystem(std::make_unique<EffectsSystem>());

    Result<std::shared_ptr<const AnimatorController>> walk = ParseAnimatorController(
        nlohmann::json::parse(kWalk), "walk.json",
        [this](std::string_view method) { return world.types().AnyTypeHasMethod(method); });
    for (int i = 0; i < animators; ++i) {
      GameObject& wolf = world.CreateGameObject("Wolf");
      // Rows of twenty: animator 45 stands at x = 5, z = 2.
      wolf.transform().SetLocalPosition(Vector3(static_cast<float>(i % 20), 0.0f, static_cast<float>(i / 20)));
      auto& animator = wolf.AddComponent<Animator>();
      // All animators share the one parsed controller through its shared pointer.
      animator.controller = AnimatorControllerRef{"walk.json", *walk};
      wolf.AddComponent<Walker>();
    }
    for (int i = 0; i < particleSystems; ++i) {
      GameObject& fire = world.CreateGameObject("Fire");
      fire.transform().SetLocalPosition(Vector3(static_cast<float>(i), 0.0f, -5.0f));
      auto& particles = fire.AddComponent<ParticleSystem>();
      // 50 particles a second living 1 second each level off at about 50 alive.
      particles.rateOverTime = 50.0f;
      particles.startLifetime = 1.0f;
      particles.startSpeed = 2.0f;
      particles.gravityModifier = 0.2f;
      particles.Play();
    }
    // 120 frames are 2 simulated seconds, twice a particle's lifetime, so births and deaths
    // balance before timing begins.
    for (int i = 0; i < 120; ++i) world.RunFrame(kFrame);  // to a steady state
  }
  // Declared before the world, which is constructed with it; members are destroyed in reverse
  // order, so the log also outlives the world.
  Log log;
  World world;
};

void RunFrames(benchmark::State& state, int animators, int particleSystems) {
  // Built outside the timed loop, so set-up and settling are not measured and one iteration is one
  // frame.
  Fixture fixture(animators, particleSystems);
  for (auto _ : state) fixture.world.RunFrame(kFrame);
  state.SetLabel(std::to_string(animators) + " animators, " + std::to_string(particleSystems) + " particle systems");
}

// The fixture adds both systems whatever the counts, so a run with 0 of one kind still has that
// system present, with nothing to work on.
void BM_FrameOfAnimators(benchmark::State& state) { RunFrames(state, 300, 0); }
void BM_FrameOfParticleSystems(benchmark::State& state) { RunFrames(state, 0, 30); }
void BM_FrameOfBoth(benchmark::State& state) { RunFrames(state, 300, 30); }
BENCHMARK(BM_FrameOfAnimators)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfParticleSystems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfBoth)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nf

BENCHMARK_MAIN();

// Frame overhead of the engine core: a frame of 10,000 behaviours with an empty
// Update, and the cost of sending a message by name.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace nf {
namespace {

class Idle : public Behaviour {
 public:
  void Update() override {}
  void Ping() {}
};

struct CoreFixture {
  explicit CoreFixture(int behaviours) : world(log, WorldSettings{}) {
    log.SetEchoToStderr(false);
    world.types().Register<Idle>("Idle", [](TypeBuilder<Idle>& t) { t.Method("Ping", &Idle::Ping); });
    for (int i = 0; i < behaviours; ++i) world.CreateGameObject("Idle").AddComponent<Idle>();
    world.RunFrame(1.0 / 60.0);  // every behaviour starts
  }
  Log log;
  World world;
};

void BM_FrameOfIdleBehaviours(benchmark::State& state) {
  CoreFixture fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) fixture.world.RunFrame(1.0 / 60.0);
  state.SetLabel(std::to_string(state.range(0)) + " behaviours");
}
BENCHMARK(BM_FrameOfIdleBehaviours)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_SendMessage(benchmark::State& state) {
  CoreFixture fixture(1);
  GameObject* target = fixture.world.Find("Idle");
  for (auto _ : state) target->SendMessage("Ping", {}, SendMessageOptions::DontRequireReceiver);
}
BENCHMARK(BM_SendMessage);

}  // namespace
}  // namespace nf

BENCHMARK_MAIN();

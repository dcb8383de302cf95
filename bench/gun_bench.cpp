// gun_bench: the cost of a gun's shot in the chase workload's level (a 100 × 100 m floor
// and 500 boxes from the shared generator, each a BoxCollider object) through the
// PhysicsSystem and PhysicsShotRaycaster. The gun stands behind a row of 15 trigger
// plates, so its ray fills all 16 hit slots and the gun's filters walk past 15 triggers
// before keeping the first box. Prints: the ray alone; a frame of the level with nothing
// firing; one shot — the cycle, the ray, the projectile's creation and its flight until
// it delivers, frames included; and a frame of sustained fire at rate 20.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/chase_workload.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_types.h"
#include "framework/register_framework_types.h"
#include "player/gun.h"
#include "player/physics_shot_raycaster.h"
#include "player/projectile.h"
#include "player/register_player_types.h"

namespace {

using namespace nf::bench;

using nf::Vector3;

constexpr int kTriggerPlates = 15;
constexpr double kFrame = 1.0 / 60.0;
constexpr int32_t kBottomlessMagazine = 1 << 30;
// The gun stands at the level's south edge at chest height and fires north across it.
const Vector3 kMuzzle{0.5f, 0.9f, -49.5f};

void AddBox(nf::World& world, Vector3 center, Vector3 size, bool isTrigger) {
  nf::GameObject& object = world.CreateGameObject("Box");
  object.transform().SetPosition(center);
  nf::BoxCollider& collider = object.AddComponent<nf::BoxCollider>();
  collider.size = size;
  collider.isTrigger = isTrigger;
}

// The chase workload's level, and a row of trigger plates in front of the muzzle so the
// gun's ray really fills its 16-hit buffer.
void FillLevel(nf::World& world) {
  WorkloadRandom random;
  AddBox(world, {0, -0.5f, 0}, {100, 1, 100}, false);
  for (const Box& box : MakeBoxes(random)) AddBox(world, box.Center(), box.Size(), false);
  for (int i = 0; i < kTriggerPlates; ++i) {
    AddBox(world, kMuzzle + Vector3(0, 0, 0.1f * float(i + 1)), {0.5f, 0.5f, 0.02f}, true);
  }
}

// A world of the level, a gun at the muzzle and its projectile template.
struct Range {
  Range() : world(Quiet(log), nf::WorldSettings{"assets", 0, true}) {
    nf::RegisterPhysicsTypes(world.types());
    nf::RegisterFrameworkTypes(world.types());
    nf::RegisterPlayerTypes(world.types());
    physics = &world.AddSystem(std::make_unique<nf::PhysicsSystem>());
    raycaster = &world.AddSystem(std::make_unique<nf::PhysicsShotRaycaster>(*physics));
    FillLevel(world);

    nf::GameObject& bullet = world.CreateGameObject("Bullet");
    bullet.AddComponent<nf::Projectile>().Speed = 200;
    bullet.SetActive(false);

    nf::GameObject& gunObject = world.CreateGameObject("Gun");
    gunObject.transform().SetPosition(kMuzzle);
    gun = &gunObject.AddComponent<nf::Gun>();
    gun->Distance = 100;
    gun->Bullet = &bullet;
    gun->MagazineSize = gun->LoadedBullets = kBottomlessMagazine;
    gun->Allow(true);
    world.RunFrame(kFrame);
  }
  static nf::Log& Quiet(nf::Log& log) {
    log.SetEchoToStderr(false);
    return log;
  }
  bool ProjectileInFlight() const { return world.FindObjectOfType<nf::Projectile>() != nullptr; }

  nf::Log log;
  nf::World world;
  nf::PhysicsSystem* physics = nullptr;
  nf::PhysicsShotRaycaster* raycaster = nullptr;
  nf::Gun* gun = nullptr;
};

Range& SharedRange() {
  static Range range;
  return range;
}

// The ray alone: 100 m through the plates and into the level, 16 hit slots.
void BM_ShotRay(benchmark::State& state) {
  Range& range = SharedRange();
  std::vector<nf::ShotRayHit> hits(nf::BaseGun::kMaxRayHits);
  std::size_t count = 0;
  for (auto _ : state) {
    count = range.raycaster->Cast(kMuzzle, nf::axis::kForward, 100, hits);
    benchmark::DoNotOptimize(count);
  }
  state.counters["hits"] = static_cast<double>(count);
  state.counters["kept_m"] = static_cast<double>(hits[count - 1].distance);
}
BENCHMARK(BM_ShotRay);

// A frame of the level with the gun idle: what every frame of a shot's flight costs anyway.
void BM_IdleFrame(benchmark::State& state) {
  Range& range = SharedRange();
  for (auto _ : state) range.world.RunFrame(kFrame);
}
BENCHMARK(BM_IdleFrame);

// One shot, frames included: the trigger, the frame that fires (cycle, ray, filters,
// projectile created) and the frames of its flight until it has delivered and gone.
void BM_ShotUntilDelivered(benchmark::State& state) {
  Range& range = SharedRange();
  int64_t frames = 0;
  for (auto _ : state) {
    range.gun->TryFireNow();
    do {
      range.world.RunFrame(kFrame);
      ++frames;
    } while (range.ProjectileInFlight());
    range.gun->LoadedBullets = kBottomlessMagazine;
  }
  state.counters["frames_per_shot"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShotUntilDelivered)->Unit(benchmark::kMicrosecond);

// The firing frame alone, its projectile removed at once outside the timing.
void BM_FiringFrame(benchmark::State& state) {
  Range& range = SharedRange();
  for (auto _ : state) {
    range.gun->TryFireNow();
    range.world.RunFrame(kFrame);
    state.PauseTiming();
    while (nf::Projectile* projectile = range.world.FindObjectOfType<nf::Projectile>()) {
      range.world.Destroy(projectile->gameObject());
      range.world.RunFrame(kFrame);
    }
    range.gun->LoadedBullets = kBottomlessMagazine;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FiringFrame)->Unit(benchmark::kMicrosecond);

// A frame of sustained fire at rate 20 (a shot every third frame, projectiles in flight).
void BM_SustainedFireFrame(benchmark::State& state) {
  Range& range = SharedRange();
  range.gun->Rate = 20;
  for (auto _ : state) {
    range.gun->FireWhenReady();
    range.world.RunFrame(kFrame);
  }
  state.counters["shots_per_frame"] = benchmark::Counter(
      static_cast<double>(kBottomlessMagazine - range.gun->LoadedBullets), benchmark::Counter::kAvgIterations);
  range.gun->LoadedBullets = kBottomlessMagazine;
}
BENCHMARK(BM_SustainedFireFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

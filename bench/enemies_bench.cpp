// enemies_bench: N wolves from the shipped prefab chase a player who circles a 60 m
// floor with 40 pillars — each with its behaviour, agent, sense volume, health bar
// (wounded, so it shows and glides) and animator. Prints, per N, the whole frame's cost
// (World::RunFrame: fixed steps with the senses' trigger events, Update, agents,
// animators) and the cost of the level alone, and how well the pack chases (its mean
// distance to the player, how many wolves are within biting range, how many pairs stand
// in each other), so that a cheaper crowd can be seen to chase as well. The workload is fixed (no clock
// in the simulation), so runs compare. The last line, "figures: …", holds what ./bench
// reads: the frame's mean and the cost per wolf over the level at 30, 300 and 1,000.
// `--wolves N` runs the level and a pack of N alone, for a profiler.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "bench/frame_stats.h"
#include "enemies/ai_behaviour.h"
#include "enemies/register_enemy_types.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/register_animation_types.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio_types.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/effects/effects_system.h"
#include "engine/effects/register_effects_types.h"
#include "engine/navigation/navigation_system.h"
#include "engine/navigation/register_navigation_types.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/register_render_types.h"
#include "engine/ui/register_ui_types.h"
#include "framework/register_framework_types.h"
#include "player/register_player_types.h"

namespace {

using namespace nf::bench;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;
constexpr int kMeasuredFrames = 600;
constexpr float kCircleRadius = 18.0f;   // metres: the player's path around the centre
constexpr float kCircleSeconds = 20.0f;  // one lap
constexpr float kBiteRange = 3.0f;       // metres: a wolf this near the player is upon them
constexpr float kPressed = 0.5f;         // metres: two wolves this near stand in each other
constexpr int kCheckEvery = 10;          // measured frames between two looks at the pack

// The level: a floor, pillars on two rings, the player with the camera, and `enemies`
// wolves on a grid.
std::string LevelJson(int enemies) {
  std::string objects = R"({"name": "Level", "components": [{"type": "NavMeshSurface", "maxAgents": )" +
                        std::to_string(enemies + 1) + R"(}], "children": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]})";
  for (int i = 0; i < 40; ++i) {
    double angle = 2 * std::numbers::pi * i / 40.0;
    float radius = i % 2 == 0 ? 10.0f : 24.0f;
    objects += R"(, {"name": "Pillar", "position": [)" + std::to_string(radius * std::cos(angle)) + ", 1.5, " +
               std::to_string(radius * std::sin(angle)) + R"(], "components": [{"type": "BoxCollider", "size": [1.5, 3, 1.5]}]})";
  }
  objects += R"(]}, {"name": "Player", "tag": "Player", "position": [18, 0, 0],
    "components": [{"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 1.8, "moving": true}],
    "children": [{"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 0]}]})";
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(enemies))));
  for (int i = 0; i < enemies; ++i) {
    float x = -20.0f + 40.0f * static_cast<float>(i % side) / static_cast<float>(std::max(side - 1, 1));
    float z = -20.0f + 40.0f * static_cast<float>(i / side) / static_cast<float>(std::max(side - 1, 1));
    objects += R"(, {"prefab": "wolf", "name": "Wolf )" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
               ", 0, " + std::to_string(z) + R"(], "components": [{"type": "AIBehaviour", "canPatrol": false}]})";
  }
  return R"({"name": "Bench", "objects": [)" + objects + "]}";
}

struct Figures {
  double mean = 0;
  double p95 = 0;
  double meanDistance = 0;  // metres from a wolf to the player, over wolves and looks
  double upon = 0;          // wolves within kBiteRange of the player, per look
  double pressed = 0;       // pairs of wolves within kPressed of each other, per look
};

// One look at the pack: the sum of the wolves' distances to the player, how many are
// within biting range, and how many pairs are pressed together.
struct PackLook {
  double distanceSum = 0;
  int upon = 0;
  int pressed = 0;
};

PackLook LookAtPack(nf::World& world, nf::Vector3 player) {
  std::vector<nf::Vector3> wolves;
  for (nf::AIBehaviour* wolf : world.FindObjectsOfType<nf::AIBehaviour>()) {
    wolves.push_back(wolf->transform().position());
  }
  PackLook look;
  for (std::size_t i = 0; i < wolves.size(); ++i) {
    float distance = nf::Distance(wolves[i], player);
    look.distanceSum += distance;
    if (distance < kBiteRange) ++look.upon;
    for (std::size_t j = i + 1; j < wolves.size(); ++j) {
      if (nf::Distance(wolves[i], wolves[j]) < kPressed) ++look.pressed;
    }
  }
  return look;
}

Figures Run(int enemies, const std::filesystem::path& sceneFile) {
  nf::Log log;
  log.SetEchoToStderr(false);
  nf::World world(log, nf::WorldSettings{NIGHTFORT_ASSET_DIR, 1, true});
  nf::TypeRegistry& types = world.types();
  nf::RegisterPhysicsTypes(types);
  nf::RegisterNavigationTypes(types);
  nf::RegisterAnimationTypes(types);
  nf::RegisterEffectsTypes(types);
  nf::RegisterAudioTypes(types);
  nf::RegisterRenderTypes(types);
  nf::RegisterUiTypes(types);
  nf::RegisterFrameworkTypes(types);
  nf::RegisterPlayerTypes(types);
  nf::RegisterEnemyTypes(types);
  world.AddSystem(std::make_unique<nf::PhysicsSystem>());
  world.AddSystem(std::make_unique<nf::NavigationSystem>());
  world.AddSystem(std::make_unique<nf::AnimationSystem>(world));
  world.AddSystem(std::make_unique<nf::EffectsSystem>());
  world.AddSystem(std::make_unique<nf::AudioSystem>(world));
  std::ofstream(sceneFile) << LevelJson(enemies);
  if (nf::Status loaded = world.sceneManager().LoadSceneFile(sceneFile); !loaded) {
    std::fprintf(stderr, "enemies_bench: %s\n", loaded.message().c_str());
    std::exit(1);  // no figures rather than figures of an empty level
  }
  nf::GameObject& player = *world.Find("Player");
  world.RunFrame(kFrame);
  // Every wolf has noticed the player and is wounded, so its bar shows.
  for (nf::AIBehaviour* wolf : world.FindObjectsOfType<nf::AIBehaviour>()) {
    wolf->CheckPlayerRange();
    wolf->currentHealth = 60;
  }
  std::vector<double> frames;
  Figures figures;
  int looks = 0;
  for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
    double angle = 2 * std::numbers::pi * frame * kFrame / kCircleSeconds;
    player.transform().SetPosition({kCircleRadius * static_cast<float>(std::cos(angle)), 0,
                                    kCircleRadius * static_cast<float>(std::sin(angle))});
    Clock::time_point start = Clock::now();
    world.RunFrame(kFrame);
    if (frame < kWarmUpFrames) continue;
    frames.push_back(Milliseconds(Clock::now() - start));
    if (enemies == 0 || (frame - kWarmUpFrames) % kCheckEvery != 0) continue;
    PackLook look = LookAtPack(world, player.transform().position());
    figures.meanDistance += look.distanceSum / enemies;
    figures.upon += look.upon;
    figures.pressed += look.pressed;
    ++looks;
  }
  figures.mean = Mean(frames);
  figures.p95 = Percentile(frames, 0.95);
  if (looks > 0) {
    figures.meanDistance /= looks;
    figures.upon /= looks;
    figures.pressed /= looks;
  }
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> packs = {30, 300, 1000};
  int pack = 0;
  const std::string_view count = argc == 3 ? argv[2] : "";
  const bool onePack = argc == 3 && std::string_view(argv[1]) == "--wolves" &&
                       std::from_chars(count.data(), count.data() + count.size(), pack).ptr == count.data() + count.size();
  if (onePack && pack > 0) {
    packs = {pack};
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: enemies_bench [--wolves N]   (N > 0: the level and that one pack, for a profiler)\n");
    return 2;
  }
  std::filesystem::path sceneFile = std::filesystem::temp_directory_path() / "nightfort_enemies_bench.json";
  Figures level = Run(0, sceneFile);
  std::printf("enemies_bench: frame of the level alone: mean %.3f ms, p95 %.3f ms\n", level.mean, level.p95);
  std::string figures = "figures:";
  for (int enemies : packs) {
    Figures f = Run(enemies, sceneFile);
    const double perWolfUs = 1000.0 * (f.mean - level.mean) / enemies;
    figures += " mean_ms_" + std::to_string(enemies) + "=" + std::to_string(f.mean) + " per_wolf_us_" +
               std::to_string(enemies) + "=" + std::to_string(perWolfUs);
    std::printf("enemies_bench: frame with %3d chasing wolves: mean %.3f ms, p95 %.3f ms (%.2f us per wolf over the level)\n",
                enemies, f.mean, f.p95, perWolfUs);
    std::printf("  chase: %.1f m mean distance to the player, %.1f wolves within %.0f m, %.1f pairs within %.1f m\n",
                f.meanDistance, f.upon, kBiteRange, f.pressed, kPressed);
  }
  std::printf("%s\n", figures.c_str());
  std::filesystem::remove(sceneFile);
}

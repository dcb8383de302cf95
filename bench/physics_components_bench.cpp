// physics_components_bench: the chase workload's level (a 100 × 100 m floor and 500
// boxes from the shared generator) as a scene of BoxCollider objects under a
// NavMeshSurface, with N agents as components: each agent object carries a
// NavMeshAgent (low-quality avoidance, as the chase benchmark's agents), a
// CapsuleCollider and a Chaser behaviour that re-sends it to the circling target every
// half second and casts one sight ray a frame through the PhysicsSystem. Prints the level's load time with the mesh built from its colliders
// and loaded from a baked file, the frame cost of the level alone, and per N the whole
// frame's cost (World::RunFrame: fixed steps, Update, agents).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/chase_workload.h"
#include "bench/frame_stats.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_system.h"
#include "engine/navigation/register_navigation_types.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_types.h"

namespace {

using namespace nf::bench;

using nf::Vector3;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 600;
constexpr int kWorldLayer = 0;
constexpr int kAgentLayer = 8;

Vector3 TargetAt(int frame) {
  double t = frame / 60.0;
  return {float(30 * std::cos(0.1 * t)), 0.9f, float(30 * std::sin(0.1 * t))};
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", v);
  return text;
}

// Built with append: GCC 12 reports a false -Wrestrict for the nested "+" form.
std::string Triple(double x, double y, double z) {
  std::string text = "[";
  text.append(Number(x)).append(", ").append(Number(y)).append(", ").append(Number(z));
  return text.append("]");
}

// The level object: a NavMeshSurface over the floor and the boxes, each its own object.
std::string LevelObject(const std::vector<Box>& boxes, const std::string& bakedFile, int maxAgents) {
  std::string text = R"({"name": "Level", "components": [{"type": "NavMeshSurface", "agentRadius": 0.4, )"
                     R"("agentHeight": 1.8, "maxAgents": )" +
                     std::to_string(maxAgents) + R"(, "maxAgentRadius": 0.4)";
  if (!bakedFile.empty()) text += R"(, "bakedFile": ")" + bakedFile + "\"";
  text += R"(}], "children": [{"name": "Floor", "position": [0, -0.5, 0], )"
          R"("components": [{"type": "BoxCollider", "size": [100, 1, 100]}]})";
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& box = boxes[i];
    text += ",\n{\"name\": \"Box " + std::to_string(i) + "\", \"position\": " +
            Triple(box.center[0], box.center[1], box.center[2]) +
            ", \"components\": [{\"type\": \"BoxCollider\", \"size\": " + Triple(box.size[0], box.size[1], box.size[2]) +
            "}]}";
  }
  return text + "]}";
}

std::string AgentObject(int index, Vector3 position) {
  return ",\n{\"name\": \"Agent " + std::to_string(index) + "\", \"layer\": " + std::to_string(kAgentLayer) +
         ", \"position\": " + Triple(position.x, position.y, position.z) +
         ", \"components\": [{\"type\": \"NavMeshAgent\", \"radius\": 0.4, \"height\": 1.8, \"speed\": 3.5, "
         "\"stoppingDistance\": 2, \"avoidance\": 1}, {\"type\": \"CapsuleCollider\", \"radius\": 0.4, \"height\": 1.8, "
         "\"center\": [0, 0.9, 0]}, {\"type\": \"Chaser\", \"index\": " +
         std::to_string(index) + "}]}";
}

// Re-sends its agent to the target when (frame + index) mod 30 = 0 and casts one 100 m
// sight ray at it every frame against the world layer.
class Chaser : public nf::Behaviour {
 public:
  int index = 0;  // the agent's number, staggering the re-sends
  static inline int frame = 0;
  static inline std::int64_t seen = 0;

  void Start() override {
    agent_ = GetComponent<nf::NavMeshAgent>();
    physics_ = world().GetSystem<nf::PhysicsSystem>();
  }
  void Update() override {
    Vector3 target = TargetAt(frame);
    if ((frame + index) % 30 == 0) agent_->SetDestination(target);
    Vector3 eye = transform().position() + Vector3(0, 0.9f, 0);
    std::optional<nf::RaycastHit> hit = physics_->Raycast(eye, target - eye, 100, nf::LayerBit(kWorldLayer));
    if (!hit || hit->distance > nf::Distance(eye, target)) ++seen;
  }

 private:
  nf::NavMeshAgent* agent_ = nullptr;        // on the same object
  const nf::PhysicsSystem* physics_ = nullptr;  // the world's, which outlives it
};

// Wall time spent by the systems between two stopwatches, per phase, all frames.
struct PhaseTotals {
  double fixedMs = 0;    // FixedStep: the PhysicsSystem
  double animateMs = 0;  // Animate: the NavigationSystem
  Clock::time_point mark;
};

// The opening stopwatch stands before the systems measured and notes the time; the
// closing one stands after them and adds what has passed.
class Stopwatch final : public nf::FrameSystem {
 public:
  Stopwatch(PhaseTotals& totals, bool closing) : totals_(totals), closing_(closing) {}
  void FixedStep(nf::World&) override { Mark(totals_.fixedMs); }
  void Animate(nf::World&) override { Mark(totals_.animateMs); }

 private:
  void Mark(double& total) {
    if (closing_) {
      total += Milliseconds(Clock::now() - totals_.mark);
    } else {
      totals_.mark = Clock::now();
    }
  }
  PhaseTotals& totals_;
  bool closing_;
};

struct Bench {
  Bench(const std::filesystem::path& assets) : world(Quiet(log), nf::WorldSettings{assets, 0, true}) {
    nf::RegisterPhysicsTypes(world.types());
    nf::RegisterNavigationTypes(world.types());
    world.types().Register<Chaser>("Chaser", [](nf::TypeBuilder<Chaser>& t) { t.Field("index", &Chaser::index); });
    world.AddSystem(std::make_unique<Stopwatch>(totals, false));
    world.AddSystem(std::make_unique<nf::PhysicsSystem>());
    world.AddSystem(std::make_unique<nf::NavigationSystem>());
    world.AddSystem(std::make_unique<Stopwatch>(totals, true));
  }
  static nf::Log& Quiet(nf::Log& log) {
    log.SetEchoToStderr(false);
    log.StartCapture();
    return log;
  }
  // Loads the scene and returns the milliseconds it took; prints errors.
  double Load(const std::filesystem::path& file) {
    Clock::time_point start = Clock::now();
    nf::Status loaded = world.sceneManager().LoadSceneFile(file);
    double ms = Milliseconds(Clock::now() - start);
    if (!loaded) std::printf("error: %s\n", loaded.message().c_str());
    for (const nf::LogLine& line : log.Captured()) {
      if (line.level == nf::LogLevel::Error) std::printf("error: %s\n", line.text.c_str());
    }
    log.ClearCaptured();
    return ms;
  }
  // Runs the warm-up and measured frames; returns the measured frames' times.
  std::vector<double> Run() {
    std::vector<double> frameMs;
    for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
      Chaser::frame = frame;
      Clock::time_point start = Clock::now();
      world.RunFrame(kFrame);
      if (frame >= kWarmUpFrames) frameMs.push_back(Milliseconds(Clock::now() - start));
    }
    return frameMs;
  }

  nf::Log log;
  PhaseTotals totals;
  nf::World world;
};

void WriteScene(const std::filesystem::path& path, const std::string& objects) {
  std::ofstream(path) << "{\"name\": \"Level\", \"objects\": [" << objects << "]}";
}

}  // namespace

int main() {
  WorkloadRandom random;
  std::vector<Box> boxes = MakeBoxes(random);
  std::filesystem::path assets = std::filesystem::temp_directory_path() / "nightfort_physics_components_bench";
  std::filesystem::create_directories(assets / "scenes");
  constexpr int kLoads = 5;

  // The level built from its colliders when it loads, then baked and loaded from the file.
  WriteScene(assets / "scenes/built.json", LevelObject(boxes, "", 1000));
  WriteScene(assets / "scenes/baked.json", LevelObject(boxes, "scenes/level.navmesh", 1000));
  {
    Bench bench(assets);
    bench.Load(assets / "scenes/built.json");
    const nf::NavMeshSurface* surface = bench.world.FindObjectOfType<nf::NavMeshSurface>();
    Clock::time_point start = Clock::now();
    nf::Result<nf::NavMesh> baked = surface->Build();
    double buildMs = Milliseconds(Clock::now() - start);
    if (!baked || !baked->Save(assets / "scenes/level.navmesh")) {
      std::printf("error: the level did not bake\n");
      return 1;
    }
    std::vector<double> built;
    std::vector<double> loaded;
    for (int i = 0; i < kLoads; ++i) {
      built.push_back(bench.Load(assets / "scenes/built.json"));
      loaded.push_back(bench.Load(assets / "scenes/baked.json"));
    }
    std::printf("level of %d box colliders: navmesh built from the colliders %.1f ms (%d polygons); scene load "
                "median %.1f ms building the mesh, %.1f ms loading the baked file\n",
                kBoxCount + 1, buildMs, baked->polygonCount(), Percentile(built, 0.5), Percentile(loaded, 0.5));
    std::vector<double> idle = bench.Run();
    std::printf("level alone: frame mean %.3f ms, p95 %.3f ms (501 static colliders followed each fixed step)\n",
                Mean(idle), Percentile(idle, 0.95));
  }

  for (int agentCount : {30, 300, 1000}) {
    WorkloadRandom spawnRandom = random;
    std::string objects = LevelObject(boxes, "scenes/level.navmesh", agentCount);
    std::vector<Vector3> spawns = SpawnPoints(spawnRandom, boxes, agentCount);
    for (int i = 0; i < agentCount; ++i) objects += AgentObject(i, spawns[static_cast<std::size_t>(i)]);
    WriteScene(assets / "scenes/chase.json", objects);
    Bench bench(assets);
    Chaser::seen = 0;
    double loadMs = bench.Load(assets / "scenes/chase.json");
    bench.totals = PhaseTotals{};
    std::vector<double> frameMs = bench.Run();
    constexpr double kFrames = kWarmUpFrames + kMeasuredFrames;
    // The sight rays alone, once more from where the agents ended, among their capsules.
    const nf::PhysicsSystem& physics = *bench.world.GetSystem<nf::PhysicsSystem>();
    Vector3 target = TargetAt(kWarmUpFrames + kMeasuredFrames);
    std::vector<Vector3> eyes;
    for (const nf::NavMeshAgent* agent : bench.world.FindObjectsOfType<nf::NavMeshAgent>()) {
      eyes.push_back(agent->transform().position() + Vector3(0, 0.9f, 0));
    }
    constexpr int kRayRepeats = 20;
    int hits = 0;
    Clock::time_point start = Clock::now();
    for (int repeat = 0; repeat < kRayRepeats; ++repeat) {
      for (Vector3 eye : eyes) hits += physics.Raycast(eye, target - eye, 100, nf::LayerBit(kWorldLayer)) ? 1 : 0;
    }
    double rayUs = Milliseconds(Clock::now() - start) * 1000.0 / (kRayRepeats * static_cast<double>(eyes.size()));
    std::printf("N=%d mean_ms=%.3f p95_ms=%.3f load_ms=%.1f physics_ms=%.3f agents_ms=%.3f ray_us=%.3f "
                "(target seen by %.0f%% of rays, %d hits)\n",
                agentCount, Mean(frameMs), Percentile(frameMs, 0.95), loadMs, bench.totals.fixedMs / kFrames,
                bench.totals.animateMs / kFrames, rayUs,
                100.0 * static_cast<double>(Chaser::seen) / (double(agentCount) * kFrames), hits / kRayRepeats);
  }
  std::filesystem::remove_all(assets);
  return 0;
}

// chase_bench: a crowd of agents chases a target that circles a level of 500 boxes,
// each agent casting one sight ray at it every frame, through the engine's NavCrowd and
// PhysicsWorld. Prints the frame cost per crowd size, the cost of a ray and the
// navigation mesh's build and load times. The workload is fixed (its own random
// numbers, no clock in the simulation) so that other engines' figures compare to these.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <optional>
#include <vector>

#include "bench/chase_workload.h"
#include "bench/frame_stats.h"
#include "engine/navigation/nav_crowd.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics_world.h"

namespace {

using namespace nf::bench;

using nf::Vector3;
constexpr int kWorldLayer = 0;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 600;
constexpr float kRayLength = 100;

// Used for every mesh build and for the cell size that is printed. The radius and height repeat
// those given to the agents in ChaseRun; change them together, or the mesh no longer fits the
// agents that walk on it.
nf::NavMeshBuildSettings LevelSettings() {
  nf::NavMeshBuildSettings settings;
  settings.agentRadius = 0.4f;
  settings.agentHeight = 1.8f;
  settings.maxClimb = 0.4f;
  settings.maxSlope = 45;
  settings.cellSize = 0.2f;
  settings.cellHeight = 0.1f;
  return settings;
}

// The floor is 100 × 100 m with its top at y = 0. For the navigation mesh only its top
// face counts (nothing stands under it), which halves the voxelization work.
nf::NavGeometry LevelGeometry(const std::vector<Box>& boxes) {
  nf::NavGeometry geometry;
  geometry.vertices = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
  // Both triangles are wound so that the cross product of their edges, (b - a) x (c - a), points
  // up; the opposite order would turn the floor's face downwards.
  geometry.indices = {0, 3, 2, 0, 2, 1};
  for (const Box& box : boxes) nf::AppendBox(geometry, box.Center(), box.Size());
  return geometry;
}

// Puts only the floor and the boxes into the physics world. Agents are never added to it, so a
// sight ray can be blocked by the level but not by another agent. A refused box is reported and
// the rest are still added.
void FillWorld(nf::PhysicsWorld& world, const std::vector<Box>& boxes) {
  auto add = [&](Vector3 center, Vector3 size) {
    nf::ColliderDef def;
    def.size = size;
    def.layer = kWorldLayer;
    def.pose.position = center;
    if (!world.CreateCollider(def).ok()) std::printf("error: a level box was refused\n");
  };
  // A slab 1 m thick centred at y = -0.5, which puts its top at y = 0, level with the navigation
  // mesh's floor.
  add({0, -0.5f, 0}, {100, 1, 100});
  for (const Box& box : boxes) add(box.Center(), box.Size());
}

Vector3 TargetAt(int frame) {
  double t = frame / 60.0;
  return {float(30 * std::cos(0.1 * t)), 0.9f, float(30 * std::sin(0.1 * t))};
}

// Takes the generator by value, so drawing spawn points here leaves the caller's state as it was
// for the next crowd size. The physics world is shared and only read.
void ChaseRun(int agentCount, const std::vector<Box>& boxes, WorkloadRandom spawnRandom, const nf::PhysicsWorld& world) {
  Clock::time_point buildStart = Clock::now();
  // Built anew for each crowd size, because the crowd takes the mesh over by move. The time covers
  // making the geometry as well, and is a single sample; NavMeshRun gives the median.
  nf::Result<nf::NavMesh> mesh = nf::NavMesh::Build(LevelGeometry(boxes), LevelSettings());
  double buildMs = Milliseconds(Clock::now() - buildStart);
  if (!mesh) {
    std::printf("error: %s\n", mesh.message().c_str());
    return;
  }
  nf::NavCrowdSettings crowdSettings;
  crowdSettings.maxAgents = agentCount;
  crowdSettings.maxAgentRadius = 0.4f;
  nf::Result<nf::NavCrowd> created = nf::NavCrowd::Create(std::move(*mesh), crowdSettings);
  if (!created) {
    std::printf("error: %s\n", created.message().c_str());
    return;
  }
  nf::NavCrowd& crowd = *created;

  std::vector<nf::NavAgentId> agents;
  for (Vector3 point : SpawnPoints(spawnRandom, boxes, agentCount)) {
    nf::NavAgentDef def;
    def.position = point;
    def.radius = 0.4f;
    def.height = 1.8f;
    def.speed = 3.5f;
    def.stoppingDistance = 2;
    def.avoidance = nf::NavAvoidance::Low;
    def.avoidanceRange = 1.6f;
    nf::Result<nf::NavAgentId> id = crowd.AddAgent(def);
    if (!id) {
      std::printf("error: %s\n", id.message().c_str());
      // One refused agent ends the run, since figures for a smaller crowd under the same N would
      // mislead.
      return;
    }
    agents.push_back(*id);
  }

  std::vector<double> frameMs;
  int refused = 0;
  std::int64_t targetSeen = 0;
  double startDistance = 0;
  for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
    Clock::time_point start = Clock::now();
    Vector3 target = TargetAt(frame);
    for (std::size_t index = 0; index < agents.size(); ++index) {
      // Each agent asks for a new path every 30 frames, twice a second, and its index shifts the
      // frame: agent 5 asks at frames 25, 55 and so on. With 300 agents that spreads the load to
      // 10 requests a frame instead of 300 at once. By frame 29 every agent has asked once, well
      // inside the warm-up.
      if ((static_cast<std::size_t>(frame) + index) % 30 == 0 && !crowd.SetDestination(agents[index], target)) {
        ++refused;
      }
    }
    // Runs before the rays, so that they start from the positions agents reach in this frame.
    crowd.Update(kFrame);
    for (nf::NavAgentId agent : agents) {
      Vector3 eye = crowd.Position(agent) + Vector3(0, 0.9f, 0);
      std::optional<nf::RaycastHit> hit = world.Raycast(eye, target - eye, kRayLength, nf::LayerBit(kWorldLayer));
      // Only a hit nearer than the target blocks the view; no hit, or one beyond the target,
      // counts as seen. Warm-up frames are counted too.
      if (!hit || hit->distance > nf::Distance(eye, target)) ++targetSeen;
    }
    // Warm-up frames are simulated but not recorded. The time is taken before the distance sums
    // below, so those stay out of the figure.
    if (frame >= kWarmUpFrames) frameMs.push_back(Milliseconds(Clock::now() - start));
    if (frame == kWarmUpFrames) {
      for (nf::NavAgentId agent : agents) {
        Vector3 p = crowd.Position(agent);
        // Heights are dropped, as the target's 0.9 m would otherwise add to the distance. Each
        // term is divided by the crowd size, so the sum is already the mean.
        startDistance += nf::Distance(Vector3(p.x, 0, p.z), Vector3(target.x, 0, target.z)) /
                         static_cast<double>(agents.size());
      }
    }
  }

  double mean = 0;
  for (double ms : frameMs) mean += ms / static_cast<double>(frameMs.size());
  std::printf("N=%d mean_ms=%.3f p95_ms=%.3f build_ms=%.1f\n", agentCount, mean, Percentile(frameMs, 0.95), buildMs);

  // How the crowd behaved: mean distance to the target at the first measured frame and
  // at the last, the nearest agent's, mean speed at the end, agents within the stopping
  // distance, the closest two agents, agents standing in a box, destinations refused
  // and how often an agent's ray reached the target unblocked.
  Vector3 target = TargetAt(kWarmUpFrames + kMeasuredFrames - 1);
  int withinStop = 0;
  int inBoxes = 0;
  double meanDistance = 0;
  double meanSpeed = 0;
  // Stays at 1e9 if there are fewer than two agents, as no pair is ever compared.
  double closestPair = 1e9;
  double nearest = 1e9;
  for (std::size_t a = 0; a < agents.size(); ++a) {
    Vector3 p = crowd.Position(agents[a]);
    double distance = nf::Distance(Vector3(p.x, 0, p.z), Vector3(target.x, 0, target.z));
    meanDistance += distance / static_cast<double>(agents.size());
    meanSpeed += nf::Magnitude(crowd.Velocity(agents[a])) / static_cast<double>(agents.size());
    // The stopping distance of 2 m plus 0.1 m of slack, for agents that halt just outside it.
    if (distance <= 2.1) ++withinStop;
    nearest = std::min(nearest, distance);
    if (InBoxFootprint(boxes, p.x, p.z, 0.0)) ++inBoxes;
    // Starting at a + 1 visits each pair once: 499,500 distances for 1,000 agents, all after the
    // timed frames.
    for (std::size_t b = a + 1; b < agents.size(); ++b) {
      closestPair = std::min<double>(closestPair, nf::Distance(p, crowd.Position(agents[b])));
    }
  }
  // The last figure divides by the warm-up and measured frames together, to match how targetSeen
  // was counted: 300 agents over 660 frames cast 198,000 rays.
  std::printf("  N=%d check: target_dist_m %.1f -> %.1f (nearest %.1f), speed_mps=%.2f within_stop=%d "
              "closest_pair_m=%.2f in_boxes=%d refused=%d target_seen=%.1f%%\n",
              agentCount, startDistance, meanDistance, nearest, meanSpeed, withinStop, closestPair, inBoxes, refused,
              100.0 * static_cast<double>(targetSeen) /
                  (static_cast<double>(agents.size()) * (kWarmUpFrames + kMeasuredFrames)));
}

void RayRun(WorkloadRandom random, const nf::PhysicsWorld& world) {
  // 1,000 horizontal rays at y = 0.9 from points drawn over the level (x, z each
  // -48 + 96r, then a heading of 2 pi r), cast 100 times over for the timing.
  struct Ray {
    Vector3 origin;
    Vector3 direction;
  };
  std::vector<Ray> rays(1000);
  for (Ray& ray : rays) {
    // Separate statements fix the draws in the order x, z, heading. As arguments of a single call
    // their order would be unspecified, and the rays could differ between compilers.
    double x = -48 + 96 * random.Next();
    double z = -48 + 96 * random.Next();
    double heading = 2 * std::numbers::pi * random.Next();
    ray.origin = {float(x), 0.9f, float(z)};
    // Sine and cosine give a direction of unit length; a heading of 0 looks along +z.
    ray.direction = {float(std::sin(heading)), 0, float(std::cos(heading))};
  }
  constexpr int kRepeats = 100;
  int hits = 0;
  double hitDistance = 0;
  Clock::time_point start = Clock::now();
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    for (const Ray& ray : rays) {
      std::optional<nf::RaycastHit> hit =
          world.Raycast(ray.origin, ray.direction, kRayLength, nf::LayerBit(kWorldLayer));
      // Counted in the first pass only, since the other 99 cast the same rays; hits therefore
      // stays at 1,000 or below.
      if (hit && repeat == 0) {
        ++hits;
        hitDistance += hit->distance;
      }
    }
  }
  // Milliseconds times 1,000 are microseconds, shared over 100,000 casts: a total of 50 ms reads
  // as 0.5 us a ray.
  double closestUs = Milliseconds(Clock::now() - start) * 1000.0 / (kRepeats * 1000.0);

  // One buffer on the stack is reused for every ray and its contents are never read; this pass
  // serves only for timing.
  nf::RaycastHit buffer[16];
  start = Clock::now();
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    for (const Ray& ray : rays) {
      world.RaycastAll(ray.origin, ray.direction, kRayLength, nf::LayerBit(kWorldLayer), nf::QueryTriggers::Ignore,
                       buffer);
    }
  }
  double allUs = Milliseconds(Clock::now() - start) * 1000.0 / (kRepeats * 1000.0);
  std::printf("rays: 1000 x 100 m, closest hit %.3f us/ray, all hits (16-hit buffer) %.3f us/ray, "
              "%d hit, mean hit distance %.2f m\n",
              closestUs, allUs, hits, hits ? hitDistance / hits : 0.0);
}

void NavMeshRun(const std::vector<Box>& boxes) {
  constexpr int kBuilds = 5;
  std::vector<double> buildMs;
  // Empty until the first build succeeds. Each later build replaces the one before, so the last is
  // the one saved and described.
  std::optional<nf::NavMesh> mesh;
  for (int i = 0; i < kBuilds; ++i) {
    Clock::time_point start = Clock::now();
    nf::Result<nf::NavMesh> built = nf::NavMesh::Build(LevelGeometry(boxes), LevelSettings());
    buildMs.push_back(Milliseconds(Clock::now() - start));
    if (!built) {
      std::printf("error: %s\n", built.message().c_str());
      return;
    }
    mesh.emplace(std::move(*built));
  }
  std::filesystem::path path = std::filesystem::temp_directory_path() / "nightfort_chase_bench.navmesh";
  if (nf::Status saved = mesh->Save(path); !saved) {
    std::printf("error: %s\n", saved.message().c_str());
    return;
  }
  constexpr int kLoads = 20;
  std::vector<double> loadMs;
  for (int i = 0; i < kLoads; ++i) {
    Clock::time_point start = Clock::now();
    nf::Result<nf::NavMesh> loaded = nf::NavMesh::Load(path);
    loadMs.push_back(Milliseconds(Clock::now() - start));
    if (!loaded) {
      std::printf("error: %s\n", loaded.message().c_str());
      return;
    }
  }
  // The baked size is read from the file itself, so the removal has to come after this line.
  std::printf("navmesh: cell %.2f m, %d polygons, %ju bytes baked; build median %.2f ms (min %.2f), "
              "load median %.3f ms (min %.3f)\n",
              LevelSettings().cellSize, mesh->polygonCount(), static_cast<std::uintmax_t>(std::filesystem::file_size(path)),
              Percentile(buildMs, 0.5), *std::min_element(buildMs.begin(), buildMs.end()), Percentile(loadMs, 0.5),
              *std::min_element(loadMs.begin(), loadMs.end()));
  std::filesystem::remove(path);
}

}  // namespace

int main() {
  WorkloadRandom random;
  std::vector<Box> boxes = MakeBoxes(random);
  const Box& first = boxes.front();
  std::printf("first box: %.6f x %.6f x %.6f m at (%.6f, %.6f, %.6f)\n", first.size[0], first.size[1], first.size[2],
              first.center[0], first.center[1], first.center[2]);
  // Confirms that the generator and the box maker still produce the fixed workload, without which
  // figures from elsewhere do not compare. The tolerance of 5e-7 is half a unit in the sixth
  // decimal, the precision of these numbers. A mismatch is printed, but the run goes on.
  const double expected[6] = {1.040805, 1.033096, 2.086312, 12.950787, 0.516548, 39.362829};
  const double actual[6] = {first.size[0], first.size[1], first.size[2], first.center[0], first.center[1], first.center[2]};
  bool matches = true;
  for (int i = 0; i < 6; ++i) matches = matches && std::abs(actual[i] - expected[i]) < 5e-7;
  std::printf("first box check: %s\n", matches ? "ok" : "MISMATCH");

  nf::PhysicsWorld world;
  FillWorld(world, boxes);
  std::printf("setup: navmesh cell %.2f m (watershed regions), agents avoid with Low quality within 1.6 m and "
              "stop within 2 m, the crowd steering %.0f times a second (frames: 60 a second, every agent's "
              "ray cast each); each agent's ray starts at its centre, 0.9 m above its feet\n",
              LevelSettings().cellSize, nf::NavCrowdSettings{}.stepRate);

  // Spawns and rays draw from the generator as the boxes left it, each from the same state.
  RayRun(random, world);
  NavMeshRun(boxes);
  // One physics world serves all three sizes, as a run adds nothing to it.
  for (int agentCount : {30, 300, 1000}) ChaseRun(agentCount, boxes, random, world);
  return 0;
}

// NavMeshAgent: a game object that walks the scene's navigation mesh — enemies chasing
// the player. It joins the NavigationSystem's crowd where its object stands when it is
// enabled; SetDestination sends it along a path, and every frame (phase 7, scaled time)
// the crowd moves it and it moves its object: it stands still at time scale 0. An
// agent that cannot be placed on the mesh logs an error naming its object and stays put.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/navigation/nav_agent_def.h"
#include "engine/physics/transform_mover.h"

namespace nf {

class NavigationSystem;

class NavMeshAgent final : public Behaviour, public TransformMover {
 public:
  NavMeshAgent() = default;
  // A copy (Instantiate) has the original's fields and joins the crowd on its own.
  NavMeshAgent(const NavMeshAgent&) = default;

  // Followed every frame:
  float speed = 3.5f;             // metres per second, >= 0: top speed along its path
  float acceleration = 8.0f;      // metres per second squared, > 0
  float stoppingDistance = 0.0f;  // metres, >= 0: it brakes once this close (along its path) to its destination
  bool isStopped = false;         // brakes and holds its place, keeping its destination
  bool updateRotation = true;     // turns its object to face the way it walks
  float angularSpeed = 120.0f;    // degrees per second, >= 0: how fast it turns so
  // Read when it joins the crowd (enabled, or a mesh arrives):
  float radius = 0.5f;      // metres, > 0, at most the surface's maxAgentRadius
  float height = 2.0f;      // metres, > 0
  float baseOffset = 0.0f;  // metres: its object's origin stands this far above the agent's feet
  // How carefully it steers around other agents; scene data gives 0–4 (none, low,
  // medium, good, high). Enemies come in packs of dozens to hundreds, where sampling
  // velocities is most of the crowd's cost; at low quality a pack of 300 wolves chases
  // and keeps apart about as well as at medium for half of it (bench/enemies_bench).
  NavAvoidance avoidance = NavAvoidance::Low;

  void OnEnable() override;
  void OnDisable() override;

  // Sends it toward `target`, snapped to the nearest point it can reach. False when
  // it is not on the mesh (the target is kept for when it is placed) or nothing
  // reachable lies near the target.
  bool SetDestination(Vector3 target);
  // Forgets the destination; it brakes to a stop.
  void ResetPath();
  // Moves it and its object to the mesh at `position` at once, keeping its
  // destination. False when it is disabled or no mesh is near; an agent not yet on the
  // mesh tries to join the crowd there.
  bool Warp(Vector3 position);

  // Its snapped destination; where it stands without one.
  Vector3 destination() const;
  // The next corner of its path: where it is heading now.
  Vector3 steeringTarget() const;
  Vector3 velocity() const;  // m/s; zero off the mesh
  // Metres along its path to the destination; 0 without one.
  float remainingDistance() const;
  bool hasPath() const;
  bool isOnNavMesh() const { return runtime_.placement == Placement::Placed; }

 private:
  friend class NavigationSystem;

  enum class Placement : std::uint8_t {
    Waiting,      // enabled, waiting for a mesh to join
    Placed,       // in the crowd
    Unplaceable,  // no mesh near its position: it stays put until warped
  };

  NavAgentDef Definition() const;

  // Its part of the crowd; never copied.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) = delete;
    NavigationSystem* system = nullptr;  // while enabled
    NavAgentId id;                       // while placed
    Placement placement = Placement::Waiting;
    bool reportedNoMesh = false;         // the missing mesh was logged since it was enabled
    std::optional<Vector3> pendingDestination;  // set before it was placed
    // The values last given to the crowd, to follow changes of the fields.
    float speed = 0;
    float acceleration = 0;
    float stoppingDistance = 0;
    bool stopped = false;
    // The position it last gave its object: any other was set by code, and warps it.
    Vector3 writtenPosition{0};
  };
  Runtime runtime_;
};

}  // namespace nf

// NavCrowd: the scene's agents walking its navigation mesh (one dtCrowd) — paths to
// their destinations, braking within their stopping distance, keeping apart from each
// other. NavMeshAgent components own agent ids; the frame loop calls Update once per
// frame with the scaled delta time, after Update and the animation controllers. The
// crowd steers in fixed steps (30 a second unless set otherwise), fewer than frames:
// a step is taken as soon as time enters it, and positions within it are interpolated,
// so agents glide at any frame rate and answer a new destination at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/navigation/nav_agent_def.h"
#include "engine/navigation/nav_mesh.h"

class dtCrowd;
struct dtCrowdAgent;

namespace nf {

struct NavCrowdSettings {
  int maxAgents = 128;          // agents at once, 1–65535
  float maxAgentRadius = 1.0f;  // metres, > 0: the widest agent; sizes the neighbour grid
  // Metres: a destination this far off the mesh (or from anywhere the agent can reach)
  // still snaps to the nearest reachable point.
  float destinationSnapDistance = 5.0f;
  // Steering steps a second, 0–1000; 0 steps once per Update by its whole delta time.
  float stepRate = 30.0f;
};

// Passing a stale id is a programming mistake: it is asserted, and in release builds
// the call does nothing (or fails) and getters return zero values.
class NavCrowd {
 public:
  static Result<NavCrowd> Create(NavMesh mesh, const NavCrowdSettings& settings = {});

  NavCrowd(NavCrowd&&) noexcept;
  NavCrowd& operator=(NavCrowd&&) noexcept;
  ~NavCrowd();

  // Paths and nearest points over the crowd's mesh (the crowd's agents walk it, so it
  // is not handed out for change).
  const NavMesh& mesh() const { return mesh_; }

  // Fails when the definition is out of its limits, when no mesh is near its position
  // or when the crowd is full.
  Result<NavAgentId> AddAgent(const NavAgentDef& def);
  void RemoveAgent(NavAgentId id);
  bool IsValid(NavAgentId id) const;

  // Sends the agent toward `destination`, snapped to the nearest point it can reach:
  // searched first within the agent's own size around it, then within
  // destinationSnapDistance. Fails when there is none.
  Status SetDestination(NavAgentId id, Vector3 destination);
  // Forgets the destination; the agent brakes to a stop.
  void ResetPath(NavAgentId id);
  // A stopped agent brakes and holds its place; its destination and path are kept.
  void SetStopped(NavAgentId id, bool stopped);
  bool IsStopped(NavAgentId id) const;
  void SetSpeed(NavAgentId id, float speed);                // m/s, >= 0
  void SetStoppingDistance(NavAgentId id, float distance);  // metres, >= 0
  void SetAcceleration(NavAgentId id, float acceleration);  // m/s², > 0
  // Moves the agent to `position` (snapped onto the mesh) at once, keeping its
  // destination; fails when no mesh is near.
  Status Warp(NavAgentId id, Vector3 position);

  // Moves every agent by `dt` seconds of scaled time; 0 moves nobody.
  void Update(float dt);

  Vector3 Position(NavAgentId id) const;
  Vector3 Velocity(NavAgentId id) const;  // m/s
  // The next corner of its path: where it is heading now. Its position without a
  // destination.
  Vector3 SteeringTarget(NavAgentId id) const;
  // The snapped destination; its position without one.
  Vector3 Destination(NavAgentId id) const;
  bool HasPath(NavAgentId id) const;
  // Metres along the path to the destination; 0 without a destination.
  float RemainingDistance(NavAgentId id) const;

 private:
  // A destination snapped for agents of one size on one island of the mesh, and what
  // it snapped to (polygon 0: nothing reachable near it).
  struct Snap {
    Vector3 destination{0};
    Vector3 agentExtents{0};
    std::uint32_t island = 0;
    std::uint32_t polygon = 0;
    Vector3 target{0};
  };

  // The engine's side of one crowd slot.
  struct Agent {
    std::uint32_t generation = 1;  // bumped when the agent is removed
    bool alive = false;
    NavAgentDef def;               // speed and stopping distance as last set
    bool hasDestination = false;
    Vector3 destination{0};        // snapped, reachable
    bool stopped = false;          // held by SetStopped
    bool braking = false;          // within its stopping distance of the destination
    float slid = 0;                // metres its path's end has slid since the last full search
    std::optional<Snap> lastSnap;  // its own last destination snapped (a patrol's waypoint)
    Vector3 before{0};             // its place before the last step
  };

  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
  };

  NavCrowd(NavMesh mesh, const NavCrowdSettings& settings);
  Agent* Expect(NavAgentId id);
  const Agent* Expect(NavAgentId id) const;
  dtCrowdAgent& CrowdAgent(NavAgentId id) const;
  // The polygon (0 when none) and point nearest `destination` that agents searching
  // within `agentExtents` on `island` can reach. The last answer is kept, for the crowd
  // and for the agent: a crowd sent after one target snaps it once per move of the
  // target, not once per agent, and an agent sent to the same point frame after frame
  // (a patrol's waypoint) snaps it once.
  std::uint32_t SnapDestination(Agent& agent, Vector3 destination, Vector3 agentExtents, std::uint32_t island,
                                Vector3* target);
  void Retarget(NavAgentId id, std::uint32_t polygon, Vector3 target);
  void ApplySpeed(NavAgentId id);
  float CornerDistance(NavAgentId id) const;
  // One steering step of `dt` seconds for every agent.
  void Step(float dt);

  NavMesh mesh_;
  NavCrowdSettings settings_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<Agent> agents_;  // indexed like the dtCrowd's agents
  // Indices of the live agents, ascending: a crowd has room for hundreds and holds a dozen.
  std::vector<std::uint32_t> live_;
  std::uint32_t updates_ = 0;  // steering steps taken
  double ahead_ = 0;           // seconds the last step reaches beyond the time so far, below one step
  std::optional<Snap> lastSnap_;  // the last destination snapped
};

}  // namespace nf

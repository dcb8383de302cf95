#include "engine/navigation/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>

#include "engine/navigation/detour_helpers.h"

namespace nf {
namespace {

// An agent without a stopping distance brakes this close to its destination.
constexpr float kArrivalTolerance = 0.05f;
// A braking agent pushed this much beyond its stopping distance walks back.
constexpr float kResumeMargin = 0.1f;
// A destination that moved at most this far slides the end of the agent's path along
// the mesh instead of searching it again.
constexpr float kSlideDistance = 3.0f;
// A path whose end slid farther than this fraction of the agent's distance to its
// destination (and at least kMinReplanSlide) is searched again, so that a path
// stretched after a moving destination stays short.
constexpr float kReplanSlideFraction = 0.25f;
constexpr float kMinReplanSlide = 1.0f;
// Each agent shortcuts its corridor toward its second corner (a ray along the mesh) on
// one update in this many, staggered by agent (dtCrowd alone does it every update).
constexpr std::uint32_t kVisibilityPeriod = 4;
// dtCrowd keeps at most this many polygons in an agent's corridor.
constexpr int kMaxCorridor = 256;
// At most this many steering steps per Update: a long frame takes them longer instead
// of falling behind.
constexpr int kMaxStepsPerUpdate = 8;
constexpr int kMaxStepRate = 1000;  // steps a second
constexpr int kMaxPathCorners = 256;

void ToDetour(Vector3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

// Velocity sampling per avoidance quality: divisions, rings and depth of the adaptive
// sampling pattern (more is smoother and slower), as Recast's demo tunes them.
void SetAvoidancePresets(dtCrowd& crowd) {
  struct Preset {
    NavAvoidance quality;
    unsigned char divisions;
    unsigned char rings;
    unsigned char depth;
  };
  const Preset presets[] = {{NavAvoidance::Low, 5, 2, 1},
                            {NavAvoidance::Medium, 5, 2, 2},
                            {NavAvoidance::Good, 7, 2, 3},
                            {NavAvoidance::High, 7, 3, 3}};
  for (const Preset& preset : presets) {
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    params.adaptiveDivs = preset.divisions;
    params.adaptiveRings = preset.rings;
    params.adaptiveDepth = preset.depth;
    crowd.setObstacleAvoidanceParams(static_cast<int>(preset.quality) - 1, &params);
  }
}

Status Validate(const NavAgentDef& def, const NavCrowdSettings& settings) {
  auto error = [](const std::string& text) { return Status::Error("navigation agent: " + text); };
  if (!(def.radius > 0) || def.radius > settings.maxAgentRadius) {
    return error("radius " + std::to_string(def.radius) + " m must be above 0 and at most the crowd's " +
                 std::to_string(settings.maxAgentRadius) + " m");
  }
  if (!(def.height > 0)) return error("height " + std::to_string(def.height) + " m must be above 0");
  if (!(def.speed >= 0)) return error("speed " + std::to_string(def.speed) + " m/s must be 0 or more");
  if (!(def.acceleration > 0)) {
    return error("acceleration " + std::to_string(def.acceleration) + " m/s2 must be above 0");
  }
  if (!(def.stoppingDistance >= 0)) {
    return error("stoppingDistance " + std::to_string(def.stoppingDistance) + " m must be 0 or more");
  }
  if (!(def.avoidanceRange > def.radius)) {
    return error("avoidanceRange " + std::to_string(def.avoidanceRange) + " m must exceed its radius " +
                 std::to_string(def.radius) + " m");
  }
  return Status::Ok();
}

Vector3 PlacementExtents(const NavAgentDef& def) { return {def.radius * 2, def.height, def.radius * 2}; }

}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavCrowd::NavCrowd(NavMesh mesh, const NavCrowdSettings& settings) : mesh_(std::move(mesh)), settings_(settings) {}
NavCrowd::NavCrowd(NavCrowd&&) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&&) noexcept = default;
NavCrowd::~NavCrowd() = default;

Result<NavCrowd> NavCrowd::Create(NavMesh mesh, const NavCrowdSettings& settings) {
  if (settings.maxAgents < 1 || settings.maxAgents > 65535) {
    return Result<NavCrowd>::Error("navigation crowd: maxAgents " + std::to_string(settings.maxAgents) +
                                   " must lie between 1 and 65535");
  }
  if (!(settings.maxAgentRadius > 0)) {
    return Result<NavCrowd>::Error("navigation crowd: maxAgentRadius " + std::to_string(settings.maxAgentRadius) +
                                   " m must be above 0");
  }
  if (!(settings.stepRate >= 0 && settings.stepRate <= static_cast<float>(kMaxStepRate))) {
    return Result<NavCrowd>::Error("navigation crowd: stepRate " + std::to_string(settings.stepRate) +
                                   " steps a second must lie between 0 and " + std::to_string(kMaxStepRate));
  }
  if (!(settings.destinationSnapDistance >= 0)) {
    return Result<NavCrowd>::Error("navigation crowd: destinationSnapDistance " +
                                   std::to_string(settings.destinationSnapDistance) + " m must be 0 or more");
  }
  NavCrowd crowd(std::move(mesh), settings);
  crowd.crowd_.reset(dtAllocCrowd());
  if (!crowd.crowd_ || !crowd.crowd_->init(settings.maxAgents, settings.maxAgentRadius, crowd.mesh_.mesh_.get())) {
    return Result<NavCrowd>::Error("navigation crowd: Detour is out of memory");
  }
  SetAvoidancePresets(*crowd.crowd_);
  crowd.agents_.resize(static_cast<std::size_t>(settings.maxAgents));
  return Result<NavCrowd>(std::move(crowd));
}

NavCrowd::Agent* NavCrowd::Expect(NavAgentId id) {
  bool valid = IsValid(id);
  assert(valid && "stale navigation agent id");
  return valid ? &agents_[id.index] : nullptr;
}

const NavCrowd::Agent* NavCrowd::Expect(NavAgentId id) const { return const_cast<NavCrowd*>(this)->Expect(id); }

dtCrowdAgent& NavCrowd::CrowdAgent(NavAgentId id) const {
  return *crowd_->getEditableAgent(static_cast<int>(id.index));
}

bool NavCrowd::IsValid(NavAgentId id) const {
  return id.index < agents_.size() && agents_[id.index].alive && agents_[id.index].generation == id.generation;
}

Result<NavAgentId> NavCrowd::AddAgent(const NavAgentDef& def) {
  if (Status valid = Validate(def, settings_); !valid) return valid;
  Vector3 start;
  if (!mesh_.Nearest(def.position, PlacementExtents(def), NavMesh::kAnyIsland, &start)) {
    return Result<NavAgentId>::Error("navigation agent: no navigation mesh within " + std::to_string(def.radius * 2) +
                                     " m across and " + std::to_string(def.height) + " m up or down of " +
                                     Format(def.position));
  }
  dtCrowdAgentParams params{};
  params.radius = def.radius;
  params.height = def.height;
  params.maxAcceleration = def.acceleration;
  params.maxSpeed = 0;  // ApplySpeed sets it once the agent has somewhere to go
  params.collisionQueryRange = def.avoidanceRange;
  params.pathOptimizationRange = def.radius * 30;
  params.separationWeight = 2;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  if (def.avoidance != NavAvoidance::None) {
    params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(def.avoidance) - 1);
  }
  float position[3];
  ToDetour(start, position);
  int index = crowd_->addAgent(position, &params);
  if (index < 0) {
    return Result<NavAgentId>::Error("navigation agent: the crowd is full (" + std::to_string(settings_.maxAgents) +
                                     " agents)");
  }
  Agent& agent = agents_[static_cast<std::size_t>(index)];
  std::uint32_t generation = agent.generation;
  agent = Agent{};
  agent.generation = generation;
  agent.alive = true;
  agent.def = def;
  agent.before = start;
  const auto slot = static_cast<std::uint32_t>(index);
  live_.insert(std::lower_bound(live_.begin(), live_.end(), slot), slot);
  return NavAgentId{static_cast<std::uint32_t>(index), generation};
}

void NavCrowd::RemoveAgent(NavAgentId id) {
  Agent* agent = Expect(id);
  if (!agent) return;
  crowd_->removeAgent(static_cast<int>(id.index));
  agent->alive = false;
  live_.erase(std::lower_bound(live_.begin(), live_.end(), id.index));
  agent->generation = agent->generation == UINT32_MAX ? 1 : agent->generation + 1;
}

Status NavCrowd::SetDestination(NavAgentId id, Vector3 destination) {
  Agent* agent = Expect(id);
  if (!agent) return Status::Error("navigation agent: the agent no longer exists");
  dtCrowdAgent& crowdAgent = CrowdAgent(id);
  if (crowdAgent.corridor.getFirstPoly() == 0) {
    return Status::Error("navigation agent: the agent at " + Format(FromDetour(crowdAgent.npos)) + " is off the mesh");
  }
  std::uint32_t island = mesh_.IslandOf(crowdAgent.corridor.getFirstPoly());
  float snap = settings_.destinationSnapDistance;
  Vector3 target;
  std::uint32_t polygon = SnapDestination(*agent, destination, PlacementExtents(agent->def), island, &target);
  if (!polygon || Distance(destination, target) > snap) {
    return Status::Error("navigation agent: nothing the agent can reach lies within " + std::to_string(snap) +
                         " m of " + Format(destination));
  }
  // The same destination again (a patrol's waypoint, asked for every frame) leaves a
  // whole path as it is: dtCrowd keeps a valid corridor valid on its own.
  const bool unchanged = agent->hasDestination && agent->destination == target &&
                         crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID && !crowdAgent.partial &&
                         crowdAgent.targetRef == polygon;
  agent->hasDestination = true;
  agent->destination = target;
  if (!unchanged) Retarget(id, polygon, target);
  ApplySpeed(id);
  return Status::Ok();
}

std::uint32_t NavCrowd::SnapDestination(Agent& agent, Vector3 destination, Vector3 agentExtents,
                                        std::uint32_t island, Vector3* target) {
  for (const std::optional<Snap>* kept : {&lastSnap_, &agent.lastSnap}) {
    const std::optional<Snap>& snap = *kept;
    if (snap && snap->destination == destination && snap->agentExtents == agentExtents && snap->island == island) {
      *target = snap->target;
      return snap->polygon;
    }
  }
  // Most destinations lie on the mesh or just above it: a search the size of the agent
  // finds them; only the others need the whole snap distance.
  std::uint32_t polygon = mesh_.Nearest(destination, agentExtents, island, target);
  if (!polygon) polygon = mesh_.Nearest(destination, Vector3(settings_.destinationSnapDistance), island, target);
  lastSnap_ = Snap{destination, agentExtents, island, polygon, polygon ? *target : Vector3(0)};
  agent.lastSnap = lastSnap_;
  return polygon;
}

// dtCrowd's own move requests search paths through a queue that spends at most 100
// search steps per update: a crowd of hundreds re-targeted twice a second would wait
// seconds for its paths. So a destination that moved a little slides the end of the
// agent's corridor along the mesh, and any other is searched at once here; the
// corridor is then handed to dtCrowd as a finished path.
void NavCrowd::Retarget(NavAgentId id, std::uint32_t polygon, Vector3 target) {
  Agent& agent = agents_[id.index];
  dtCrowdAgent& crowdAgent = CrowdAgent(id);
  dtNavMeshQuery& query = *mesh_.query_;
  float goal[3];
  ToDetour(target, goal);

  if (crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID && !crowdAgent.partial) {
    float moved = dtVdist(crowdAgent.corridor.getTarget(), goal);
    float allowed = std::max(kMinReplanSlide, kReplanSlideFraction * dtVdist(crowdAgent.npos, goal));
    if (moved <= kSlideDistance && agent.slid + moved <= allowed &&
        crowdAgent.corridor.moveTargetPosition(goal, &query, &DefaultFilter()) &&
        crowdAgent.corridor.getLastPoly() == polygon && dtVdist2DSqr(crowdAgent.corridor.getTarget(), goal) < 1e-6f) {
      agent.slid += moved;
      crowdAgent.targetRef = polygon;
      dtVcopy(crowdAgent.targetPos, goal);
      return;
    }
  }

  dtPolyRef path[kMaxCorridor];
  int count = 0;
  query.findPath(crowdAgent.corridor.getFirstPoly(), polygon, crowdAgent.npos, goal, &DefaultFilter(), path, &count,
                 kMaxCorridor);
  if (count == 0) {
    // No search result (the search ran out of nodes): let dtCrowd's queue find it.
    crowd_->requestMoveTarget(static_cast<int>(id.index), polygon, goal);
    return;
  }
  float end[3];
  dtVcopy(end, goal);
  bool partial = path[count - 1] != polygon;
  if (partial) query.closestPointOnPoly(path[count - 1], goal, end, nullptr);
  crowdAgent.corridor.setCorridor(end, path, count);
  crowdAgent.boundary.reset();
  crowdAgent.partial = partial;
  crowdAgent.targetRef = polygon;
  dtVcopy(crowdAgent.targetPos, goal);
  crowdAgent.targetPathqRef = DT_PATHQ_INVALID;
  crowdAgent.targetReplan = false;
  crowdAgent.targetReplanTime = 0;
  crowdAgent.targetState = DT_CROWDAGENT_TARGET_VALID;
  agent.slid = 0;
}

void NavCrowd::ResetPath(NavAgentId id) {
  Agent* agent = Expect(id);
  if (!agent) return;
  agent->hasDestination = false;
  agent->braking = false;
  crowd_->resetMoveTarget(static_cast<int>(id.index));
  // Without a target dtCrowd stops steering the agent but keeps its last desired
  // velocity; clear it so that the agent brakes.
  dtCrowdAgent& crowdAgent = CrowdAgent(id);
  dtVset(crowdAgent.dvel, 0, 0, 0);
  crowdAgent.desiredSpeed = 0;
  ApplySpeed(id);
}

void NavCrowd::SetStopped(NavAgentId id, bool stopped) {
  Agent* agent = Expect(id);
  if (!agent) return;
  agent->stopped = stopped;
  ApplySpeed(id);
}

bool NavCrowd::IsStopped(NavAgentId id) const {
  const Agent* agent = Expect(id);
  return agent && agent->stopped;
}

void NavCrowd::SetSpeed(NavAgentId id, float speed) {
  assert(speed >= 0);
  Agent* agent = Expect(id);
  if (!agent) return;
  agent->def.speed = std::max(speed, 0.0f);
  ApplySpeed(id);
}

void NavCrowd::SetStoppingDistance(NavAgentId id, float distance) {
  assert(distance >= 0);
  Agent* agent = Expect(id);
  if (agent) agent->def.stoppingDistance = std::max(distance, 0.0f);
}

void NavCrowd::SetAcceleration(NavAgentId id, float acceleration) {
  assert(acceleration > 0);
  Agent* agent = Expect(id);
  if (!agent || !(acceleration > 0)) return;
  agent->def.acceleration = acceleration;
  dtCrowdAgentParams params = CrowdAgent(id).params;
  params.maxAcceleration = acceleration;
  crowd_->updateAgentParameters(static_cast<int>(id.index), &params);
}

Status NavCrowd::Warp(NavAgentId id, Vector3 position) {
  Agent* agent = Expect(id);
  if (!agent) return Status::Error("navigation agent: the agent no longer exists");
  Vector3 placed;
  std::uint32_t polygon = mesh_.Nearest(position, PlacementExtents(agent->def), NavMesh::kAnyIsland, &placed);
  if (!polygon) return Status::Error("navigation agent: no navigation mesh near " + Format(position));
  dtCrowdAgent& crowdAgent = CrowdAgent(id);
  float point[3];
  ToDetour(placed, point);
  crowdAgent.corridor.reset(polygon, point);
  crowdAgent.boundary.reset();
  dtVcopy(crowdAgent.npos, point);
  agent->before = placed;
  dtVset(crowdAgent.vel, 0, 0, 0);
  dtVset(crowdAgent.dvel, 0, 0, 0);
  dtVset(crowdAgent.nvel, 0, 0, 0);
  crowdAgent.desiredSpeed = 0;
  crowdAgent.state = DT_CROWDAGENT_STATE_WALKING;
  crowd_->resetMoveTarget(static_cast<int>(id.index));
  if (agent->hasDestination && !SetDestination(id, agent->destination)) ResetPath(id);
  return Status::Ok();
}

void NavCrowd::ApplySpeed(NavAgentId id) {
  const Agent& agent = agents_[id.index];
  float speed = agent.hasDestination && !agent.stopped && !agent.braking ? agent.def.speed : 0.0f;
  const dtCrowdAgent& crowdAgent = CrowdAgent(id);
  if (crowdAgent.params.maxSpeed == speed) return;
  dtCrowdAgentParams params = crowdAgent.params;
  params.maxSpeed = speed;
  crowd_->updateAgentParameters(static_cast<int>(id.index), &params);
}

// Metres along the path to the destination from the corners dtCrowd found this
// update; infinite when the destination lies beyond them.
float NavCrowd::CornerDistance(NavAgentId id) const {
  const dtCrowdAgent& crowdAgent = CrowdAgent(id);
  if (crowdAgent.targetState != DT_CROWDAGENT_TARGET_VALID || crowdAgent.partial) {
    return std::numeric_limits<float>::infinity();
  }
  if (crowdAgent.ncorners == 0) return dtVdist(crowdAgent.npos, crowdAgent.corridor.getTarget());
  float distance = dtVdist(crowdAgent.npos, crowdAgent.cornerVerts);
  for (int i = 1; i < crowdAgent.ncorners; ++i) {
    distance += dtVdist(crowdAgent.cornerVerts + 3 * (i - 1), crowdAgent.cornerVerts + 3 * i);
  }
  if ((crowdAgent.cornerFlags[crowdAgent.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
    return std::numeric_limits<float>::infinity();
  }
  return distance;
}

void NavCrowd::Update(float dt) {
  // Scaled time stopped: nobody moves, not even agents dtCrowd would push apart.
  if (!(dt > 0)) return;
  if (settings_.stepRate == 0) {
    Step(dt);
    return;
  }
  const double step = 1.0 / settings_.stepRate;
  ahead_ -= dt;
  // Frame times that add up to a step end it, within their rounding error.
  if (ahead_ >= -1e-6 * step) {
    ahead_ = std::max(ahead_, 0.0);
    return;
  }
  const double due = std::ceil(-ahead_ / step - 1e-6);
  int steps = kMaxStepsPerUpdate;
  double length = -ahead_ / kMaxStepsPerUpdate;
  if (due <= kMaxStepsPerUpdate) {
    steps = static_cast<int>(due);
    length = step;
  }
  ahead_ = std::max(0.0, ahead_ + length * steps);
  for (int i = 0; i < steps - 1; ++i) Step(static_cast<float>(length));
  // Position interpolates within the last step only.
  for (std::uint32_t index : live_) agents_[index].before = FromDetour(crowd_->getAgent(static_cast<int>(index))->npos);
  Step(static_cast<float>(length));
}

void NavCrowd::Step(float dt) {
  for (std::uint32_t index : live_) {
    const Agent& agent = agents_[index];
    dtCrowdAgent& crowdAgent = *crowd_->getEditableAgent(static_cast<int>(index));
    unsigned int flags = crowdAgent.params.updateFlags & ~(DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OBSTACLE_AVOIDANCE);
    if ((updates_ + index) % kVisibilityPeriod == 0) flags |= DT_CROWD_OPTIMIZE_VIS;
    // Velocity sampling only when another agent was near at the last update: walls are
    // kept off by the corridor already.
    if (agent.def.avoidance != NavAvoidance::None && crowdAgent.nneis > 0) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    crowdAgent.params.updateFlags = static_cast<unsigned char>(flags);
  }
  ++updates_;
  crowd_->update(dt, nullptr);
  // Brake within the stopping distance; walk again once pushed (or re-sent) beyond it.
  for (std::uint32_t index : live_) {
    Agent& agent = agents_[index];
    if (!agent.hasDestination) continue;
    NavAgentId id{index, agent.generation};
    float remaining = CornerDistance(id);
    float stopAt = std::max(agent.def.stoppingDistance, kArrivalTolerance);
    if (!agent.braking && remaining <= stopAt) agent.braking = true;
    if (agent.braking && remaining > stopAt + kResumeMargin) agent.braking = false;
    ApplySpeed(id);
  }
}

Vector3 NavCrowd::Position(NavAgentId id) const {
  const Agent* agent = Expect(id);
  if (!agent) return Vector3(0);
  const Vector3 after = FromDetour(CrowdAgent(id).npos);
  if (settings_.stepRate == 0) return after;
  const auto share = static_cast<float>(std::max(0.0, 1.0 - ahead_ * settings_.stepRate));
  return agent->before + (after - agent->before) * share;
}

Vector3 NavCrowd::Velocity(NavAgentId id) const {
  return Expect(id) ? FromDetour(CrowdAgent(id).vel) : Vector3(0);
}

Vector3 NavCrowd::SteeringTarget(NavAgentId id) const {
  const Agent* agent = Expect(id);
  if (!agent) return Vector3(0);
  const dtCrowdAgent& crowdAgent = CrowdAgent(id);
  if (!agent->hasDestination) return FromDetour(crowdAgent.npos);
  if (agent->braking || crowdAgent.ncorners == 0) return agent->destination;
  return FromDetour(crowdAgent.cornerVerts);
}

Vector3 NavCrowd::Destination(NavAgentId id) const {
  const Agent* agent = Expect(id);
  if (!agent) return Vector3(0);
  return agent->hasDestination ? agent->destination : FromDetour(CrowdAgent(id).npos);
}

bool NavCrowd::HasPath(NavAgentId id) const {
  const Agent* agent = Expect(id);
  return agent && agent->hasDestination;
}

float NavCrowd::RemainingDistance(NavAgentId id) const {
  const Agent* agent = Expect(id);
  if (!agent || !agent->hasDestination) return 0;
  const dtCrowdAgent& crowdAgent = CrowdAgent(id);
  const dtPathCorridor& corridor = crowdAgent.corridor;
  float corners[kMaxPathCorners * 3];
  int count = 0;
  mesh_.query_->findStraightPath(crowdAgent.npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                                 corners, nullptr, nullptr, &count, kMaxPathCorners);
  float distance = 0;
  const float* from = crowdAgent.npos;
  for (int i = 0; i < count; ++i) {
    distance += dtVdist(from, corners + 3 * i);
    from = corners + 3 * i;
  }
  // A corridor that does not reach the destination yet: the rest as the crow flies.
  return distance + Distance(FromDetour(from), agent->destination);
}

}  // namespace nf

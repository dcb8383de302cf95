/*
 * Keeps agent components and the crowd in step. An agent moves between Waiting, Placed and
 * Unplaceable: Add and Deactivate make it wait, and Place tries to give it a crowd id, which has
 * meaning only in the current crowd. Each frame fields and outside moves go into the crowd, the
 * crowd advances, and its positions are written back to the objects. The last written position is
 * remembered, so a different one at the next frame means that other code moved the object.
 */
#include "engine/navigation/navigation_system.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace nf {
namespace {

// An agent walking slower than this keeps its heading.
constexpr float kTurnSpeed = 0.1f;  // m/s

}  // namespace

// The crowd is created before any member changes, so a failure leaves the previous state in place.
// Waiting agents are placed last because Place needs crowd_.
Status NavigationSystem::Activate(NavMeshSurface& surface, NavMesh mesh) {
  if (NavMeshSurface* active = surface_.get(); active && active != &surface) {
    return Status::Error("another surface, " + active->gameObject().path() +
                         ", is active already; a scene has one navigation mesh");
  }
  Result<NavCrowd> crowd = NavCrowd::Create(std::move(mesh), surface.CrowdSettings());
  if (!crowd) return crowd.status();
  crowd_.emplace(std::move(*crowd));
  surface_ = Ref<NavMeshSurface>(&surface);
  for (const Ref<NavMeshAgent>& ref : agents_) {
    if (NavMeshAgent* agent = ref.get(); agent && agent->runtime_.placement == NavMeshAgent::Placement::Waiting) {
      Place(*agent);
    }
  }
  return Status::Ok();
}

// Does nothing for a surface that is not the active one, such as one that Activate refused.
void NavigationSystem::Deactivate(NavMeshSurface& surface) {
  if (surface_.get() != &surface) return;
  for (const Ref<NavMeshAgent>& ref : agents_) {
    NavMeshAgent* agent = ref.get();
    if (!agent) continue;
    NavMeshAgent::Runtime& runtime = agent->runtime_;
    // Destinations have to be read while the crowd still exists. An agent that is not placed, or
    // has no path, keeps the pending destination it already had.
    if (runtime.placement == NavMeshAgent::Placement::Placed && crowd_->HasPath(runtime.id)) {
      runtime.pendingDestination = crowd_->Destination(runtime.id);
    }
    runtime.id = {};
    // Unplaceable agents return to Waiting too, so the next mesh gives them another try.
    runtime.placement = NavMeshAgent::Placement::Waiting;
  }
  crowd_.reset();
  surface_.reset();
}

// The system pointer doubles as the mark of membership: a second Add returns early and leaves a
// single entry in agents_. Clearing reportedNoMesh lets the missing-mesh error appear once more
// after each new Add.
void NavigationSystem::Add(NavMeshAgent& agent) {
  NavMeshAgent::Runtime& runtime = agent.runtime_;
  if (runtime.system) return;
  runtime.system = this;
  runtime.placement = NavMeshAgent::Placement::Waiting;
  runtime.reportedNoMesh = false;
  agents_.emplace_back(&agent);
  if (crowd_) Place(agent);
}

void NavigationSystem::Remove(NavMeshAgent& agent) {
  NavMeshAgent::Runtime& runtime = agent.runtime_;
  // Place marks an agent as Placed only when there is a crowd, and Deactivate undoes that before
  // dropping it, so crowd_ is used here without a test.
  if (runtime.placement == NavMeshAgent::Placement::Placed) crowd_->RemoveAgent(runtime.id);
  runtime.id = {};
  runtime.placement = NavMeshAgent::Placement::Waiting;
  runtime.system = nullptr;
  // Entries whose agent is gone are swept out along with this one.
  std::erase_if(agents_, [&](const Ref<NavMeshAgent>& ref) { return !ref || ref.get() == &agent; });
}

void NavigationSystem::Place(NavMeshAgent& agent) {
  NavMeshAgent::Runtime& runtime = agent.runtime_;
  if (!crowd_ || runtime.placement == NavMeshAgent::Placement::Placed) return;
  NavAgentDef def = agent.Definition();
  Result<NavAgentId> id = crowd_->AddAgent(def);
  if (!id) {
    // Logged on the change to Unplaceable, so repeated failed attempts stay quiet.
    if (runtime.placement != NavMeshAgent::Placement::Unplaceable) {
      agent.log().Error("NavMeshAgent on " + agent.gameObject().path() + ": cannot be placed on the navigation mesh (" +
                        id.message() + "); it stays where it is");
    }
    runtime.placement = NavMeshAgent::Placement::Unplaceable;
    return;
  }
  runtime.id = *id;
  runtime.placement = NavMeshAgent::Placement::Placed;
  // The crowd already has these values from def. Recording them keeps FollowFields from sending
  // them again; isStopped is not among them, so stopped starts as false and a true field is passed
  // on.
  runtime.speed = def.speed;
  runtime.acceleration = def.acceleration;
  runtime.stoppingDistance = def.stoppingDistance;
  runtime.stopped = false;
  runtime.writtenPosition = agent.transform().position();
  FollowFields(agent);
  if (runtime.pendingDestination) {
    // Copied and cleared first, so the destination is handed over once.
    Vector3 target = *runtime.pendingDestination;
    runtime.pendingDestination.reset();
    (void)crowd_->SetDestination(runtime.id, target);
  }
}

// Needs a placed agent. A value is sent when it differs from the one last sent; an out-of-range
// one, such as a speed of -1 or NaN, is skipped and the crowd keeps the earlier value.
void NavigationSystem::FollowFields(NavMeshAgent& agent) {
  NavMeshAgent::Runtime& runtime = agent.runtime_;
  NavCrowd& crowd = *crowd_;
  if (agent.speed != runtime.speed && agent.speed >= 0) {
    crowd.SetSpeed(runtime.id, agent.speed);
    runtime.speed = agent.speed;
  }
  if (agent.acceleration != runtime.acceleration && agent.acceleration > 0) {
    crowd.SetAcceleration(runtime.id, agent.acceleration);
    runtime.acceleration = agent.acceleration;
  }
  if (agent.stoppingDistance != runtime.stoppingDistance && agent.stoppingDistance >= 0) {
    crowd.SetStoppingDistance(runtime.id, agent.stoppingDistance);
    runtime.stoppingDistance = agent.stoppingDistance;
  }
  if (agent.isStopped != runtime.stopped) {
    crowd.SetStopped(runtime.id, agent.isStopped);
    runtime.stopped = agent.isStopped;
  }
}

// Runs in three passes: agents into the crowd, the crowd's step, then crowd to objects. The first
// pass also runs without a crowd, to report agents that wait for a mesh.
void NavigationSystem::Animate(World& world) {
  const float dt = world.time().deltaTime;
  // Agents follow their fields, and code that moved an agent's object warps it there.
  for (const Ref<NavMeshAgent>& ref : agents_) {
    NavMeshAgent* agent = ref.get();
    if (!agent) continue;
    NavMeshAgent::Runtime& runtime = agent->runtime_;
    if (runtime.placement == NavMeshAgent::Placement::Waiting && !crowd_ && !runtime.reportedNoMesh) {
      agent->log().Error("NavMeshAgent on " + agent->gameObject().path() +
                         ": no navigation mesh is active (no NavMeshSurface in the scene); it stays where it is");
      runtime.reportedNoMesh = true;
    }
    if (runtime.placement != NavMeshAgent::Placement::Placed) continue;
    FollowFields(*agent);
    Vector3 position = agent->transform().position();
    if (position != runtime.writtenPosition) {
      // The crowd works with points on the mesh, so the offset that MoveObject adds is taken off:
      // an object at height 3 with baseOffset 1 warps to height 2.
      if (!crowd_->Warp(runtime.id, position - axis::kUp * agent->baseOffset)) {
        agent->log().Error("NavMeshAgent on " + agent->gameObject().path() + ": moved to " +
                           "a place off the navigation mesh; it walks on from where it was");
      }
      // Recorded even if the warp failed; MoveObject then puts the object back at the crowd's
      // position later in this call.
      runtime.writtenPosition = position;
    }
  }

  if (!crowd_) return;
  crowd_->Update(dt);

  for (const Ref<NavMeshAgent>& ref : agents_) {
    NavMeshAgent* agent = ref.get();
    if (agent && agent->runtime_.placement == NavMeshAgent::Placement::Placed) MoveObject(*agent, dt);
  }
}

void NavigationSystem::MoveObject(NavMeshAgent& agent, float dt) {
  NavMeshAgent::Runtime& runtime = agent.runtime_;
  Transform& transform = agent.transform();
  transform.SetPosition(crowd_->Position(runtime.id) + axis::kUp * agent.baseOffset);
  // Read back: under a parent the transform may round the position it was given.
  runtime.writtenPosition = transform.position();
  // The negated test also catches NaN. With no time passed the position is still written, but the
  // object does not turn.
  if (!agent.updateRotation || !(dt > 0)) return;
  Vector3 velocity = crowd_->Velocity(runtime.id);
  // Height is dropped so that an agent on a slope turns without tilting.
  Vector3 heading(velocity.x, 0, velocity.z);
  if (Magnitude(heading) < kTurnSpeed) return;
  Quaternion facing = LookRotation(heading);
  transform.SetRotation(RotateTowards(transform.rotation(), facing, agent.angularSpeed * dt));
}

Result<std::vector<Vector3>> NavigationSystem::CalculatePath(Vector3 from, Vector3 to) const {
  if (!crowd_) return Result<std::vector<Vector3>>::Error("navigation: no navigation mesh is active");
  return crowd_->mesh().FindPath(from, to);
}

// No mesh and no point found both give nullopt; mesh() tells them apart.
std::optional<Vector3> NavigationSystem::SamplePosition(Vector3 point, float maxDistance) const {
  if (!crowd_) return std::nullopt;
  return crowd_->mesh().SamplePosition(point, maxDistance);
}

std::optional<Vector3> NavigationSystem::MoveAlongSurface(Vector3 from, Vector3 to) const {
  if (!crowd_) return std::nullopt;
  return crowd_->mesh().MoveAlongSurface(from, to);
}

}  // namespace nf

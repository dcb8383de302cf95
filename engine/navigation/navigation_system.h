// NavigationSystem: the navigation module's part in the frame. It holds the scene's
// active navigation mesh (from its NavMeshSurface) inside one NavCrowd, and the
// NavMeshAgent components that walk it. In phase 7 it moves the crowd by the frame's
// scaled time and the agents' objects with it. Code that needs a path of its own (the
// autoplay bot) asks CalculatePath. The program adds it once, before the first scene.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/object.h"
#include "engine/core/status.h"
#include "engine/navigation/nav_crowd.h"
#include "engine/navigation/nav_mesh.h"

namespace nf {

class NavMeshAgent;
class NavMeshSurface;
class World;

class NavigationSystem final : public FrameSystem {
 public:
  NavigationSystem() = default;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  // Phase 7: agents follow their fields, the crowd moves, objects follow their agents.
  void Animate(World& world) override;

  // The active mesh, or null while no NavMeshSurface is active.
  const NavMesh* mesh() const { return crowd_ ? &crowd_->mesh() : nullptr; }
  // The corners of the shortest path from `from` to `to`, both ends included, ending
  // at the reachable point nearest `to` when `to` cannot be reached. Fails without a
  // mesh or when `from` is not near it.
  Result<std::vector<Vector3>> CalculatePath(Vector3 from, Vector3 to) const;
  // The nearest point of the mesh within `maxDistance` metres, if any.
  std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;
  // A step from `from` toward `to` kept on the mesh (see NavMesh::MoveAlongSurface);
  // none without a mesh or when `from` is not near it. The player walks this way.
  std::optional<Vector3> MoveAlongSurface(Vector3 from, Vector3 to) const;

 private:
  friend class NavMeshAgent;
  friend class NavMeshSurface;

  // A surface's mesh becomes the active one; waiting agents join it. A second active
  // surface is refused.
  Status Activate(NavMeshSurface& surface, NavMesh mesh);
  // Its agents wait for the next mesh, keeping their destinations.
  void Deactivate(NavMeshSurface& surface);
  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  // Puts a waiting or unplaceable agent into the crowd where its object stands.
  void Place(NavMeshAgent& agent);
  void FollowFields(NavMeshAgent& agent);
  void MoveObject(NavMeshAgent& agent, float dt);

  std::optional<NavCrowd> crowd_;
  Ref<NavMeshSurface> surface_;           // the surface whose mesh the crowd walks
  std::vector<Ref<NavMeshAgent>> agents_;  // enabled agents, in the order they came
};

}  // namespace nf

/*
 * Turns the colliders of an object tree into triangles and gets a navigation mesh from them or
 * from a baked file. On enable the mesh is loaded or built, then moved into the NavigationSystem;
 * on disable it is withdrawn. A baked mesh is accepted when its settings and geometry fingerprint
 * equal those worked out from the level at that moment, so loading walks the colliders too.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/collider.h"

namespace nf {
namespace {

// Adds one collider in world space. Box sizes use the absolute scale, so mirroring cannot make
// them negative, while centers go through the full transform.
void AppendCollider(NavGeometry& geometry, const Collider& collider, TriangleBuffer& triangles) {
  ColliderDef def;
  collider.Describe(def, triangles);
  const Transform& transform = collider.transform();
  Vector3 scale = glm::abs(transform.lossyScale());
  Vector3 center = transform.TransformPoint(def.center);
  Quaternion rotation = transform.rotation();
  switch (def.shape) {
    case ColliderShape::Box:
      AppendBox(geometry, center, def.size * scale, rotation);
      break;
    case ColliderShape::Sphere: {
      // The largest axis wins: radius 0.5 under scale (1, 2, 1) gives a cube of side 2.
      float diameter = 2 * def.radius * std::max({scale.x, scale.y, scale.z});
      AppendBox(geometry, center, Vector3(diameter), rotation);
      break;
    }
    case ColliderShape::Capsule: {
      float width = 2 * def.radius * std::max(scale.x, scale.z);
      // The height is at least the width, as a capsule is no shorter than its two caps. Radius 0.5
      // and height 1 under scale (2, 1, 1) give width 2 and height 2.
      AppendBox(geometry, center, {width, std::max(def.height * scale.y, width), width}, rotation);
      break;
    }
    case ColliderShape::Mesh: {
      // The collider's indices count from its own first vertex, so they are shifted by the
      // vertices already collected. This must be read before the push_back loop.
      auto base = static_cast<std::uint32_t>(geometry.vertices.size());
      for (Vector3 vertex : def.meshVertices) geometry.vertices.push_back(transform.TransformPoint(vertex + def.center));
      // A mirroring scale turns every triangle inside out: wind them back.
      bool mirrored = transform.lossyScale().x * transform.lossyScale().y * transform.lossyScale().z < 0;
      // An incomplete triangle at the end is dropped: 7 indices give two triangles.
      for (std::size_t i = 0; i + 2 < def.meshIndices.size(); i += 3) {
        std::uint32_t second = def.meshIndices[i + 1];
        std::uint32_t third = def.meshIndices[i + 2];
        // Two negative axes cancel out: scale (-1, -1, 1) has product 1 and keeps the order, while
        // (-1, 1, 1) has product -1 and swaps.
        if (mirrored) std::swap(second, third);
        geometry.indices.insert(geometry.indices.end(), {base + def.meshIndices[i], base + second, base + third});
      }
      break;
    }
  }
}

// Depth first, an object's own colliders before its children. An inactive object ends the walk
// there, which leaves out its whole subtree; parents above the starting object are not looked at.
void CollectStatic(const GameObject& object, NavGeometry& geometry, TriangleBuffer& triangles) {
  if (!object.activeSelf()) return;
  for (const Collider* collider : object.GetComponents<Collider>()) {
    if (collider->enabled() && !collider->isTrigger && !collider->IsMoving()) {
      AppendCollider(geometry, *collider, triangles);
    }
  }
  const Transform& transform = object.transform();
  for (int i = 0; i < transform.childCount(); ++i) CollectStatic(transform.GetChild(i)->gameObject(), geometry, triangles);
}

// Exact comparison is intended: the file stores the raw float bits, so an unchanged setting reads
// back equal.
bool SameSettings(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
  return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight && a.maxClimb == b.maxClimb &&
         a.maxSlope == b.maxSlope && a.cellSize == b.cellSize && a.cellHeight == b.cellHeight;
}

}  // namespace

// A setting added here must also join SameSettings, or a file baked with another value of it would
// be accepted.
NavMeshBuildSettings NavMeshSurface::BuildSettings() const {
  NavMeshBuildSettings settings;
  settings.agentRadius = agentRadius;
  settings.agentHeight = agentHeight;
  settings.maxClimb = maxClimb;
  settings.maxSlope = maxSlope;
  settings.cellSize = cellSize;
  settings.cellHeight = cellHeight;
  return settings;
}

// These limits are not compared in LoadBaked, so changing them does not call for a new bake.
NavCrowdSettings NavMeshSurface::CrowdSettings() const {
  NavCrowdSettings settings;
  settings.maxAgents = maxAgents;
  settings.maxAgentRadius = maxAgentRadius;
  return settings;
}

NavGeometry NavMeshSurface::CollectGeometry() const {
  NavGeometry geometry;
  TriangleBuffer triangles;
  CollectStatic(gameObject(), geometry, triangles);
  return geometry;
}

Result<NavMesh> NavMeshSurface::Build() const { return NavMesh::Build(CollectGeometry(), BuildSettings()); }

Result<NavMesh> NavMeshSurface::LoadBaked() const {
  Result<NavMesh> mesh = NavMesh::Load(std::filesystem::path(world().settings().assetDirectory) / bakedFile);
  if (!mesh) return mesh;
  // Compared before the fingerprint, so a mismatch here saves walking the colliders.
  if (!SameSettings(mesh->settings(), BuildSettings())) {
    return Result<NavMesh>::Error(bakedFile + " was baked with other settings than the surface's: bake it again");
  }
  if (mesh->geometryFingerprint() != Fingerprint(CollectGeometry())) {
    return Result<NavMesh>::Error(bakedFile + " was baked from other geometry than the level's: bake it again");
  }
  return mesh;
}

void NavMeshSurface::OnEnable() {
  const std::string owner = "NavMeshSurface on " + gameObject().path() + ": ";
  NavigationSystem* system = world().GetSystem<NavigationSystem>();
  if (!system) {
    log().Error(owner + "the world has no NavigationSystem, so no agent walks this level");
    return;
  }
  Result<NavMesh> mesh = bakedFile.empty() ? Build() : LoadBaked();
  // Only a failed load gets a second attempt; a failed build with no baked file goes straight to
  // the error below.
  if (!mesh && !bakedFile.empty()) {
    // A level whose baked file is missing or stale still plays: build it instead.
    log().Error(owner + mesh.message() + "; building the mesh from the level's colliders instead");
    mesh = Build();
  }
  if (!mesh) {
    log().Error(owner + mesh.message());
    return;
  }
  if (Status activated = system->Activate(*this, std::move(*mesh)); !activated) {
    log().Error(owner + activated.message());
  }
}

void NavMeshSurface::OnDisable() {
  // The system may be absent, as in OnEnable. A surface that was refused may come here as well:
  // Deactivate ignores one that is not active.
  if (NavigationSystem* system = world().GetSystem<NavigationSystem>()) system->Deactivate(*this);
}

}  // namespace nf

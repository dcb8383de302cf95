/*
 * Describes the two navigation components to the type registry, pairing each field name with a
 * member pointer, and some fields with two numbers and a unit as well. One call registers both
 * types, and later calls on the same registry do nothing.
 */
#include "engine/navigation/register_navigation_types.h"

#include "engine/core/type_registry.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace nf {

// The surface type stands for both in this test, as the two are registered together. Without it a
// second call would register the same names again.
void RegisterNavigationTypes(TypeRegistry& types) {
  if (types.Find("NavMeshSurface")) return;
  // A member left out of this list stays unknown to the registry, although BuildSettings and
  // CrowdSettings still use its value.
  types.Register<NavMeshSurface>("NavMeshSurface", [](TypeBuilder<NavMeshSurface>& t) {
    t.Field("agentRadius", &NavMeshSurface::agentRadius, {0.01, 10, "units"})
        .Field("agentHeight", &NavMeshSurface::agentHeight, {0.01, 20, "units"})
        .Field("maxClimb", &NavMeshSurface::maxClimb)
        .Field("maxSlope", &NavMeshSurface::maxSlope)
        .Field("cellSize", &NavMeshSurface::cellSize, {0.01, 10, "units"})
        .Field("cellHeight", &NavMeshSurface::cellHeight, {0.01, 10, "units"})
        .Field("bakedFile", &NavMeshSurface::bakedFile)
        // A crowd slot is a few hundred bytes; the enemies benchmark runs 1,000 wolves and the player.
        .Field("maxAgents", &NavMeshSurface::maxAgents, {1, 4096, "agents"})
        .Field("maxAgentRadius", &NavMeshSurface::maxAgentRadius, {0.01, 10, "units"});
  });
  // ResetPath is registered as a method, so it can be found by name beside the fields.
  types.Register<NavMeshAgent>("NavMeshAgent", [](TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("radius", &NavMeshAgent::radius, {0.01, 10, "units"})
        .Field("height", &NavMeshAgent::height, {0.01, 20, "units"})
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("avoidance", &NavMeshAgent::avoidance)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
  });
}

}  // namespace nf

#include "engine/navigation/register_navigation_types.h"

#include "engine/core/type_registry.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace nf {

void RegisterNavigationTypes(TypeRegistry& types) {
  if (types.Find("NavMeshSurface")) return;
  types.Register<NavMeshSurface>("NavMeshSurface", [](TypeBuilder<NavMeshSurface>& t) {
    t.Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("maxClimb", &NavMeshSurface::maxClimb)
        .Field("maxSlope", &NavMeshSurface::maxSlope)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Field("bakedFile", &NavMeshSurface::bakedFile)
        .Field("maxAgents", &NavMeshSurface::maxAgents)
        .Field("maxAgentRadius", &NavMeshSurface::maxAgentRadius);
  });
  types.Register<NavMeshAgent>("NavMeshAgent", [](TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("avoidance", &NavMeshAgent::avoidance)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
  });
}

}  // namespace nf

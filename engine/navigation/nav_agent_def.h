// What a navigation agent is made from, and the id it is known by. The NavMeshAgent
// component fills a definition in from its fields, adds it to the scene's NavCrowd and
// keeps the id; an id outlives its agent only as a detectably stale value.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace nf {

struct NavAgentId {
  std::uint32_t index = 0;       // the agent's slot in the crowd
  std::uint32_t generation = 0;  // the slot's generation when added; 0 = no agent
  bool IsNull() const { return generation == 0; }
  friend bool operator==(NavAgentId, NavAgentId) = default;
};

// How carefully an agent steers around the others (more samples of its velocity).
enum class NavAvoidance : std::uint8_t { None, Low, Medium, Good, High };

struct NavAgentDef {
  // Where it starts, metres; snapped onto the mesh within twice its radius across and
  // its height up or down.
  Vector3 position{0};
  float radius = 0.5f;            // metres, > 0, at most the crowd's maxAgentRadius
  float height = 2.0f;            // metres, > 0
  float speed = 3.5f;             // metres per second, >= 0: top speed along its path
  float acceleration = 8.0f;      // metres per second squared, > 0: gaining and losing speed
  float stoppingDistance = 0.0f;  // metres, >= 0: it brakes once this close (along the path) to its destination
  NavAvoidance avoidance = NavAvoidance::Medium;  // how carefully it steers around other agents
  // Metres, above the radius: other agents and walls whose centres (edges) are this
  // close are steered around and kept apart from. Wider is smoother and costs more.
  float avoidanceRange = 2.0f;
};

}  // namespace nf

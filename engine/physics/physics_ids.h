// Ids of the physics world's colliders and rigid bodies. An id is a slot and the
// slot's generation, so an id kept after its collider or body was removed is detected
// as stale instead of reaching whatever took the slot next. Components keep these.
#pragma once

#include <cstdint>

namespace nf {

struct ColliderId {
  std::uint32_t index = 0;       // slot in the world's collider table
  std::uint32_t generation = 0;  // the slot's generation at creation; 0 = no collider
  bool IsNull() const { return generation == 0; }
  friend bool operator==(ColliderId, ColliderId) = default;
};

// A rigid body lives on one collider; its index is that collider's slot.
struct BodyId {
  std::uint32_t index = 0;       // slot of the collider that carries the body
  std::uint32_t generation = 0;  // the body's generation in that slot; 0 = no body
  bool IsNull() const { return generation == 0; }
  friend bool operator==(BodyId, BodyId) = default;
};

// One bit per layer 0–31; a query sees the colliders whose layer bit is set.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << layer; }

}  // namespace nf

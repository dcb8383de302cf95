// BulletShield: marks a trigger volume that stops shots coming at its face — a ray that
// strikes it counts as a hit when the shield's forward axis and the hit's surface
// normal are within the gun's facing tolerance. Guns ask for it on what their rays hit.
#pragma once

#include "engine/core/component.h"

namespace nf {

class BulletShield final : public Behaviour {};

}  // namespace nf

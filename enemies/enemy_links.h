// The engine and player components an enemy works with: its agent, animation
// controller, sounds, effects, colliders and rigid bodies, and the player's health and
// hit record. The enemies' units include this one header for all of them.
#pragma once

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/effects/particle_system.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "framework/hit.h"
#include "player/character_health.h"

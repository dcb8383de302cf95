// EffectsSystem: the effects module's part in the frame. In phase 7 it simulates every
// particle system on an active object by the frame's scaled time, in the order they
// woke; the renderer walks the same list to draw their particles. The program adds it
// once, before the first scene. A run that draws nothing makes it without motion: its
// particles are counted, aged and dropped exactly as when drawn (so counts and playing
// states answer the same) but never placed or moved, so their bounds are empty.
#pragma once

#include <span>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/object.h"

namespace nf {

class ParticleSystem;
class World;

class EffectsSystem final : public FrameSystem {
 public:
  explicit EffectsSystem(bool movesParticles = true) : movesParticles_(movesParticles) {}
  void Animate(World& world) override;
  // Whether particles get positions and velocities (false: a run that draws nothing).
  bool movesParticles() const { return movesParticles_; }

  // Every particle system that has woken, in that order; removed ones test empty and
  // inactive ones are still listed (their objects say so).
  std::span<const Ref<ParticleSystem>> particleSystems() const { return systems_; }

  // Share of each system's maxParticles that may live at once, 0–1: the quality preset's
  // particles (1 at start).
  float particleShare = 1.0f;

 private:
  friend class ParticleSystem;
  // Called by a particle system's Awake; removed ones drop out by themselves.
  void Add(ParticleSystem& system);

  std::vector<Ref<ParticleSystem>> systems_;
  bool movesParticles_ = true;
};

}  // namespace nf

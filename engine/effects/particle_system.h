// ParticleSystem: a component that emits particles from its object — a steady rate and
// bursts over a cycle, from a cone or a sphere — and moves them in world space, in
// scaled time, so time scale 0 freezes them. The effects system simulates it once a
// frame; the renderer reads the live particles and their bounds. Random numbers come
// from a generator seeded from the world's, so a run with the same seed repeats.
#pragma once

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/effects/particle.h"
#include "engine/effects/particle_burst.h"
#include "engine/effects/particle_shape.h"

namespace nf {

class ParticleSystem final : public Component {
 public:
  // ---- the cycle ----
  float duration = 5.0f;    // seconds of one emission cycle, ≥ 0.01
  bool looping = true;      // true: cycles repeat until Stop; false: one cycle, then it winds down
  bool playOnAwake = true;  // plays each time its object becomes active
  int maxParticles = 1000;  // live particles at most; emission past it is dropped

  // ---- each new particle ----
  float startLifetime = 5.0f;    // seconds, > 0
  float startSpeed = 5.0f;       // metres per second along the shape's direction
  float startSize = 1.0f;        // metres, side of the quad drawn
  Color startColor{1.0f};        // linear RGBA, 0–1
  float gravityModifier = 0.0f;  // multiples of 9.81 m/s² pulling toward −Y; 0: none

  // ---- emission ----
  float rateOverTime = 10.0f;         // particles per second while emitting, ≥ 0
  std::vector<ParticleBurst> bursts;  // extra particles at times within each cycle

  // ---- shape, in the object's space (its scale grows it) ----
  ParticleShape shape = ParticleShape::Cone;
  float radius = 1.0f;   // metres: the cone's disc, or the sphere
  float angle = 25.0f;   // cone: degrees off the forward axis at the disc's rim, 0–90

  // Starts emitting from the start of a cycle; a system already emitting goes on.
  void Play();
  // Stops emitting at once; the live particles play out their lives.
  void Stop();
  // Removes every live particle.
  void Clear();
  // Emits `count` particles now, playing or not (still capped by maxParticles).
  void Emit(int count);

  // Emitting, or a finished one-cycle system whose particles still live. False after Stop.
  bool isPlaying() const { return runtime_.playing; }
  bool isEmitting() const { return runtime_.emitting; }
  // Playing, or particles still alive (an effect can be removed once this is false).
  bool isAlive() const { return runtime_.playing || !runtime_.particles.empty(); }
  // Seconds into the current cycle.
  float time() const { return runtime_.time; }
  int particleCount() const { return static_cast<int>(runtime_.particles.size()); }
  // The live particles, oldest first; valid until the next simulation step or call here.
  std::span<const Particle> particles() const { return runtime_.particles; }
  // World bounds of the live particles' quads; with none, or where particles are not
  // placed (see EffectsSystem), an empty box at the object.
  Bounds bounds() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EffectsSystem;
  // One step of `dt` scaled seconds: ages, moves and drops particles, then emits.
  void Simulate(float dt);
  void EmitOverCycle(float dt);
  Random& Rng();

  // What a running system holds. A copy starts with none: an Instantiate copy plays
  // on its own, with particles and random numbers of its own.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) : Runtime() {}
    Runtime& operator=(const Runtime&) = delete;

    std::vector<Particle> particles;  // oldest first
    Random random;                    // seeded from the world's on first use
    bool seeded = false;              // `random` has drawn its seed
    bool playing = false;             // what isPlaying answers
    bool emitting = false;            // the cycle is running: the rate and bursts emit
    float time = 0.0f;          // seconds into the cycle
    float emissionDebt = 0.0f;  // fraction of a particle owed by the rate, 0–1
    bool moves = true;          // particles are placed and moved (see EffectsSystem)
  };
  Runtime runtime_;
};

}  // namespace nf

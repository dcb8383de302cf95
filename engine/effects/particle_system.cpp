/*
 * Emits, ages and moves the particles of one system. Play opens a cycle; each Simulate call first
 * deals with the particles already there, then EmitOverCycle turns the elapsed time into Emit
 * calls for the rate and the bursts. Emit applies the cap and appends at the end of the vector.
 * Awake hands the system to EffectsSystem, which steps it and sets whether its particles are
 * placed.
 */
#include "engine/effects/particle_system.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/world.h"
#include "engine/effects/effects_system.h"

namespace nf {
namespace {

constexpr float kGravity = 9.81f;          // metres per second squared
constexpr float kShortestCycle = 0.01f;    // seconds; shorter durations in data count as this
constexpr float kShortestLife = 0.001f;    // seconds

// Where one particle starts and which way it flies, in the object's space.
struct Launch {
  Vector3 position;
  Vector3 direction;  // unit length
};

Launch LaunchFrom(ParticleShape shape, float radius, float angleDegrees, Random& random) {
  if (shape == ParticleShape::Sphere) {
    const Vector3 direction = random.onUnitSphere();
    // The cube root spreads starts evenly through the ball's volume: a draw of 0.125 gives half
    // the radius, and that inner ball holds an eighth of the volume.
    return {direction * (radius * std::cbrt(random.value())), direction};
  }
  // Uniform over the disc; the spread grows from the axis to the full angle at the rim.
  const float theta = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  // Area grows with the square of the radius, hence the root: a draw of 0.25 starts halfway out
  // and, with an angle of 25, tilts 12.5 degrees.
  const float reach = std::sqrt(random.value());
  const Vector3 rim(std::cos(theta), std::sin(theta), 0.0f);
  const float tilt = glm::radians(std::clamp(angleDegrees, 0.0f, 90.0f)) * reach;
  return {rim * (radius * reach), rim * std::sin(tilt) + axis::kForward * std::cos(tilt)};
}

}  // namespace

Random& ParticleSystem::Rng() {
  if (!runtime_.seeded) {
    Random& worldRandom = random();
    const auto high = static_cast<uint64_t>(worldRandom.Range(0, INT_MAX));
    const auto low = static_cast<uint64_t>(worldRandom.Range(0, INT_MAX));
    // Each draw fits in 31 bits, so the shift keeps the two halves from overlapping.
    runtime_.random.Seed((high << 31) ^ low);
    runtime_.seeded = true;
  }
  return runtime_.random;
}

void ParticleSystem::Play() {
  // A finished one-cycle system with particles still alive is not emitting, so it passes this
  // check and starts a new cycle beside them.
  if (runtime_.emitting) return;
  runtime_.playing = true;
  runtime_.emitting = true;
  runtime_.time = 0.0f;
  runtime_.emissionDebt = 0.0f;
}

void ParticleSystem::Stop() {
  runtime_.playing = false;
  runtime_.emitting = false;
}

void ParticleSystem::Clear() { runtime_.particles.clear(); }

void ParticleSystem::Emit(int count) {
  const EffectsSystem* effects = world().GetSystem<EffectsSystem>();
  const float share = effects ? std::clamp(effects->particleShare, 0.0f, 1.0f) : 1.0f;
  // Rounding up keeps a place at small shares: 5 particles at 0.1 leave room for 1. If the share
  // drops below the live count, room is negative and nothing is emitted, but no particle is
  // removed.
  const int room = static_cast<int>(std::ceil(static_cast<float>(std::max(0, maxParticles)) * share)) - particleCount();
  count = std::min(count, room);
  if (count <= 0) return;
  // Seeded from the world's random numbers on the same call either way.
  Random& random = Rng();
  // This path draws no launch numbers, which affects only this system's own generator and not the
  // world's.
  if (!runtime_.moves) {
    const float lifetime = std::max(startLifetime, kShortestLife);
    for (int i = 0; i < count; ++i) {
      Particle& p = runtime_.particles.emplace_back();
      p.size = startSize;
      p.color = startColor;
      p.lifetime = lifetime;
    }
    return;
  }
  const Transform& t = transform();
  const Matrix4 toWorld = t.localToWorldMatrix();
  const Quaternion rotation = t.rotation();
  const float lifetime = std::max(startLifetime, kShortestLife);
  for (int i = 0; i < count; ++i) {
    const Launch launch = LaunchFrom(shape, radius, angle, random);
    Particle& p = runtime_.particles.emplace_back();
    p.position = Vector3(toWorld * Vector4(launch.position, 1.0f));
    p.velocity = Rotate(rotation, launch.direction) * startSpeed;
    p.size = startSize;
    p.color = startColor;
    p.lifetime = lifetime;
  }
}

void ParticleSystem::EmitOverCycle(float dt) {
  const float cycle = std::max(duration, kShortestCycle);
  const float rate = std::max(rateOverTime, 0.0f);
  float remaining = dt;
  // One dt can span several cycles: from time 0, a looping duration of 1 and a dt of 2.5 run as
  // steps of 1, 1 and 0.5.
  while (remaining > 0.0f && runtime_.emitting) {
    const float from = runtime_.time;
    const float step = std::min(remaining, cycle - from);
    const float to = from + step;
    const bool endsCycle = to >= cycle;

    // At a rate of 10, a step of 0.25 from no debt owes 2.5: two are emitted and 0.5 carries over.
    runtime_.emissionDebt += rate * step;
    const float whole = std::floor(runtime_.emissionDebt);
    runtime_.emissionDebt -= whole;
    Emit(static_cast<int>(std::min(whole, static_cast<float>(maxParticles))));
    // Bursts at the cycle's very end fire as it ends.
    for (const ParticleBurst& burst : bursts) {
      // The range includes its start but not its end, so a burst on the boundary between two steps
      // does not fire in both.
      if (burst.time >= from && (burst.time < to || (endsCycle && burst.time <= cycle))) Emit(burst.count);
    }

    remaining -= step;
    runtime_.time = to;
    if (endsCycle) {
      if (looping) {
        runtime_.time = 0.0f;
      } else {
        runtime_.time = cycle;
        runtime_.emitting = false;
      }
    }
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Age and move the live particles; the spent ones go, keeping the order.
  const Vector3 pull(0.0f, -kGravity * gravityModifier * dt, 0.0f);
  std::vector<Particle>& particles = runtime_.particles;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles.size(); ++i) {
    Particle& p = particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    if (runtime_.moves) {
      // Velocity changes before position, so gravity already counts in this step's move.
      p.velocity += pull;
      p.position += p.velocity * dt;
    }
    // Once a particle is spent, kept trails i and the survivors slide down: if the second of three
    // goes, the third is copied to index 1.
    if (kept != i) particles[kept] = p;
    ++kept;
  }
  particles.resize(kept);

  // Emitting after the ageing pass leaves new particles at age 0 and at their launch point until
  // the next step.
  if (runtime_.emitting) EmitOverCycle(dt);
  // A finished one-cycle system stops once its last particle is gone.
  if (runtime_.playing && !runtime_.emitting && runtime_.particles.empty()) runtime_.playing = false;
}

Bounds ParticleSystem::bounds() const {
  // Particles that are not placed keep position zero, so measuring them would put the box at the
  // world origin.
  if (runtime_.particles.empty() || !runtime_.moves) return Bounds{transform().position(), Vector3(0.0f)};
  Vector3 lo(std::numeric_limits<float>::max());
  Vector3 hi(std::numeric_limits<float>::lowest());
  for (const Particle& p : runtime_.particles) {
    const Vector3 half(p.size * 0.5f);
    lo = glm::min(lo, p.position - half);
    hi = glm::max(hi, p.position + half);
  }
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void ParticleSystem::Awake() {
  if (EffectsSystem* system = world().GetSystem<EffectsSystem>()) system->Add(*this);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // Particles on an inactive object are not stepped, so without Clear they would wait there and
  // resume when it becomes active again.
  Stop();
  Clear();
}

}  // namespace nf

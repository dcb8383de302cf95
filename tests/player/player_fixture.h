// Shared pieces of the player tests: a world with the framework's and the player's
// types registered and a profile open, a scripted ray cast that strikes spheres placed
// by the test, and small recording components (hits, enemy intake, gun notices).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "framework/hit.h"
#include "player/damage_intake.h"
#include "player/gun_listener.h"
#include "player/shot_raycast.h"
#include "tests/support/test_world.h"

namespace nf::testing {

// Strikes spheres around registered objects; nearest first, like the physics ray cast.
class ScriptedRaycaster final : public ShotRaycaster {
 public:
  struct Sphere {
    Ref<GameObject> object;
    float radius = 0.5f;
    bool isTrigger = false;
  };
  void Add(GameObject& object, float radius = 0.5f, bool isTrigger = false) {
    spheres.push_back({&object, radius, isTrigger});
  }
  std::size_t Cast(Vector3 origin, Vector3 direction, float maxDistance, std::span<ShotRayHit> hits) override;

  std::vector<Sphere> spheres;
  std::vector<Vector3> directions;  // the direction of every ray cast so far
};

// Counts what arrives by "OnHit".
class HitRecorder : public Behaviour {
 public:
  void OnHit(Hit hit) { hits.push_back(hit); }
  std::vector<Hit> hits;
};

// An enemy's damage intake that counts its calls, and the order of intake and hits.
class IntakeRecorder : public Behaviour, public DamageIntake {
 public:
  void Takedamage() override { events.push_back("Takedamage"); }
  void OnHit(Hit) { events.push_back("OnHit"); }
  std::vector<std::string> events;
};

// Gun notices in the order they came.
class GunNoticeRecorder : public Behaviour, public IGunListener {
 public:
  void OnFire(float delay) override { fireDelays.push_back(delay); }
  void OnEmptyFire() override { ++emptyFires; }
  void OnFullyLoaded() override { ++fullyLoaded; }
  std::vector<float> fireDelays;
  int emptyFires = 0;
  int fullyLoaded = 0;
};

// The text of a shipped prefab, assets/prefabs/<name>.json.
std::string ShippedPrefab(const char* name);

class PlayerWorldTest : public ::testing::Test {
 protected:
  // Which ray cast the guns use: the scripted spheres, or one the test adds itself.
  enum class Rays { Scripted, Physics };
  explicit PlayerWorldTest(Rays rays = Rays::Scripted);
  ~PlayerWorldTest() override;

  World& world() { return test_.world(); }
  // Writes the shipped player prefab into the test's asset folder with what it names:
  // the sound recipes of its guns, the gun catalogue their names come from and the
  // materials their skins take.
  void UseShippedPlayer();
  ScriptedRaycaster& raycaster() { return *raycaster_; }
  PlayerPrefs& prefs() { return *prefs_; }
  void Step(int frames = 1) { test_.Step(frames); }

  TestWorld test_;

 private:
  std::unique_ptr<PlayerPrefs> prefs_;
  ScriptedRaycaster* raycaster_ = nullptr;
};

}  // namespace nf::testing

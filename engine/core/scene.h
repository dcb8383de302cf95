// Scene: a set of root objects loaded together from one scene file. The world keeps
// the loaded scene, the objects kept across loads, prefab templates (never running)
// and a scene being prepared by an asynchronous load.
#pragma once

#include <string>

namespace nf {

enum class SceneRole {
  Loaded,      // the active scene of the build list
  Persistent,  // objects kept across loads (DontDestroyOnLoad)
  Templates,   // prefab templates for Instantiate: never awake, never found
  Staged,      // being built by a load; runs once activated
};

class Scene {
 public:
  Scene(SceneRole role, std::string name, int buildIndex) : role(role), name(std::move(name)), buildIndex(buildIndex) {}

  SceneRole role;
  std::string name;
  // Position in the build list; -1 for scenes that are not in it.
  int buildIndex;

  // Objects of a running scene are awake, updated and found by searches.
  bool isRunning() const { return role == SceneRole::Loaded || role == SceneRole::Persistent; }
};

}  // namespace nf

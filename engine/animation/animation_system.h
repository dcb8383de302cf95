// AnimationSystem: the animation module's part in the frame. In phase 7 it advances
// every enabled animator on an active object by the frame's scaled time, in the order
// they woke, and delivers the events each one passed. It owns the world's controller
// cache. The program adds it once, before the first scene.
#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/animator_controller_cache.h"
#include "engine/animation/animator_controller_ref.h"
#include "engine/core/frame_system.h"
#include "engine/core/object.h"

namespace nf {

class Animator;
class World;

class AnimationSystem final : public FrameSystem {
 public:
  explicit AnimationSystem(World& world);

  void Animate(World& world) override;

  // A controller by asset path, loaded once per world, as scene data would name it.
  Result<AnimatorControllerRef> LoadController(std::string_view assetPath);
  const AnimatorControllerCache& controllers() const { return controllers_; }

 private:
  friend class Animator;
  // Called by an animator's Awake; removed animators drop out by themselves.
  void Add(Animator& animator);

  AnimatorControllerCache controllers_;
  std::vector<Ref<Animator>> animators_;  // in the order they woke
};

}  // namespace nf

// DeveloperOnly: objects that only a developer run shows (the command line's --developer),
// such as the camera switcher. When it wakes it activates them in a developer run and
// leaves them as the scene has them (inactive) otherwise.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace nf {

class DeveloperOnly final : public Behaviour {
 public:
  std::vector<Ref<GameObject>> objects;  // shown in developer runs

  void Awake() override;
};

}  // namespace nf

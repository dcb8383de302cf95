// LoadScene: a volume that loads another scene when anything enters it, replacing the
// current one. The physics step calls its trigger callback.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace nf {

class LoadScene final : public Behaviour {
 public:
  int32_t level = 0;  // build index of the scene to load (0 splash … 4 mission)

  void OnTriggerEnter(Collider& other) override;

  // Something entered: log "Loading Level" and ask for scene `level`.
  void Entered();
};

}  // namespace nf

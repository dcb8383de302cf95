/*
 * Activates the listed objects on waking in a developer run, skipping empty references; otherwise
 * it touches nothing.
 */
#include "presentation/developer_only.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace nf {

void DeveloperOnly::Awake() {
  if (!world().application().developerMode) return;
  for (const Ref<GameObject>& object : objects) {
    if (object) object->SetActive(true);
  }
}

}  // namespace nf

/*
 * Asks the scene manager for `level` whenever any collider enters, without checking whose it is.
 */
#include "enemies/load_scene.h"

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace nf {

void LoadScene::OnTriggerEnter(Collider&) { Entered(); }

void LoadScene::Entered() {
  log().Info("Loading Level");
  world().sceneManager().LoadScene(level);
}

}  // namespace nf

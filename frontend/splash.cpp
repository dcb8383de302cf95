/*
 * Sets the game clock running, keeps the music object across loads, then after a delay shows the
 * banner and loads the next scene by build index.
 */
#include "frontend/splash.h"

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "services/ads_manager.h"

namespace nf {

void Splash::Start() {
  // The delay below counts game time, so a zero scale would hold it up.
  world().time().timeScale = 1;
  if (menuSound) {
    world().DontDestroyOnLoad(*menuSound);
  } else {
    log().Error("Splash on " + gameObject().path() + ": menuSound names no object; the menu music will not play");
  }
  Invoke("Method", time);
}

void Splash::Method() {
  if (AdsManager* ads = AdsManager::instance.get()) {
    ads->ShowBanner();
  } else {
    log().Error("Splash on " + gameObject().path() + ": no ad service to show the banner");
  }
  world().sceneManager().LoadScene(world().sceneManager().GetActiveScene().buildIndex + 1);
}

}  // namespace nf

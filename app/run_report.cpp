#include "app/run_report.h"

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "state/game_constants_local.h"

namespace nf {

Json BuildRunReport(World& world) {
  Json report = Json::object();
  report["scene"] = world.sceneManager().GetActiveScene().buildIndex;
  report["frames"] = world.time().frameCount;
  report["timeScale"] = world.time().timeScale;
  report["level"] = GameConstantsLocal::LevelNo;
  return report;
}

}  // namespace nf

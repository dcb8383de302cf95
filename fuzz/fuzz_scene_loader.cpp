// Fuzzes the scene and prefab loader: any bytes as a scene file, loaded with every
// registered component type and the shipped prefabs. A bad file must be an error, never
// a crash, a hang or an allocation without bound.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/register_types.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static nf::Log log;
  log.SetEchoToStderr(false);
  nf::Result<nf::Json> document = nf::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (!document) return 0;
  nf::World world(log, nf::WorldSettings{NIGHTFORT_ASSET_DIR, 1, true});
  nf::RegisterAllTypes(world.types());
  nf::Scene& scene = world.templatesScene();
  nf::SceneLoader loader(world, scene, "fuzz.json");
  if (document->is_object() && document->contains("objects")) {
    (void)loader.LoadSceneDocument(*document);
  } else {
    (void)loader.LoadPrefabDocument(*document);
  }
  return 0;
}

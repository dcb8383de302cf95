// bake_navmesh: loads a scene file, with the children files its objects name, with the
// game's full list of component types and bakes the navigation mesh of each
// NavMeshSurface in it from the static colliders under it, writing the file that the
// surface's `bakedFile` names (relative to the asset folder) or, when it names none, one
// next to the scene (mission.json -> mission.navmesh) and printing the value to give
// `bakedFile`. Exit 0 when every surface baked, 1 when one failed or the scene has none,
// 2 on bad arguments.
//
//   bake_navmesh SCENE_FILE [ASSET_DIR]     SCENE_FILE relative to ASSET_DIR, or a path
#include <iostream>

#include "app/register_types.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/register_navigation_types.h"
#include "engine/physics/register_physics_types.h"

namespace {

namespace fs = std::filesystem;

int Bake(const fs::path& assets, const fs::path& sceneArgument) {
  fs::path scenePath = fs::exists(sceneArgument) ? sceneArgument : assets / sceneArgument;
  nf::Log log;
  nf::World world(log, nf::WorldSettings{assets, 0, true});
  nf::RegisterAllTypes(world.types());
  nf::RegisterPhysicsTypes(world.types());
  nf::RegisterNavigationTypes(world.types());

  nf::Result<nf::Json> document = nf::ReadJsonFile(scenePath);
  if (!document) {
    std::cerr << "bake_navmesh: " << document.message() << "\n";
    return 1;
  }
  // Staged, the scene never runs: nothing wakes, only fields and transforms are read.
  nf::Scene& scene = world.AddScene(nf::SceneRole::Staged, scenePath.filename().string(), -1);
  nf::SceneLoader loader(world, scene, scenePath.string());
  nf::Status loaded = loader.LoadSceneDocument(*document);
  if (loaded) loaded = world.BuildEveryChildrenFile(scene);  // each level's geometry is in one
  if (!loaded) {
    std::cerr << "bake_navmesh: " << loaded.message() << "\n";
    return 1;
  }

  int baked = 0;
  int failed = 0;
  for (nf::GameObject* root : world.RootObjects(scene)) {
    for (const nf::NavMeshSurface* surface : root->GetComponentsInChildren<nf::NavMeshSurface>(true)) {
      const std::string owner = surface->gameObject().path();
      nf::Result<nf::NavMesh> mesh = surface->Build();
      if (!mesh) {
        std::cerr << "bake_navmesh: " << scenePath.string() << ": NavMeshSurface on " << owner << ": " << mesh.message()
                  << "\n";
        ++failed;
        continue;
      }
      fs::path output = surface->bakedFile.empty() ? fs::path(scenePath).replace_extension(".navmesh")
                                                   : assets / surface->bakedFile;
      std::error_code ec;
      fs::create_directories(output.parent_path(), ec);
      if (nf::Status saved = mesh->Save(output); !saved) {
        std::cerr << "bake_navmesh: " << saved.message() << "\n";
        ++failed;
        continue;
      }
      std::cout << "baked " << output.string() << ": " << mesh->polygonCount() << " polygons for " << owner << "\n";
      if (surface->bakedFile.empty()) {
        std::cout << "  set its NavMeshSurface's \"bakedFile\" to \""
                  << fs::relative(output, assets).generic_string() << "\" to load it\n";
      }
      ++baked;
    }
  }
  world.UnloadScene(scene);
  if (baked + failed == 0) {
    std::cerr << "bake_navmesh: " << scenePath.string() << " has no NavMeshSurface\n";
    return 1;
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: bake_navmesh SCENE_FILE [ASSET_DIR]\n";
    return 2;
  }
  fs::path assets = argc > 2 ? argv[2] : NIGHTFORT_ASSET_DIR;
  return Bake(assets, argv[1]);
}

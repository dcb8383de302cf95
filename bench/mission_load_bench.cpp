// mission_load_bench: how long the mission scene (build index 4) takes to load for each
// of levels 1–10, in the headless session the program builds for `--scene 4 --level N`:
// the session's start, then its first frame, which applies the load (scene parse and
// build, the level's set-up and navigation mesh) and runs the frame — the load request
// to the end of the first frame. Each level runs in fresh sessions, and loads once more
// in the same session (a reload: clips, materials and prefabs already cached).
// The parts are measured again on their own after the load: parsing the scene file and
// the level's children file; loading every clip the load used from its file (recipes
// load deferred) and, apart, rendering them all; the level's navigation mesh as its
// surface makes it, and reading it from a baked file instead; reading the materials the
// scene, the level and their prefabs name (their textures are made from recipes). "rest" is the first frame less parse, clips,
// mesh and materials. The slowest of the frames after the first is printed too (a
// headless run never renders its clips; "render" is what a window run's synthesis
// worker does for them). Profile, analytics and log files go to a temporary folder.
// Options: --runs N (fresh sessions per level, the median is printed; default 3).
// Run it on one core (taskset -c 0) for the figure the load budget is about.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/game_session.h"
#include "bench/frame_stats.h"
#include "bench/mission_run_options.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_loader.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/render/material_cache.h"
#include "engine/render/texture_recipes.h"
#include "state/game_constants_local.h"

namespace {

using namespace nf::bench;

constexpr double kFrame = kMissionFrame;
constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 10;
constexpr int kLaterFrames = 120;  // frames after the first whose slowest is printed

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "mission_load_bench: %s\n", message.c_str());
  std::exit(1);
}

// A headless run of the mission at one level, built as the program builds it, its
// profile, analytics and log files under `folder`.
class MissionRun {
 public:
  MissionRun(int level, const std::filesystem::path& folder) : session_(MissionRunOptions(level, folder)) {}
  ~MissionRun() { (void)session_.Finish(); }

  // Milliseconds the session took to start (files, world, systems; the load requested).
  double Start() {
    Clock::time_point start = Clock::now();
    if (session_.Start() != nf::kExitOk) Fail("the session did not start; see the log in the bench's folder");
    double ms = Milliseconds(Clock::now() - start);
    session_.world().log().SetEchoToStderr(false);
    return ms;
  }

  // Milliseconds of the first frame, which applies the requested load.
  double FirstFrame() {
    Clock::time_point start = Clock::now();
    session_.RunFrame(kFrame);
    double ms = Milliseconds(Clock::now() - start);
    if (world().fatalError()) Fail(*world().fatalError());
    return ms;
  }

  // Milliseconds from a new request for the mission to the end of the frame that loads it.
  double Reload() {
    Clock::time_point start = Clock::now();
    world().sceneManager().LoadScene(kMissionScene);
    session_.RunFrame(kFrame);
    double ms = Milliseconds(Clock::now() - start);
    if (world().fatalError()) Fail(*world().fatalError());
    return ms;
  }

  // Runs `frames` frames; the slowest one's milliseconds.
  double SlowestOf(int frames) {
    double slowest = 0;
    for (int frame = 0; frame < frames; ++frame) {
      Clock::time_point start = Clock::now();
      session_.RunFrame(kFrame);
      slowest = std::max(slowest, Milliseconds(Clock::now() - start));
    }
    return slowest;
  }

  nf::World& world() { return session_.world(); }

 private:
  nf::GameSession session_;
};

struct LoadFigures {
  double sessionMs = 0;    // starting the session: files, world, systems, the load requested
  double firstMs = 0;      // the first frame, which loads the scene: load request to its end
  double parseMs = 0;      // reading and parsing the scene file and the level's children file
  double clipsMs = 0;      // loading the clips the load used, each from its file
  double renderMs = 0;     // rendering all those clips' samples
  double navMeshMs = 0;    // the level's navigation mesh, built or read as its surface does
  double bakedReadMs = 0;  // reading that mesh from a baked file instead
  double materialsMs = 0;  // reading the materials the scene and its prefabs name, textures made
  double restMs = 0;       // the first frame less parse, clips, mesh and materials
  double laterFrameMs = 0; // the slowest of the kLaterFrames frames after the first
  double reloadMs = 0;     // the same level loaded again in the same session
  std::size_t clips = 0;
  bool baked = false;      // the level's mesh comes from a baked file
};

// The files a load of `level` parses: the scene and the level's children file.
std::vector<std::filesystem::path> SceneFiles(const nf::World& world, int level) {
  const std::filesystem::path scenes = world.settings().assetDirectory / "scenes";
  char levelFile[32];
  std::snprintf(levelFile, sizeof levelFile, "level%02d.json", level);
  return {scenes / "mission.json", scenes / "mission" / levelFile};
}

double TimeSceneParse(const nf::World& world, int level) {
  double ms = 0;
  for (const std::filesystem::path& file : SceneFiles(world, level)) {
    Clock::time_point start = Clock::now();
    nf::Result<nf::Json> document = nf::ReadJsonFile(file);
    ms += Milliseconds(Clock::now() - start);
    if (!document) Fail(document.message());
  }
  return ms;
}

// Loads every clip the world's cache holds again from its file, then renders them all.
void TimeClips(const nf::World& world, LoadFigures& figures) {
  const nf::AudioSystem* audio = world.GetSystem<nf::AudioSystem>();
  std::vector<std::string> paths = audio->clips().paths();
  figures.clips = paths.size();
  std::vector<std::shared_ptr<const nf::AudioClip>> loaded;
  Clock::time_point start = Clock::now();
  for (const std::string& path : paths) {
    nf::Result<std::shared_ptr<const nf::AudioClip>> clip = nf::LoadAudioClip(world.settings().assetDirectory / path);
    if (!clip) Fail(clip.message());
    loaded.push_back(*clip);
  }
  figures.clipsMs = Milliseconds(Clock::now() - start);
  start = Clock::now();
  for (const auto& clip : loaded) clip->Render();
  figures.renderMs = Milliseconds(Clock::now() - start);
}

// The level's mesh as its surface makes it (built, or read from its baked file), then
// what reading the same mesh from a baked file takes.
void TimeNavMesh(const nf::World& world, const std::filesystem::path& folder, LoadFigures& figures) {
  const nf::NavMeshSurface* surface = world.FindObjectOfType<nf::NavMeshSurface>();
  if (!surface) Fail("the mission has no active NavMeshSurface");
  figures.baked = !surface->bakedFile.empty();
  Clock::time_point start = Clock::now();
  nf::Result<nf::NavMesh> mesh = figures.baked ? surface->LoadBaked() : surface->Build();
  figures.navMeshMs = Milliseconds(Clock::now() - start);
  if (!mesh) Fail(mesh.message());
  std::filesystem::path bakedFile = folder / "level.navmesh";
  if (nf::Status saved = mesh->Save(bakedFile); !saved) Fail(saved.message());
  start = Clock::now();
  nf::Result<nf::NavMesh> read = nf::NavMesh::Load(bakedFile);
  figures.bakedReadMs = Milliseconds(Clock::now() - start);
  if (!read) Fail(read.message());
}

// Every "materials/…" string in `document` and in the prefab files it names, recursively.
void CollectMaterialPaths(const nf::Json& document, const std::filesystem::path& assets, std::set<std::string>& paths,
                          std::set<std::string>& prefabs) {
  if (document.is_object()) {
    for (const auto& [key, value] : document.items()) {
      if (key == "prefab" && value.is_string() && prefabs.insert(value.get<std::string>()).second) {
        nf::Result<nf::Json> prefab = nf::ReadJsonFile(assets / "prefabs" / (value.get<std::string>() + ".json"));
        if (!prefab) Fail(prefab.message());
        CollectMaterialPaths(*prefab, assets, paths, prefabs);
      }
      CollectMaterialPaths(value, assets, paths, prefabs);
    }
  } else if (document.is_array()) {
    for (const nf::Json& value : document) CollectMaterialPaths(value, assets, paths, prefabs);
  } else if (document.is_string() && document.get_ref<const std::string&>().starts_with("materials/")) {
    paths.insert(document.get<std::string>());
  }
}

// Reads the scene's materials into a cache of its own, so their textures are made again,
// as small as a headless run makes them.
double TimeMaterials(const nf::World& world, int level) {
  const std::filesystem::path& assets = world.settings().assetDirectory;
  std::set<std::string> paths;
  std::set<std::string> prefabs;
  for (const std::filesystem::path& file : SceneFiles(world, level)) {
    nf::Result<nf::Json> document = nf::ReadJsonFile(file);
    if (!document) Fail(document.message());
    CollectMaterialPaths(*document, assets, paths, prefabs);
  }
  nf::MaterialCache materials(assets, nullptr, nf::kMinTextureSize);
  Clock::time_point start = Clock::now();
  for (const std::string& path : paths) {
    if (auto material = materials.LoadMaterial(path); !material) Fail(material.message());
  }
  return Milliseconds(Clock::now() - start);
}

LoadFigures MeasureLevel(int level, const std::filesystem::path& folder) {
  nf::GameConstantsLocal::ResetToInitialValues();
  MissionRun run(level, folder);
  LoadFigures figures;
  figures.sessionMs = run.Start();
  figures.firstMs = run.FirstFrame();
  figures.laterFrameMs = run.SlowestOf(kLaterFrames);
  figures.parseMs = TimeSceneParse(run.world(), level);
  TimeClips(run.world(), figures);
  TimeNavMesh(run.world(), folder, figures);
  figures.materialsMs = TimeMaterials(run.world(), level);
  figures.restMs = figures.firstMs - figures.parseMs - figures.clipsMs - figures.navMeshMs - figures.materialsMs;
  nf::GameConstantsLocal::LevelNo = level;
  figures.reloadMs = run.Reload();
  return figures;
}

// Each figure's median over the runs.
LoadFigures Median(const std::vector<LoadFigures>& runs) {
  auto median = [&runs](double LoadFigures::*field) {
    std::vector<double> values;
    for (const LoadFigures& run : runs) values.push_back(run.*field);
    return Percentile(values, 0.5);
  };
  LoadFigures figures = runs.front();
  for (double LoadFigures::*field :
       {&LoadFigures::sessionMs, &LoadFigures::firstMs, &LoadFigures::parseMs, &LoadFigures::clipsMs,
        &LoadFigures::renderMs, &LoadFigures::navMeshMs, &LoadFigures::bakedReadMs, &LoadFigures::materialsMs,
        &LoadFigures::restMs, &LoadFigures::laterFrameMs, &LoadFigures::reloadMs}) {
    figures.*field = median(field);
  }
  return figures;
}

int ParseRuns(int argc, char** argv) {
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else {
      Fail(std::string("unknown option ") + argv[i] + " (expected --runs N)");
    }
  }
  if (runs < 1) Fail("--runs expects a count of at least 1");
  return runs;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = ParseRuns(argc, argv);
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("nightfort_mission_load_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);

  std::printf("mission_load_bench: milliseconds, median of %d fresh sessions per level\n", runs);
  std::printf("level session | first  parse  clips  navmesh  materials   rest | render  slowest later frame | "
              "reload  clips  mesh  baked read\n");
  double worst = 0;
  double processFirst = 0;
  for (int level = kFirstLevel; level <= kLastLevel; ++level) {
    std::vector<LoadFigures> measured;
    for (int run = 0; run < runs; ++run) {
      measured.push_back(MeasureLevel(level, folder));
      if (level == kFirstLevel && run == 0) processFirst = measured.back().firstMs;
    }
    LoadFigures f = Median(measured);
    worst = std::max(worst, f.firstMs);
    std::printf("%5d %7.1f | %5.1f %6.1f %6.1f %8.1f %10.1f %6.1f | %6.1f %19.2f | %6.1f %6zu  %s %10.2f\n",
                level, f.sessionMs, f.firstMs, f.parseMs, f.clipsMs, f.navMeshMs, f.materialsMs, f.restMs,
                f.renderMs, f.laterFrameMs, f.reloadMs, f.clips, f.baked ? "baked" : "built",
                f.bakedReadMs);
  }
  std::printf("mission_load_bench: slowest level's first frame %.1f ms; the process's very first %.1f ms\n", worst,
              processFirst);
  std::filesystem::remove_all(folder);
}

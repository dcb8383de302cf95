#include "app/program.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/asset_location.h"
#include "app/register_types.h"
#include "app/run_report.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/profile_commit_system.h"
#include "state/game_constants_local.h"

namespace nf {
namespace {

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

// Reads the configuration; the fields the engine itself needs are checked here, the
// services check theirs when they start.
Result<Json> LoadConfig(const std::filesystem::path& path) {
  Result<Json> config = ReadJsonFile(path);
  if (!config) return config;
  if (!config->is_object()) return Result<Json>::Error(path.string() + ": expected a JSON object");
  if (!config->contains("applicationIdentifier") || !(*config)["applicationIdentifier"].is_string()) {
    return Result<Json>::Error(path.string() + ": \"applicationIdentifier\" must be the app's package identifier (a string)");
  }
  return config;
}

// Runs frames until the frame limit, a quit or a fatal error. Headless, every frame
// lasts the fixed frame time; in a window, the real time it took.
void RunHeadless(World& world, const Options& options) {
  while (!world.fatalError() && !world.application().quitRequested()) {
    if (options.frames && world.time().frameCount >= *options.frames) break;
    world.RunFrame(options.fixedFrameSeconds);
  }
}

void RunInWindow(World& world, Window& window, const Options& options) {
  using Clock = std::chrono::steady_clock;
  std::vector<PlatformEvent> events;
  Clock::time_point last = Clock::now();
  while (!world.fatalError() && !world.application().quitRequested()) {
    if (options.frames && world.time().frameCount >= *options.frames) break;
    events.clear();
    window.PollEvents(events);
    for (const PlatformEvent& event : events) {
      if (event.type == PlatformEventType::Quit) world.application().Quit();
      if (event.type == PlatformEventType::FocusGained) world.SetApplicationFocus(true);
      if (event.type == PlatformEventType::FocusLost) world.SetApplicationFocus(false);
    }
    Clock::time_point now = Clock::now();
    world.RunFrame(std::chrono::duration<double>(now - last).count());
    last = now;
    window.Swap();
    int target = world.time().targetFrameRate;
    if (target > 0) {
      std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target)));
    }
  }
}

}  // namespace

int RunProgram(const Options& options) {
  Log log;
  if (options.logFile) {
    if (Status opened = log.OpenFile(*options.logFile); !opened) {
      std::cerr << "nightfort: " << opened.message() << "\n";
      return kExitBadData;
    }
  }

  std::optional<std::filesystem::path> assets = FindAssetDirectory(ExecutablePath());
  if (!assets) {
    log.Error("cannot find the game's assets folder (a folder \"assets\" with build.json next to the binary, in "
              "the source tree or in the working directory)");
    return kExitBadData;
  }
  Result<Json> config = LoadConfig(options.config.value_or(*assets / "config.json"));
  if (!config) {
    log.Error(config.message());
    return kExitBadData;
  }

  std::filesystem::path profilePath = options.profile.value_or(PlayerPrefs::DefaultPath());
  Result<std::unique_ptr<PlayerPrefs>> prefs = PlayerPrefs::Open(profilePath, log);
  if (!prefs) {
    log.Error(prefs.message());
    return kExitBadData;
  }

  std::unique_ptr<Window> window;
  if (!options.headless) {
    Result<std::unique_ptr<Window>> created = Window::Create(WindowDesc{});
    if (!created) {
      log.Error(created.message() + " (run with --headless where there is no display)");
      return kExitBadData;
    }
    window = std::move(*created);
  }

  World world(log, WorldSettings{*assets, options.seed, options.headless});
  RegisterAllTypes(world.types());
  world.SetConfig(*config);
  world.application().identifier = (*config)["applicationIdentifier"].get<std::string>();
  if (window) world.application().SetUrlOpener([&log](const std::string& url) {
    if (Status opened = Window::OpenUrl(url); !opened) log.Error(opened.message());
  });
  world.SetPrefs(prefs->get());
  world.AddSystem(std::make_unique<ProfileCommitSystem>(**prefs));

  if (Status listed = world.sceneManager().LoadBuildList(*assets / "build.json"); !listed) {
    log.Error(listed.message());
    return kExitBadData;
  }
  int firstScene = options.scene.value_or(0);
  if (firstScene >= world.sceneManager().sceneCountInBuildSettings()) {
    std::cerr << "nightfort: --scene " << firstScene << " is outside the build list (0 to "
              << world.sceneManager().sceneCountInBuildSettings() - 1 << ")\n\n"
              << UsageText();
    return kExitBadOptions;
  }
  if (options.level) GameConstantsLocal::LevelNo = *options.level;
  world.sceneManager().LoadScene(firstScene);

  if (window) {
    RunInWindow(world, *window, options);
  } else {
    RunHeadless(world, options);
  }

  Status committed = (*prefs)->Commit();
  if (options.reportJson) std::cout << BuildRunReport(world).dump() << std::endl;
  if (world.fatalError()) return kExitBadData;
  return committed ? kExitOk : kExitBadData;
}

}  // namespace nf

#include "app/program.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/ad_overlay.h"
#include "app/asset_location.h"
#include "app/register_types.h"
#include "app/run_report.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_loader.h"
#include "engine/effects/effects_system.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "player/physics_shot_raycaster.h"
#include "engine/render/render_system.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/script/script_player.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_system.h"
#include "services/ads/local_ad_networks.h"
#include "services/analytics/file_analytics_sink.h"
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

// The window's events go to the input system, which applies them at the input phase;
// the cursor follows what the game asked of it.
void RunInWindow(World& world, Window& window, Input& input, const Options& options) {
  using Clock = std::chrono::steady_clock;
  std::vector<PlatformEvent> events;
  Clock::time_point last = Clock::now();
  while (!world.fatalError() && !world.application().quitRequested()) {
    if (options.frames && world.time().frameCount >= *options.frames) break;
    events.clear();
    window.PollEvents(events);
    for (PlatformEvent& event : events) input.Queue(std::move(event));
    input.screenSize = Vector2(window.DrawableSize());
    bool locked = input.cursorLockState == CursorLockMode::Locked;
    if (window.CursorLocked() != locked) (void)window.SetCursorLocked(locked);
    if (window.CursorVisible() != input.cursorVisible) window.SetCursorVisible(input.cursorVisible);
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

  // The engine systems, in the order the frame calls them within each phase.
  auto input = std::make_unique<Input>();
  auto ui = std::make_unique<UISystem>(*input);
  ScriptPlayer* scriptPlayer = nullptr;
  if (options.script) {
    Result<std::unique_ptr<ScriptPlayer>> script = ScriptPlayer::Load(*options.script, *input, *ui);
    if (!script) {
      log.Error(script.message());
      return kExitBadScript;
    }
    scriptPlayer = &world.AddSystem(std::move(*script));
  }
  Input& inputSystem = world.AddSystem(std::move(input));
  UISystem& uiSystem = world.AddSystem(std::move(ui));
  PhysicsSystem& physics = world.AddSystem(std::make_unique<PhysicsSystem>());
  world.AddSystem(std::make_unique<PhysicsShotRaycaster>(physics));  // guns cast their rays through it
  world.AddSystem(std::make_unique<AnimationSystem>(world));  // animation events before agents move
  world.AddSystem(std::make_unique<NavigationSystem>());
  world.AddSystem(std::make_unique<EffectsSystem>());          // particles start where things ended up
  world.AddSystem(std::make_unique<AudioSystem>(world));       // keeps time on the unscaled clock
  GuiSystem& gui = world.AddSystem(std::make_unique<GuiSystem>(inputSystem, uiSystem.font()));
  RenderSystem* render = nullptr;
  if (window) {
    Result<std::unique_ptr<RenderSystem>> created = RenderSystem::Create(world, *window);
    if (!created) {
      log.Error(created.message());
      return kExitBadData;
    }
    render = &world.AddSystem(std::move(*created));
  } else {
    render = &world.AddSystem(std::make_unique<RenderSystem>(world));
  }
  // Over the scene, in this order: the screen UI, the immediate-mode GUI, then the ads.
  render->AddOverlay([&world, &uiSystem](UiBatch& batch, Vector2) { uiSystem.BuildBatch(world, batch); });
  render->AddOverlay([&gui](UiBatch& batch, Vector2) { batch.Append(gui.batch()); });
  if (scriptPlayer && window) {
    scriptPlayer->SetScreenshotTaker([render](const std::filesystem::path& path) { return render->Screenshot(path); });
  }

  // Platform services: the local ad networks (a worker thread on the wall clock in a
  // window; counted frames headless, so a run repeats) and the analytics file.
  // In a window a person watches a shown ad and closes or skips it; headless it closes
  // itself once played out.
  LocalAdNetworksOptions adOptions{options.ads, !options.headless, options.headless, options.fixedFrameSeconds};
  Result<std::unique_ptr<LocalAdNetworks>> ads = LocalAdNetworks::Create(world.config(), adOptions);
  if (!ads) {
    log.Error(ads.message());
    return kExitBadData;
  }
  LocalAdScreen& adScreen = world.AddSystem(std::move(*ads)).screen();
  uiSystem.SetPointerBlocker([&adScreen] { return adScreen.overlay().has_value(); });
  world.AddSystem(std::make_unique<AdControls>(adScreen, inputSystem));
  render->AddOverlay([&adScreen, &uiSystem](UiBatch& batch, Vector2 screen) {
    DrawAdScreen(adScreen, uiSystem.font(), batch, screen);
  });
  Result<std::unique_ptr<FileAnalyticsSink>> analytics = FileAnalyticsSink::Open(
      options.analytics.value_or(FileAnalyticsSink::DefaultPath()), FileAnalyticsSink::NewSessionId(), log);
  if (!analytics) {
    log.Error(analytics.message());
    return kExitBadData;
  }
  world.AddSystem(std::move(*analytics));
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
    RunInWindow(world, *window, inputSystem, options);
    if (options.screenshot) {
      if (Status shot = render->Screenshot(*options.screenshot); !shot) log.Error(shot.message());
    }
  } else {
    RunHeadless(world, options);
    if (options.screenshot) log.Info("--screenshot needs a window; a headless run draws nothing");
  }

  Status committed = (*prefs)->Commit();
  if (options.reportJson) std::cout << BuildRunReport(world).dump() << std::endl;
  if (world.fatalError()) return world.fatalExitCode();
  return committed ? kExitOk : kExitBadData;
}

}  // namespace nf

#include "app/game_session.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/ad_overlay.h"
#include "app/asset_location.h"
#include "app/browser_platform.h"
#include "app/config_file.h"
#include "app/display_controller.h"
#include "app/first_scene_warmup.h"
#include "app/quit_on_outcome.h"
#include "app/register_types.h"
#include "bot/campaign_bot.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_loader.h"
#include "engine/core/platform_threads.h"
#include "engine/core/prefab_library.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/effects/effects_system.h"
#include "engine/input/input.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/frame_heap.h"
#include "engine/platform/window.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/profile_commit_system.h"
#include "engine/render/material_cache.h"
#include "engine/render/render_system.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_system.h"
#include "player/physics_shot_raycaster.h"
#include "services/ads/local_ad_networks.h"
#include "services/analytics/file_analytics_sink.h"
#include "settings/game_settings.h"
#include "state/game_constants_local.h"

namespace nf {
namespace {

// The objects that live for a whole run, made by the splash scene.
constexpr const char* kRunServicesPrefab = "run_services";

}  // namespace

GameSession::GameSession(Options options) : options_(std::move(options)) {}

// The world goes first: its components and systems refer to the profile and the window.
GameSession::~GameSession() { world_.reset(); }

int GameSession::Start() {
  if (options_.logFile) {
    if (Status opened = log_.OpenFile(*options_.logFile); !opened) {
      std::cerr << "nightfort: " << opened.message() << "\n";
      return kExitBadData;
    }
  }
  Result<std::filesystem::path> assets = FindAssetDirectory(ExecutablePath(), options_.data);
  if (!assets) {
    log_.Error(assets.message());
    return kExitBadData;
  }
  Result<Json> config = LoadConfigFile(options_.config.value_or(*assets / "config.json"));
  if (!config) {
    log_.Error(config.message());
    return kExitBadData;
  }
  Result<std::unique_ptr<PlayerPrefs>> prefs = PlayerPrefs::Open(options_.profile.value_or(PlayerPrefs::DefaultPath()), log_);
  if (!prefs) {
    log_.Error(prefs.message());
    return kExitBadData;
  }
  prefs_ = std::move(*prefs);
  // The window options are a choice that later runs keep, headless ones too.
  DisplaySettings display = LoadDisplaySettings(*prefs_, log_);
  if (options_.displayMode) display.mode = *options_.displayMode;
  if (options_.windowSize) display.size = *options_.windowSize;
  if (options_.displayMode || options_.windowSize) StoreDisplaySettings(*prefs_, display);
  // A window run makes the first scene's textures and sounds while the window opens (on
  // a platform with threads; elsewhere the scene's load makes them).
  std::optional<FirstSceneWarmup> warmup;
  if (!options_.headless) {
    KeepFrameMemoryInHeap();
    const int startScene = options_.scene.value_or(0);
    std::vector<std::string> alsoFiles;
    if (startScene > 0) alsoFiles.push_back("prefabs/" + std::string(kRunServicesPrefab) + ".json");
    if constexpr (kPlatformHasThreads) warmup.emplace(*assets, startScene, std::move(alsoFiles));
    WindowDesc desc;
    desc.width = display.size.width;
    desc.height = display.size.height;
    desc.fullscreen = display.mode == DisplayMode::Fullscreen;
    desc.desktopId = (*config)["applicationIdentifier"].get<std::string>();  // the desktop entry's name
    Result<std::unique_ptr<Window>> created = Window::Create(desc);
    if (!created) {
      log_.Error(created.message() + " (run with --headless where there is no display)");
      return kExitBadData;
    }
    window_ = std::move(*created);
    if (Status controllers = window_->EnableGameControllers(); !controllers) log_.Info(controllers.message());
    display_ = std::make_unique<DisplayController>(*window_, *prefs_, log_, display);
  }

  world_ = std::make_unique<World>(log_, WorldSettings{*assets, options_.seed, options_.headless});
  World& world = *world_;
  RegisterAllTypes(world.types());
  world.SetConfig(*config);
  world.application().identifier = (*config)["applicationIdentifier"].get<std::string>();
  if (window_) world.application().SetUrlOpener([this](const std::string& url) {
    if (Status opened = Window::OpenUrl(url); !opened) log_.Error(opened.message());
  });
  world.SetPrefs(prefs_.get());
  world.application().qualityLevel = options_.quality;
  world.application().developerMode = options_.developer;
  if (int built = BuildSystems(); built != kExitOk) return built;
  if (warmup) {
    MaterialCache* materials = MaterialCache::Of(world.types());
    AudioClipCache* clips = AudioClipCache::Of(world.types());
    AudioSystem* audio = world.GetSystem<AudioSystem>();
    if (materials && clips) warmup->HandOver(*materials, *clips, audio && audio->mixer().rendersClips());
  }
  // The player's settings hold from the first frame; a stored value that cannot be used says so here, once.
  ApplySettings(world, &log_);

  if (Status listed = world.sceneManager().LoadBuildList(*assets / "build.json"); !listed) {
    log_.Error(listed.message());
    return kExitBadData;
  }
  const int firstScene = options_.scene.value_or(0);
  if (firstScene >= world.sceneManager().sceneCountInBuildSettings()) {
    std::cerr << "nightfort: --scene " << firstScene << " is outside the build list (0 to "
              << world.sceneManager().sceneCountInBuildSettings() - 1 << ")\n\n"
              << UsageText();
    return kExitBadOptions;
  }
  if (options_.level) GameConstantsLocal::LevelNo = *options_.level;
  // A run that starts past the splash still gets what the splash makes for the whole
  // run: the ad service and the menu music.
  if (firstScene > 0) {
    Result<GameObject*> runServices = world.prefabs().Get(kRunServicesPrefab);
    if (!runServices) {
      log_.Error(runServices.message());
      return kExitBadData;
    }
    world.DontDestroyOnLoad(world.Instantiate(**runServices));
  }
  world.sceneManager().LoadScene(firstScene);
  return kExitOk;
}

// The engine systems, in the order the frame calls them within each phase.
int GameSession::BuildSystems() {
  World& world = *world_;
  auto input = std::make_unique<Input>();
  auto ui = std::make_unique<UISystem>(*input);
  ScriptPlayer* scriptPlayer = nullptr;
  if (options_.script) {
    // The ad's controls lie over the screen UI; the ad screen is built further down.
    auto pressAd = [this](Status (*press)(LocalAdScreen&)) {
      return [this, press] { return adScreen_ ? press(*adScreen_) : Status::Error("no ad screen in this run"); };
    };
    ScriptControls controls{{std::string(kAdCloseControl), pressAd(PressAdClose)},
                            {std::string(kAdSkipControl), pressAd(PressAdSkip)}};
    Result<std::unique_ptr<ScriptPlayer>> script = ScriptPlayer::Load(*options_.script, *input, *ui, std::move(controls));
    if (!script) {
      log_.Error(script.message());
      return kExitBadScript;
    }
    scriptPlayer = &world.AddSystem(std::move(*script));
  }
  // The bot queues its input before the input phase reads it, as a script does; added
  // after the script, so that with both the script's presses come first each frame.
  CampaignBot* bot = nullptr;
  if (options_.autoplay) bot = &world.AddSystem(std::make_unique<CampaignBot>(*options_.autoplay, *input, *ui));
  input_ = &world.AddSystem(std::move(input));
  UISystem& uiSystem = world.AddSystem(std::move(ui));
  PhysicsSystem& physics = world.AddSystem(std::make_unique<PhysicsSystem>());
  world.AddSystem(std::make_unique<PhysicsShotRaycaster>(physics));  // guns cast their rays through it
  world.AddSystem(std::make_unique<AnimationSystem>(world));  // animation events before agents move
  world.AddSystem(std::make_unique<NavigationSystem>());
  // Particles start where things ended up; a headless run only counts them.
  world.AddSystem(std::make_unique<EffectsSystem>(/*movesParticles=*/!options_.headless));
  world.AddSystem(std::make_unique<AudioSystem>(world));       // keeps time on the unscaled clock
  GuiSystem& gui = world.AddSystem(std::make_unique<GuiSystem>(*input_, uiSystem.font()));
  if (window_) {
    Result<std::unique_ptr<RenderSystem>> created = RenderSystem::Create(world, *window_);
    if (!created) {
      log_.Error(created.message());
      return kExitBadData;
    }
    render_ = &world.AddSystem(std::move(*created));
  } else {
    render_ = &world.AddSystem(std::make_unique<RenderSystem>(world));
  }
  // Over the scene, in this order: the screen UI, the immediate-mode GUI, then the ads.
  render_->AddOverlay([&world, &uiSystem](UiBatch& batch, Vector2) { uiSystem.BuildBatch(world, batch); });
  render_->AddOverlay([&gui](UiBatch& batch, Vector2) { batch.Append(gui.batch()); });
  // Only a run that may take a screenshot keeps its frames readable: a script or --screenshot.
  render_->SetFramesReadable(scriptPlayer != nullptr || options_.screenshot.has_value());
  if (scriptPlayer && window_) {
    scriptPlayer->SetScreenshotTaker([this](const std::filesystem::path& path) { return render_->Screenshot(path); });
  }

  // Platform services: the local ad networks (a worker thread on the wall clock in a
  // window; counted frames headless, so a run repeats) and the analytics file.
  // In a window a person watches a shown ad and closes or skips it, and so does a script
  // (click ad-close, click ad-skip); otherwise, headless, it closes itself once played out.
  const bool automaticViewer = options_.headless && !options_.script;
  LocalAdNetworksOptions adOptions{options_.ads, !options_.headless, automaticViewer, options_.fixedFrameSeconds};
  Result<std::unique_ptr<LocalAdNetworks>> ads = LocalAdNetworks::Create(world.config(), adOptions);
  if (!ads) {
    log_.Error(ads.message());
    return kExitBadData;
  }
  LocalAdScreen& adScreen = world.AddSystem(std::move(*ads)).screen();
  adScreen_ = &adScreen;
  if (bot) bot->SetAdScreen(&adScreen);
  uiSystem.SetPointerBlocker([&adScreen] { return adScreen.overlay().has_value(); });
  world.AddSystem(std::make_unique<AdControls>(adScreen, *input_));
  // The run that ends on a mission's outcome draws its last frame without the ad that
  // the outcome asks for, so that the frame shows the outcome panel.
  QuitOnOutcome* quitOnOutcome = options_.quitOnOutcome ? &world.AddSystem(std::make_unique<QuitOnOutcome>()) : nullptr;
  render_->AddOverlay([&adScreen, &uiSystem, quitOnOutcome](UiBatch& batch, Vector2 screen) {
    if (quitOnOutcome && quitOnOutcome->ended()) return;
    DrawAdScreen(adScreen, uiSystem.font(), batch, screen);
  });
  Result<std::unique_ptr<FileAnalyticsSink>> analytics = FileAnalyticsSink::Open(
      options_.analytics.value_or(FileAnalyticsSink::DefaultPath()), FileAnalyticsSink::NewSessionId(), log_);
  if (!analytics) {
    log_.Error(analytics.message());
    return kExitBadData;
  }
  world.AddSystem(std::move(*analytics));
  world.AddSystem(std::make_unique<ProfileCommitSystem>(*prefs_, ProfileStoredHook()));
  return kExitOk;
}

bool GameSession::Running() const {
  if (world_->fatalError() || world_->application().quitRequested()) return false;
  return !options_.frames || world_->time().frameCount < *options_.frames;
}

void GameSession::RunFrame(double realSeconds) { world_->RunFrame(realSeconds); }

int GameSession::PacedFrameRate() const {
  const int cap = world_->application().frameRateCap;
  return cap >= 0 ? cap : world_->time().targetFrameRate;
}

double GameSession::FrameBudgetSeconds() const {
  // An unpaced run still wants frames smooth to the eye; a frame shown with vsync waits
  // for the display, so it cannot be quicker than one refresh.
  const int paced = PacedFrameRate();
  double budget = 1.0 / (paced > 0 ? paced : kSmoothFrameRate);
  if (const int refresh = window_->RefreshRate(); vsync_ && refresh > 0) budget = std::max(budget, 1.0 / refresh);
  return budget;
}

void GameSession::RunWindowFrame(double realSeconds) {
  const auto began = std::chrono::steady_clock::now();
  windowEvents_.clear();
  window_->PollEvents(windowEvents_);
  if (options_.script) {
    // A script is the player of its run: the window's focus, which another program on the
    // display may take at any time, does not hold it.
    std::erase_if(windowEvents_, [](const PlatformEvent& event) {
      return event.type == PlatformEventType::FocusLost || event.type == PlatformEventType::FocusGained;
    });
  }
  display_->Update(windowEvents_);
  for (PlatformEvent& event : windowEvents_) input_->Queue(std::move(event));
  input_->screenSize = Vector2(window_->DrawableSize());
  bool locked = input_->cursorLockState == CursorLockMode::Locked;
  if (window_->CursorLocked() != locked) (void)window_->SetCursorLocked(locked);
  if (window_->CursorVisible() != input_->cursorVisible) window_->SetCursorVisible(input_->cursorVisible);
  RunFrame(realSeconds);
  window_->Swap();
  render_->FrameShown(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
                      FrameBudgetSeconds());
  if (const bool vsync = world_->application().vsync; vsync != vsync_) {
    vsync_ = vsync;
    if (Status set = window_->SetVsync(vsync); !set) log_.Info(set.message());
  }
}

int GameSession::Finish() {
  Status committed = prefs_->CommitBeforeQuit();
  if (world_->fatalError()) return world_->fatalExitCode();
  return committed ? kExitOk : kExitBadData;
}

}  // namespace nf

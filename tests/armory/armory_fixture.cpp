/*
 * Builds a fresh world for each armory test and drives it by hand, frame by frame. The constructor
 * clears the state that outlives a test, registers the types and systems, and then attaches a
 * profile in a temporary folder. Open() must come before the helpers that look up scene objects,
 * and the profile should be filled before it, because it already runs the first frame. The lookups
 * go through Object(), which records a failure for a wrong path.
 */
#include "tests/armory/armory_fixture.h"

#include "app/register_types.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_manager.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/ads_manager.h"
#include "state/game_constants_local.h"

namespace nf::testing {

namespace {

constexpr int kArmoryBuildIndex = 3;

// Hands back the same log so that it can be silenced inside the initializer list; capturing thus
// starts before the world exists, and LogHas() can also find lines from its construction.
Log& Quiet(Log& log) {
  log.SetEchoToStderr(false);
  log.StartCapture();
  return log;
}

}  // namespace

ArmoryFixture::ArmoryFixture()
    : world_(std::make_unique<World>(Quiet(log_), WorldSettings{NIGHTFORT_ASSET_DIR, 1, true})) {
  // These are static and would otherwise carry one test's values into the next in the same
  // process.
  GameConstantsLocal::ResetToInitialValues();
  AdsManager::instance.reset();
  RegisterAllTypes(world().types());
  world().AddSystem(std::make_unique<RenderSystem>(world()));
  world().AddSystem(std::make_unique<AudioSystem>(world()));
  Status listed = world().sceneManager().LoadBuildList(std::filesystem::path(NIGHTFORT_ASSET_DIR) / "build.json");
  EXPECT_TRUE(listed.ok()) << listed.message();
  Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(scratch_.path() / "profile.sqlite3", log_);
  EXPECT_TRUE(opened.ok()) << opened.message();
  prefs_ = std::move(*opened);
  // The world gets a plain pointer; prefs_ keeps the ownership.
  world().SetPrefs(prefs_.get());
}

ArmoryFixture::~ArmoryFixture() {
  // Must go first: prefs_ is declared after world_, so the default order would destroy the profile
  // while the world still points to it.
  world_.reset();
  AdsManager::instance.reset();
}

void ArmoryFixture::Open(int levelNo) {
  GameConstantsLocal::LevelNo = levelNo;
  Status loaded = world().sceneManager().LoadSceneFile(std::filesystem::path(NIGHTFORT_ASSET_DIR) / "scenes/armory.json",
                                                       kArmoryBuildIndex);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  Step();
}

void ArmoryFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) world().RunFrame(kFrameSeconds);
}

void ArmoryFixture::StepSeconds(double seconds) {
  // The small allowance absorbs rounding in the summed steps: 0.5 s should take 30 frames, not a
  // 31st because the sum fell just short.
  const double end = world().time().unscaledTime + seconds - 1e-9;
  while (world().time().unscaledTime < end) world().RunFrame(kFrameSeconds);
}

Garage& ArmoryFixture::garage() {
  Garage* found = Object("/Garage").GetComponent<Garage>();
  EXPECT_NE(found, nullptr);
  return *found;
}

GameObject& ArmoryFixture::Object(std::string_view path) {
  GameObject* object = world().FindByPath(path);
  EXPECT_NE(object, nullptr) << path;
  return *object;
}

void ArmoryFixture::Click(std::string_view path) {
  Button* button = Object(path).GetComponent<Button>();
  ASSERT_NE(button, nullptr) << path;
  button->Click();
}

bool ArmoryFixture::Shows(std::string_view path) { return Object(path).activeInHierarchy(); }

std::string ArmoryFixture::TextOf(std::string_view path) {
  Text* text = Object(path).GetComponent<Text>();
  EXPECT_NE(text, nullptr) << path;
  // EXPECT_NE records the failure but does not return, so a missing text is handled here.
  return text ? text->text : std::string();
}

bool ArmoryFixture::LogHas(std::string_view text) const {
  for (const LogLine& line : log_.Captured()) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace nf::testing

/*
 * Builds the world in which the mission tests run and gives them short ways to load, start and
 * inspect a mission. The constructor resets the static state, registers the component types, adds
 * the audio system, copies the needed assets and opens a profile. Open then loads the scene for a
 * level, and StartPlaying clicks through its intro, so the order is construct, Open, StartPlaying.
 * The types have to be registered before a load because the scene text refers to them by name.
 */
#include "tests/match/mission_fixture.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/animation/register_animation_types.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio_types.h"
#include "engine/cinematic/register_cinematic_types.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/register_ui_types.h"
#include "enemies/register_enemy_types.h"
#include "framework/register_framework_types.h"
#include "match/register_match_types.h"
#include "player/character_health.h"
#include "services/ads_manager.h"
#include "state/game_constants_local.h"

namespace nf::testing {

namespace {

// Reads in binary mode so that the bytes are copied unchanged. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture names two levels; missions up to 30 get empty placeholder children.
std::string SceneWithPlaceholderLevels() {
  Result<Json> scene = ReadJsonFile(std::filesystem::path(MATCH_FIXTURE_DIR) / "mission.json");
  EXPECT_TRUE(scene.ok()) << scene.message();
  for (Json& object : (*scene)["objects"]) {
    const std::string name = object["name"].get<std::string>();
    if (name != "levelManager" && name != "positionManager" && name != "cameraPathManager") continue;
    // Numbering goes on from the children already there: with two named levels it adds 3 to 30,
    // which is 28 placeholders. They are inactive, so they take up a level's place without running
    // anything.
    for (int level = static_cast<int>(object["children"].size()) + 1; level <= 30; ++level) {
      object["children"].push_back({{"name", "Placeholder " + std::to_string(level)}, {"active", false}});
    }
  }
  return scene->dump(2);
}

}  // namespace

MissionFixture::MissionFixture() {
  // These values are static and outlive a test; without the reset, kills or a death from one test
  // would decide the next.
  GameConstantsLocal::ResetToInitialValues();
  AdsManager::instance.reset();
  TypeRegistry& types = world().types();
  RegisterUiTypes(types);
  RegisterAudioTypes(types);
  RegisterAnimationTypes(types);
  RegisterCinematicTypes(types);
  RegisterFrameworkTypes(types);
  // The player's types have no registration function of their own yet.
  if (!types.Find("CharacterHealth")) {
    types.Register<CharacterHealth>("CharacterHealth", [](TypeBuilder<CharacterHealth>& t) {
      t.Field("Health", &CharacterHealth::Health)
          .Field("MaxHealth", &CharacterHealth::MaxHealth)
          .Field("IsPlayer", &CharacterHealth::IsPlayer);
    });
  }
  RegisterEnemyTypes(types);
  RegisterMatchTypes(types);
  world().AddSystem(std::make_unique<AudioSystem>(world()));
  for (const char* clip : {"click.json", "horror_drone.json", "scream.json", "witch_cackle.json"}) {
    test.assets().Write(std::string("audio/") + clip, ReadText(std::filesystem::path(NIGHTFORT_ASSET_DIR) / "audio" / clip));
  }
  test.assets().Write("animations/time_warning.json", ReadText(std::filesystem::path(MATCH_FIXTURE_DIR) / "time_warning.json"));
  // The profile is a file in this test's own asset directory, so the saved cash and unlocks belong
  // to this test.
  Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(test.assets().path() / "profile.sqlite3", test.log());
  EXPECT_TRUE(opened.ok()) << opened.message();
  // The fixture owns the profile and the world gets a plain pointer, so the fixture has to keep it
  // alive for as long as the world may use it.
  prefs_ = std::move(*opened);
  world().SetPrefs(prefs_.get());
}

MissionFixture::~MissionFixture() {
  // The destructor's body runs before the members are destroyed, so the world lets go of the
  // profile while it still exists.
  world().SetPrefs(nullptr);
  world().time().timeScale = 1;
}

void MissionFixture::Open(int levelNo) {
  // Set before the load, because the scene's objects read the level number when they start.
  GameConstantsLocal::LevelNo = levelNo;
  Status loaded = test.LoadSceneText(SceneWithPlaceholderLevels(), missionBuildIndex);
  // A failed assertion returns from Open only; the calling test goes on after it.
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  test.Step();
}

// Needs an opened mission. OK starts the clock and the intro flight, and Skip then hands over the
// controls without waiting for the flight to end.
void MissionFixture::StartPlaying() {
  Get<Button>("/UiCanvas/objectivePanel/OK").Click();
  Get<Button>("/UiCanvas/videoPanel/Skip").Click();
}

// Looked up at each call instead of being kept, since a test may open several missions in a row.
GamePlay& MissionFixture::game() { return Get<GamePlay>("/GameController"); }

// The path must name an object in the loaded scene; a missing one is reported with its path.
GameObject& MissionFixture::Object(std::string_view path) {
  GameObject* object = world().FindByPath(path);
  EXPECT_NE(object, nullptr) << path;
  return *object;
}

}  // namespace nf::testing

#include "tests/player/player_fixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio/register_audio_types.h"
#include "engine/core/type_registry.h"
#include "engine/effects/register_effects_types.h"
#include "framework/register_framework_types.h"
#include "player/register_player_types.h"
#include "state/game_constants_local.h"

namespace nf::testing {

std::size_t ScriptedRaycaster::Cast(Vector3 origin, Vector3 direction, float maxDistance, std::span<ShotRayHit> hits) {
  directions.push_back(direction);
  std::vector<ShotRayHit> found;
  for (const Sphere& sphere : spheres) {
    GameObject* object = sphere.object.get();
    if (!object || !object->activeInHierarchy()) continue;
    Vector3 toCentre = object->transform().position() - origin;
    float along = Dot(toCentre, direction);
    float missSquared = Dot(toCentre, toCentre) - along * along;
    float radiusSquared = sphere.radius * sphere.radius;
    if (missSquared > radiusSquared) continue;
    float distance = along - std::sqrt(radiusSquared - missSquared);
    if (distance < 0 || distance > maxDistance) continue;
    Vector3 point = origin + direction * distance;
    found.push_back({point, Normalized(point - object->transform().position()), distance, object, sphere.isTrigger});
  }
  std::sort(found.begin(), found.end(), [](const ShotRayHit& a, const ShotRayHit& b) { return a.distance < b.distance; });
  std::size_t count = std::min(found.size(), hits.size());
  std::copy_n(found.begin(), count, hits.begin());
  return count;
}

std::string ShippedPrefab(const char* name) {
  std::ifstream file(std::string(NIGHTFORT_ASSET_DIR) + "/prefabs/" + name + ".json");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

PlayerWorldTest::PlayerWorldTest(Rays rays) {
  TypeRegistry& types = world().types();
  RegisterEffectsTypes(types);
  RegisterFrameworkTypes(types);
  RegisterPlayerTypes(types);
  types.Register<HitRecorder>("HitRecorder", [](TypeBuilder<HitRecorder>& t) { t.Method("OnHit", &HitRecorder::OnHit); });
  types.Register<IntakeRecorder>("IntakeRecorder",
                                 [](TypeBuilder<IntakeRecorder>& t) { t.Method("OnHit", &IntakeRecorder::OnHit); });
  types.Register<GunNoticeRecorder>("GunNoticeRecorder");
  auto opened = PlayerPrefs::Open(test_.assets().path() / "profile.sqlite3", test_.log());
  EXPECT_TRUE(opened.ok());
  prefs_ = std::move(*opened);
  world().SetPrefs(prefs_.get());
  if (rays == Rays::Scripted) raycaster_ = &world().AddSystem(std::make_unique<ScriptedRaycaster>());
  GameConstantsLocal::ResetToInitialValues();
}

void PlayerWorldTest::UseShippedPlayer() {
  if (!world().types().Find("AudioSource")) RegisterAudioTypes(world().types());
  test_.WritePrefab("player", ShippedPrefab("player"));
  const std::filesystem::path shipped = NIGHTFORT_ASSET_DIR;
  for (const char* folder : {"audio", "catalogue", "materials"}) {
    std::filesystem::copy(shipped / folder, test_.assets().path() / folder, std::filesystem::copy_options::recursive);
  }
}

PlayerWorldTest::~PlayerWorldTest() { GameConstantsLocal::ResetToInitialValues(); }

}  // namespace nf::testing

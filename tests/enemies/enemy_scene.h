// EnemyScene: a headless world that runs enemies as the game does — physics, agents,
// animation, effects and sound systems, every component type registered, and the
// shipped prefabs, controllers, sound recipes and materials copied into its asset folder — so a
// test can load a small level of its own around them.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "enemies/register_enemy_types.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/register_animation_types.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio_types.h"
#include "engine/effects/effects_system.h"
#include "engine/effects/register_effects_types.h"
#include "engine/navigation/navigation_system.h"
#include "engine/navigation/register_navigation_types.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/register_render_types.h"
#include "engine/ui/register_ui_types.h"
#include "framework/register_framework_types.h"
#include "player/register_player_types.h"
#include "state/game_constants_local.h"
#include "tests/support/test_world.h"

namespace nf::testing {

class EnemyScene {
 public:
  EnemyScene() {
    GameConstantsLocal::ResetToInitialValues();
    World& w = test.world();
    RegisterPhysicsTypes(w.types());
    RegisterNavigationTypes(w.types());
    RegisterAnimationTypes(w.types());
    RegisterEffectsTypes(w.types());
    RegisterAudioTypes(w.types());
    RegisterRenderTypes(w.types());
    RegisterUiTypes(w.types());
    RegisterFrameworkTypes(w.types());
    RegisterPlayerTypes(w.types());
    RegisterEnemyTypes(w.types());
    w.AddSystem(std::make_unique<PhysicsSystem>());
    w.AddSystem(std::make_unique<NavigationSystem>());
    w.AddSystem(std::make_unique<AnimationSystem>(w));
    w.AddSystem(std::make_unique<EffectsSystem>());
    w.AddSystem(std::make_unique<AudioSystem>(w));
    const std::filesystem::path shipped = NIGHTFORT_ASSET_DIR;
    for (const char* folder : {"prefabs", "animations", "audio", "materials"}) {
      std::filesystem::copy(shipped / folder, test.assets().path() / folder,
                            std::filesystem::copy_options::recursive);
    }
  }

  World& world() { return test.world(); }
  void Load(std::string_view sceneJson) {
    Status loaded = test.LoadSceneText(sceneJson);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
  }

  TestWorld test;
};

}  // namespace nf::testing

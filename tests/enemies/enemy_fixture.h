// EnemyFixture: a headless world with the enemies' types registered and a player to
// chase — a root tagged "Player" with the player's health — plus helpers that place
// enemies and frames that step it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "enemies/ai_behaviour.h"
#include "enemies/enemy_links.h"
#include "enemies/register_enemy_types.h"
#include "state/game_constants_local.h"
#include "tests/support/test_world.h"

namespace nf::testing {

class EnemyFixture : public ::testing::Test {
 protected:
  EnemyFixture() {
    GameConstantsLocal::ResetToInitialValues();
    RegisterEnemyTypes(world().types());
    player = &world().CreateGameObject("Player");
    player->tag = "Player";
    playerHealth = &player->AddComponent<CharacterHealth>();
  }

  World& world() { return test.world(); }
  void Step(int frames = 1) { test.Step(frames); }

  // An enemy standing at `position` with the given tuning, not patrolling.
  AIBehaviour& AddEnemy(Vector3 position, float takeDamage = 35.0f, float chaseStopDistanse = 5.0f) {
    GameObject& object = world().CreateGameObject("Enemy " + std::to_string(++enemyCount));
    object.tag = "Enemy";
    object.transform().SetPosition(position);
    AIBehaviour& enemy = object.AddComponent<AIBehaviour>();
    enemy.takeDamage = takeDamage;
    enemy.chaseStopDistanse = chaseStopDistanse;
    return enemy;
  }

  TestWorld test;
  GameObject* player = nullptr;
  CharacterHealth* playerHealth = nullptr;
  int enemyCount = 0;
};

}  // namespace nf::testing

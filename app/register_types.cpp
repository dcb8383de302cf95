/*
 * Fills a caller's type registry by handing it to the register function of one module after
 * another, the engine's modules first and then those of the services and the game. Nothing is
 * stored here; the registry is the only thing the calls share.
 */
#include "app/register_types.h"

#include "armory/register_armory_types.h"
#include "engine/animation/register_animation_types.h"
#include "engine/audio/register_audio_types.h"
#include "engine/cinematic/register_cinematic_types.h"
#include "engine/core/type_registry.h"
#include "engine/effects/register_effects_types.h"
#include "engine/navigation/register_navigation_types.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/register_render_types.h"
#include "enemies/register_enemy_types.h"
#include "framework/register_framework_types.h"
#include "frontend/register_frontend_types.h"
#include "match/register_match_types.h"
#include "player/register_player_types.h"
#include "engine/ui/register_ui_types.h"
#include "services/register_services_types.h"
#include "settings/register_settings_types.h"

namespace nf {

// A module's types reach the registry only through its call here, so a new module needs a line in
// this list as well as its include.
void RegisterAllTypes(TypeRegistry& types) {
  RegisterUiTypes(types);
  RegisterCinematicTypes(types);
  RegisterAudioTypes(types);
  RegisterAnimationTypes(types);
  RegisterEffectsTypes(types);
  RegisterRenderTypes(types);
  RegisterPhysicsTypes(types);
  RegisterNavigationTypes(types);
  RegisterServicesTypes(types);
  RegisterFrameworkTypes(types);
  RegisterPlayerTypes(types);
  RegisterEnemyTypes(types);
  RegisterMatchTypes(types);
  RegisterArmoryTypes(types);
  RegisterFrontendTypes(types);
  RegisterSettingsTypes(types);
}

}  // namespace nf

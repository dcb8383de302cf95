/*
 * Describes the framework's components to the type registry: each gets a name, and most also a
 * list of fields and methods tied to their C++ members. Each call stands by itself and hands over
 * a small function that fills in the builder for its type. The strings are what scenes and prefabs
 * refer to, so changing one breaks data that uses it, and the compiler cannot notice; a renamed
 * member, by contrast, fails to compile here.
 */
#include "framework/register_framework_types.h"

#include "engine/core/type_registry.h"
#include "framework/ai_aim.h"
#include "framework/bullet_shield.h"
#include "framework/character_inventory.h"
#include "framework/character_motor.h"
#include "framework/character_name.h"
#include "framework/crosshair.h"
#include "framework/scope_overlay.h"
#include "framework/third_person_camera.h"
#include "framework/third_person_controller.h"
#include "framework/third_person_input.h"

namespace nf {

void RegisterFrameworkTypes(TypeRegistry& types) {
  // IsFiring is left out because it is state the gun's start and stop notices set while the game
  // runs, not something to configure. The collected recoil, shake and aim timers are private and
  // stay out as well.
  types.Register<CharacterMotor>("CharacterMotor", [](TypeBuilder<CharacterMotor>& t) {
    t.Field("IsAlive", &CharacterMotor::IsAlive)
        .Field("DamageMultiplier", &CharacterMotor::DamageMultiplier)
        .Field("Side", &CharacterMotor::Side)
        .Method("Die", &CharacterMotor::Die)
        .Method("Resurrect", &CharacterMotor::Resurrect)
        .Method("OnHit", &CharacterMotor::OnHit);
  });
  // InputEquip and InputReload are listed as methods beside the fields, which makes these two
  // requests reachable by name as well as from C++.
  types.Register<ThirdPersonController>("ThirdPersonController", [](TypeBuilder<ThirdPersonController>& t) {
    t.Field("FireInput", &ThirdPersonController::FireInput)
        .Field("ZoomInput", &ThirdPersonController::ZoomInput)
        .Field("ViewYaw", &ThirdPersonController::ViewYaw)
        .Field("BodyFollowsView", &ThirdPersonController::BodyFollowsView)
        .Field("WalkSpeed", &ThirdPersonController::WalkSpeed)
        .Field("HeavyWeaponSpeedFactor", &ThirdPersonController::HeavyWeaponSpeedFactor)
        .Field("KeepToNavigationMesh", &ThirdPersonController::KeepToNavigationMesh)
        .Method("InputEquip", &ThirdPersonController::InputEquip)
        .Method("InputReload", &ThirdPersonController::InputReload);
  });
  types.Register<ThirdPersonInput>("ThirdPersonInput", [](TypeBuilder<ThirdPersonInput>& t) {
    t.Field("Camera", &ThirdPersonInput::Camera)
        .Field("RotateWhenUnlocked", &ThirdPersonInput::RotateWhenUnlocked)
        .Field("MouseDegreesPerPixel", &ThirdPersonInput::MouseDegreesPerPixel)
        .Field("TouchDegreesPerScreen", &ThirdPersonInput::TouchDegreesPerScreen)
        .Field("StickRadius", &ThirdPersonInput::StickRadius)
        .Field("GamepadDegreesPerSecond", &ThirdPersonInput::GamepadDegreesPerSecond)
        .Field("GamepadDeadZone", &ThirdPersonInput::GamepadDeadZone)
        .Field("FireArea", &ThirdPersonInput::FireArea)
        .Field("AimArea", &ThirdPersonInput::AimArea)
        .Field("ReloadArea", &ThirdPersonInput::ReloadArea);
  });
  types.Register<ThirdPersonCamera>("ThirdPersonCamera", [](TypeBuilder<ThirdPersonCamera>& t) {
    t.Field("Target", &ThirdPersonCamera::Target)
        .Field("Horizontal", &ThirdPersonCamera::Horizontal)
        .Field("Vertical", &ThirdPersonCamera::Vertical)
        .Field("MinVertical", &ThirdPersonCamera::MinVertical)
        .Field("MaxVertical", &ThirdPersonCamera::MaxVertical)
        .Field("EyeHeight", &ThirdPersonCamera::EyeHeight)
        .Field("DefaultFieldOfView", &ThirdPersonCamera::DefaultFieldOfView)
        .Field("ZoomSmoothing", &ThirdPersonCamera::ZoomSmoothing)
        .Field("ShakeAmplitude", &ThirdPersonCamera::ShakeAmplitude)
        .Field("FarClipDistance", &ThirdPersonCamera::FarClipDistance);
  });
  types.Register<CharacterInventory>("CharacterInventory", [](TypeBuilder<CharacterInventory>& t) {
    t.Field("Weapons", &CharacterInventory::Weapons);
  });
  // Just the look of the mark is exposed. Whether it is covered or under a panel is passing state,
  // set through SetCovered and SetUnderPanel.
  types.Register<Crosshair>("Crosshair", [](TypeBuilder<Crosshair>& t) {
    t.Field("Mark", &Crosshair::Mark).Field("Size", &Crosshair::Size);
  });
  // The sizes, colours and SortingOrder are read when ScopeOverlay builds its own overlay in
  // Awake, which happens only if Overlay is empty. With an Overlay assigned they have no effect,
  // and changing them after Awake does not alter what was built. ViewModel differs: it is
  // consulted on each show or hide, and is hidden while the scope is shown.
  types.Register<ScopeOverlay>("ScopeOverlay", [](TypeBuilder<ScopeOverlay>& t) {
    t.Field("ViewDiameter", &ScopeOverlay::ViewDiameter)
        .Field("RimWidth", &ScopeOverlay::RimWidth)
        .Field("LineWidth", &ScopeOverlay::LineWidth)
        .Field("PostWidth", &ScopeOverlay::PostWidth)
        .Field("PostStart", &ScopeOverlay::PostStart)
        .Field("TicksPerArm", &ScopeOverlay::TicksPerArm)
        .Field("TickLength", &ScopeOverlay::TickLength)
        .Field("DotSize", &ScopeOverlay::DotSize)
        .Field("SurroundColor", &ScopeOverlay::SurroundColor)
        .Field("RimColor", &ScopeOverlay::RimColor)
        .Field("ReticleColor", &ScopeOverlay::ReticleColor)
        .Field("DotColor", &ScopeOverlay::DotColor)
        .Field("SortingOrder", &ScopeOverlay::SortingOrder)
        .Field("ViewModel", &ScopeOverlay::ViewModel)
        .Field("Overlay", &ScopeOverlay::Overlay);
  });
  types.Register<AIAim>("AIAim", [](TypeBuilder<AIAim>& t) {
    t.Field("Camera", &AIAim::Camera)
        .Field("TargetTag", &AIAim::TargetTag)
        .Field("Range", &AIAim::Range)
        .Field("MaxAngle", &AIAim::MaxAngle)
        .Field("TurnSpeed", &AIAim::TurnSpeed);
  });
  types.Register<CharacterName>("CharacterName", [](TypeBuilder<CharacterName>& t) { t.Field("Name", &CharacterName::Name); });
  // Registered without a builder function, so it can be named but offers no fields or methods by
  // name. A field added to the class later needs a function here, like the ones above, before data
  // can set it.
  types.Register<BulletShield>("BulletShield");
}

}  // namespace nf

// The scope of a scoped gun: when it shows and what it leaves to the game, and the
// shape its canvas lays out on screens of several shapes.
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "framework/character_motor.h"
#include "framework/crosshair.h"
#include "framework/scope_overlay.h"
#include "framework/third_person_camera.h"
#include "framework/third_person_controller.h"
#include "tests/framework/fake_gun.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

class ScopeOverlayTest : public ::testing::Test {
 protected:
  // A player holding a sniper rifle (aimed through its scope) and a pistol (aimed by
  // zoom), its camera rig with the crosshair, the scope and the view model's object.
  ScopeOverlayTest() {
    input = &world().AddSystem(std::make_unique<Input>());
    // The UI system takes the Input by reference, so Input has to be created first.
    ui = &world().AddSystem(std::make_unique<UISystem>(*input));
    GameObject& player = world().CreateGameObject("Player");
    motor = &player.AddComponent<CharacterMotor>();
    controller = &player.AddComponent<ThirdPersonController>();
    GameObject& rig = world().CreateGameObject("Camera");
    rig.AddComponent<ThirdPersonCamera>().Target = &player;
    crosshair = &rig.AddComponent<Crosshair>();
    viewModel = &world().CreateGameObject("View Model", &rig.transform());
    scope = &rig.AddComponent<ScopeOverlay>();
    scope->ViewModel = viewModel;
    sniper.RightItem = &world().CreateGameObject("Sniper", &rig.transform());
    sniper.RightItem->AddComponent<FakeGun>();
    // Both weapons carry the same FakeGun; this setting alone makes the sniper rifle use the
    // scope, while the pistol keeps the default.
    sniper.Aiming = WeaponAiming::Scope;
    pistol.RightItem = &world().CreateGameObject("Pistol", &rig.transform());
    pistol.RightItem->AddComponent<FakeGun>();
  }
  World& world() { return test_.world(); }

  // The pieces that hide the world around the round view.
  std::vector<UiPlacement> SurroundPlacements() const {
    std::vector<UiPlacement> pieces;
    for (Image* image : scope->Overlay->GetComponentsInChildren<Image>()) {
      const std::string& name = image->gameObject().name;
      if (name != "Edge" && name != "Surround") continue;
      if (std::optional<UiPlacement> placed = ui->PlacementOf(image->gameObject())) pieces.push_back(*placed);
    }
    return pieces;
  }

  TestWorld test_;
  Input* input = nullptr;
  UISystem* ui = nullptr;
  CharacterMotor* motor = nullptr;
  ThirdPersonController* controller = nullptr;
  Crosshair* crosshair = nullptr;
  GameObject* viewModel = nullptr;
  ScopeOverlay* scope = nullptr;
  WeaponDescription sniper;
  WeaponDescription pistol;
};

TEST_F(ScopeOverlayTest, AimingAScopedGunShowsTheScopeUntilUnAimSwitchOrDeathAndLeavesTheCrosshairSwitchToTheGame) {
  struct Moment {
    const char* what;
    std::function<void()> act;
    bool scoped;
  };
  // The moments build on each other and their order matters. ZoomInput stays true from "aiming
  // again" onwards, which is why going back to the sniper rifle shows the scope without a new
  // press.
  const Moment moments[] = {
      {"holding the sniper rifle", [&] { controller->InputEquip(sniper); }, false},
      {"aiming it", [&] { controller->ZoomInput = true; }, true},
      {"letting go of the aim", [&] { controller->ZoomInput = false; }, false},
      {"aiming again", [&] { controller->ZoomInput = true; }, true},
      {"switching to the pistol while aiming", [&] { controller->InputEquip(pistol); }, false},
      {"back to the sniper rifle", [&] { controller->InputEquip(sniper); }, true},
      {"the game switching the crosshair off", [&] { crosshair->SetEnabled(false); }, false},
      {"and on again", [&] { crosshair->SetEnabled(true); }, true},
      {"dying", [&] { motor->Die(); }, false},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    m.act();
    // Read after the act but before the step, so a change made by the scope during the step would
    // be caught, while the game's own switching is not.
    const bool crosshairOn = crosshair->enabled();
    test_.Step();
    EXPECT_EQ(scope->IsShown(), m.scoped);
    EXPECT_EQ(scope->Overlay->activeInHierarchy(), m.scoped);
    // The scope hides the crosshair through this separate flag, which leaves enabled free to carry
    // the game's choice.
    EXPECT_EQ(crosshair->covered(), m.scoped);
    EXPECT_EQ(viewModel->activeSelf(), !m.scoped);
    EXPECT_EQ(crosshair->enabled(), crosshairOn);  // the scope never flips the game's switch
  }
}

TEST_F(ScopeOverlayTest, TheRoundViewIsClearAndEveryOtherPixelIsCoveredOnScreensOfAnyShape) {
  controller->InputEquip(sniper);
  controller->ZoomInput = true;
  test_.Step();
  ASSERT_TRUE(scope->IsShown());
  const float rimUnits = scope->RimWidth;
  for (Vector2 screen : {Vector2(1280, 720), Vector2(1920, 1080), Vector2(2400, 1080), Vector2(1024, 768)}) {
    SCOPED_TRACE(::testing::Message() << screen.x << " x " << screen.y);
    // Set before the placements are fetched, since they are worked out for the current screen
    // size; no step is needed in between.
    input->screenSize = screen;
    const std::vector<UiPlacement> pieces = SurroundPlacements();
    auto covered = [&](Vector2 point) {
      for (const UiPlacement& piece : pieces) {
        if (piece.Contains(point)) return true;
      }
      return false;
    };
    const Vector2 centre = screen / 2.0f;
    // Canvas units scale with the screen's height alone, so a wider screen does not make the rim
    // thicker.
    const float pixelsPerUnit = screen.y / ScopeOverlay::kScreenUnits;
    // ViewDiameter is a share of the screen's height: a value of 0.5 on a 720 pixel high screen
    // would give a radius of 180 pixels.
    const float radius = scope->ViewDiameter * screen.y / 2;
    // The rim lies inside the radius, so the clear view ends one rim width earlier. The checks
    // below stay one pixel off both edges, which leaves the rim itself untested and allows for
    // rounding.
    const float clear = radius - rimUnits * pixelsPerUnit;
    for (int degree = 0; degree < 360; ++degree) {
      const float angle = static_cast<float>(degree) * std::numbers::pi_v<float> / 180;
      const Vector2 way(std::cos(angle), std::sin(angle));
      EXPECT_FALSE(covered(centre + way * (clear - 1.0f))) << degree;
      EXPECT_TRUE(covered(centre + way * (radius + 1.0f))) << degree;
    }
    // The circle above samples only close to the rim; the corners show that the surround reaches
    // the ends of the screen as well.
    for (Vector2 corner : {Vector2(1, 1), Vector2(screen.x - 1, 1), Vector2(1, screen.y - 1), screen - 1.0f}) {
      EXPECT_TRUE(covered(corner));
    }
    // Checked at the clear centre and at a covered corner: even the pieces that hide the world
    // must not catch a press.
    EXPECT_EQ(ui->Raycast(world(), centre), nullptr);  // presses go through the scope
    EXPECT_EQ(ui->Raycast(world(), Vector2(1, 1)), nullptr);
  }
}

}  // namespace
}  // namespace nf::testing

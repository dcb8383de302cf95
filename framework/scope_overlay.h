// ScopeOverlay: the sight of a scoped gun. It sits on the player's camera rig (with
// ThirdPersonCamera and Crosshair); while the character aims a weapon whose aiming is
// WeaponAiming::Scope, a screen canvas covers the view — a black surround with a round
// view in its middle, the lens rim, and a duplex reticle: thick posts from the rim that
// thin to cross hairs, range ticks and a lit centre dot. Meanwhile the Crosshair's mark
// is covered and the held gun's view model is hidden. The scope shows only while the
// Crosshair is enabled, so the game's switch of the aiming mark (intro, pause, bullet
// view, the mission's end) switches the scope with it; un-aiming, a gun switch and death
// end the aim and take the scope away in the same frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace nf {

class Crosshair;
class ThirdPersonCamera;
class Transform;

class ScopeOverlay final : public Behaviour {
 public:
  // The screen is kScreenUnits canvas units high whatever its pixels; widths follow its shape.
  static constexpr float kScreenUnits = 720;
  // The round view is a polygon of this many sides, each under a pixel off the circle.
  static constexpr int kRoundViewSides = 96;

  float ViewDiameter = 0.92f;   // share of the screen's height the round view spans, 0.1–1
  float RimWidth = 6;           // canvas units of lens rim inside the surround, ≥ 0
  float LineWidth = 2;          // canvas units, the thin cross hairs
  float PostWidth = 8;          // canvas units, the thick posts
  float PostStart = 0.35f;      // share of the view's radius from the centre where the posts begin, 0–1
  int TicksPerArm = 3;          // range ticks on each thin arm, evenly spaced, 0–10
  float TickLength = 12;        // canvas units across the line
  float DotSize = 5;            // canvas units, side of the centre dot; 0 draws none
  Color SurroundColor{0, 0, 0, 1};
  Color RimColor{0.1f, 0.1f, 0.11f, 1};
  Color ReticleColor{0.02f, 0.02f, 0.02f, 1};
  Color DotColor{0.95f, 0.15f, 0.1f, 1};
  int SortingOrder = -10;       // below the HUD's canvases, which stay readable over it
  Ref<GameObject> ViewModel;    // hidden while the scope shows (the camera drawing the held gun), or none
  Ref<GameObject> Overlay;      // the scope's canvas; built when the component wakes if none is given

  // The scope covers the screen now.
  bool IsShown() const;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // Whether the scope should show this frame: scoping, with the crosshair (if any) on.
  bool Wanted() const;
  void Show(bool shown);
  GameObject& BuildOverlay();
  void AddRoundEdge(Transform& sight, float radius, float depth, Color color);
  void AddReticle(Transform& sight, float radius);

  Ref<ThirdPersonCamera> camera_;
  Ref<Crosshair> crosshair_;
};

}  // namespace nf

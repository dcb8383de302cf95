// GunSilencer: the silencer of one gun in the mission. When the mission starts (bound
// to the mission's start event, like UpgradeGunScript) it reads whether the armory
// fitted the gun's silencer — the stored gun name + "SilencerEnable", non-zero — and
// shows the silencer on the gun's model and muffles its shot, or hides it and leaves
// the open shot. The gun's name is its UpgradeGunScript's.
#pragma once

#include "engine/core/component.h"

namespace nf {

class GunShotSound;

class GunSilencer final : public Behaviour {
 public:
  Ref<GameObject> silencer;    // the silencer part of the gun's model, inactive in data
  Ref<GunShotSound> shotSound;  // the gun's shot, muffled while the silencer is fitted

  // Shows or hides the silencer as stored; calling it again changes nothing more.
  void FitStoredSilencer();
  bool fitted() const { return fitted_; }

 private:
  bool fitted_ = false;
};

}  // namespace nf

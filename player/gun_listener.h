// IGunListener: what a gun tells the other components of its object (sounds, muzzle
// flashes, animation) as it fires and loads. Every component on the gun's object that
// implements it hears every notice; each operation does nothing unless overridden.
#pragma once

namespace nf {

class IGunListener {
 public:
  virtual ~IGunListener() = default;
  virtual void OnEject() {}
  virtual void OnRechamber() {}
  virtual void OnPump() {}
  // A shot left the muzzle `delay` seconds into this frame's cycle.
  virtual void OnFire(float /*delay*/) {}
  virtual void OnEmptyFire() {}
  virtual void OnBulletLoad() {}
  virtual void OnFullyLoaded() {}
  virtual void OnBulletLoadStart() {}
  virtual void OnPumpStart() {}
  virtual void OnMagazineLoadStart() {}
};

}  // namespace nf

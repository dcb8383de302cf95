// ICharacterHealthListener: what the character's motor tells the components of its
// object when the character dies or comes back. The health component is one of them.
#pragma once

namespace nf {

class ICharacterHealthListener {
 public:
  virtual ~ICharacterHealthListener() = default;
  virtual void OnDead() = 0;
  virtual void OnResurrect() = 0;
};

}  // namespace nf

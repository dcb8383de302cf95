// CharacterName: the name a character shows on its health bar; without one, the bar
// shows the object's name.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace nf {

class CharacterName final : public Behaviour {
 public:
  std::string Name;  // display name; may be empty
};

}  // namespace nf

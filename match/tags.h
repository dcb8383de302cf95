// Tags: the two tag names the mission's objects carry, as constants. The component has no
// state; scenes may carry it, and code names the tags through it.
#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace nf {

class Tags final : public Behaviour {
 public:
  static constexpr std::string_view player = "Player";                  // the player's root object
  static constexpr std::string_view gameController = "GameController";  // the scene controller's object
};

}  // namespace nf

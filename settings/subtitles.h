// Subtitles: while the "Subtitles" setting is on, the caption of each sound that starts
// (the horror effects, the enemies' alerts: AudioSource::caption) shows on this object's
// Text for `holdSeconds` of real time, the latest over the earlier; off, the Text is empty.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace nf {

class Subtitles final : public Behaviour {
 public:
  float holdSeconds = 3;  // how long a caption stays, real seconds

  void Update() override;

 private:
  std::uint64_t shown_ = 0;  // number of the latest caption taken
  double until_ = 0;         // unscaled time at which the shown caption goes
};

}  // namespace nf

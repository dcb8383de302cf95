// AdNetworks: the two ad networks, installed in the world as a system by the program before
// the first frame (the local pair, or real SDKs later), so they outlive every component and
// stop with the world. AdsManager finds them with World::GetSystem<AdNetworks>().
#pragma once

#include "engine/core/frame_system.h"
#include "services/ads/main_ad_network.h"
#include "services/ads/video_ad_network.h"

namespace nf {

class AdNetworks : public FrameSystem {
 public:
  virtual MainAdNetwork& mainNetwork() = 0;
  virtual VideoAdNetwork& videoNetwork() = 0;
};

}  // namespace nf

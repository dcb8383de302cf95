// AdsMode: how the local ad networks behave for a run — fill every load, fill none, skip
// every rewarded video, or load slowly. The program parses it from `--ads MODE` and hands
// it to LocalAdNetworks.
#pragma once

#include <string_view>

#include "engine/core/status.h"

namespace nf {

enum class AdsMode {
  Fill,    // loads succeed after the normal latency
  NoFill,  // loads fail with the network's no-fill message; placements never get ready
  Skip,    // as Fill, but every rewarded video is skipped as soon as it can be
  Slow,    // as Fill, but loads take seconds
};

// "fill", "nofill", "skip" or "slow".
Result<AdsMode> ParseAdsMode(std::string_view text);
std::string_view AdsModeName(AdsMode mode);

}  // namespace nf

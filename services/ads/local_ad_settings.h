// LocalAdSettings: how the local ad networks behave beyond their mode — latencies, play
// lengths, the skip lead-in, the reward and the video placements. Read from the configuration's
// "ads.localNetworks" by LocalAdNetworks::Create; a key left out keeps its default.
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/status.h"

namespace nf {

// One placement of the local video network.
struct LocalPlacement {
  std::string id;         // the placement's name, e.g. "video"
  bool rewarded = false;  // a rewarded video: has a skip control, and the skip mode skips it
};

struct LocalAdSettings {
  double loadSeconds = 0.5;          // latency of a load [s, ≥ 0]; "loadSeconds"
  double slowLoadSeconds = 6;        // latency of a load in the slow mode [s, ≥ 0]; "slowLoadSeconds"
  double adSeconds = 5;              // play length of an interstitial or a video [s, > 0]; "adSeconds"
  double rewardedSeconds = 15;       // play length of a rewarded video [s, > 0]; "rewardedSeconds"
  double skipAfterSeconds = 3;       // a rewarded video's skip control shows after this [s, ≥ 0]; "skipAfterSeconds"
  std::string rewardType = "coins";  // what a finished rewarded video pays; "rewardType"
  double rewardAmount = 1;           // how much of it [≥ 0]; "rewardAmount"
  std::string noFillMessage = "No fill";   // the failed load's message; "noFillMessage"
  std::vector<LocalPlacement> placements;  // "placements": {"video": {"rewarded": false}, …}
};

// Reads "ads.localNetworks" (absent: all defaults); a value of the wrong kind or out of
// range is an error naming its key.
Result<LocalAdSettings> ReadLocalAdSettings(const Json& config);

}  // namespace nf

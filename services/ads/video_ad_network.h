// VideoAdNetwork: what the game asks of the video-ads network — initialise with a game id and
// a test flag, ask whether a placement is ready, get its content and show it, with or without
// a finish callback. AdsManager calls it; the local network or an SDK implements it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace nf {

// How a shown placement ended, as its finish callback hears it.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// What a placement holds at the moment it is asked for.
class PlacementContent {
 public:
  virtual ~PlacementContent() = default;
  // Whether the content is an ad that can be shown now.
  virtual bool isShowableAd() const = 0;
  // Shows the ad and forgets how it ends.
  virtual void Show() = 0;
  // Shows the ad; `finished` hears the result once, on the network's thread.
  virtual void Show(std::function<void(ShowResult)> finished) = 0;
};

class VideoAdNetwork {
 public:
  virtual ~VideoAdNetwork() = default;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsReady(std::string_view placementId) const = 0;
  // Never null; an unknown or unready placement gives content that is not showable.
  virtual std::unique_ptr<PlacementContent> GetPlacementContent(std::string_view placementId) = 0;
};

}  // namespace nf

// LocalVideoAdNetwork: the stand-in for the video-ads network. Placements get ready after the
// load latency (never with no fill), cover the LocalAdScreen when shown and load again after;
// finish callbacks come from the clock's thread. Made by LocalAdNetworks.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "services/ads/ads_mode.h"
#include "services/ads/local_ad_clock.h"
#include "services/ads/local_ad_screen.h"
#include "services/ads/local_ad_settings.h"
#include "services/ads/video_ad_network.h"

namespace nf {

class LocalVideoAdNetwork final : public VideoAdNetwork {
 public:
  // The clock, screen and settings outlive the network, and the clock is stopped before it goes.
  LocalVideoAdNetwork(LocalAdClock& clock, LocalAdScreen& screen, const LocalAdSettings& settings, AdsMode mode);

  // The first call counts; later ones change nothing, as with the real network.
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(std::string_view placementId) const override;
  std::unique_ptr<PlacementContent> GetPlacementContent(std::string_view placementId) override;

  // What Initialize was given, for tests and the report.
  std::string gameId() const;
  bool testMode() const;

 private:
  class LocalContent;
  struct Placement {
    LocalPlacement config;
    bool ready = false;
  };
  Placement* Find(std::string_view placementId);
  const Placement* Find(std::string_view placementId) const;
  // Loads the placement; it is ready after the latency unless the mode says no fill.
  void Load(const std::string& placementId);
  // Shows a ready placement; `finished` (may be empty) hears how it ended.
  void Show(const std::string& placementId, std::function<void(ShowResult)> finished);

  LocalAdClock& clock_;
  LocalAdScreen& screen_;
  const LocalAdSettings& settings_;
  const AdsMode mode_;
  mutable std::mutex mutex_;
  bool initialised_ = false;
  bool validGameId_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::vector<Placement> placements_;
};

}  // namespace nf

// LocalAdNetworks: the default pair of ad networks (the game's stand-ins for both SDKs), with
// the screen their ads cover and the clock they run on. The program adds it to the world
// before the first frame; the ad service finds it as AdNetworks, the renderer reads screen().
// As a phone pauses an app under an SDK's full-screen ad, a shown ad holds the world in its
// platform pause (PlatformPauseReason::AdCovers) from the moment it covers the screen until
// the frame after it has left; the ad's clock, events and drawing go on meanwhile.
#pragma once

#include <memory>

#include "services/ads/ad_networks.h"
#include "services/ads/ads_mode.h"
#include "services/ads/local_ad_clock.h"
#include "services/ads/local_ad_screen.h"
#include "services/ads/local_ad_settings.h"
#include "services/ads/local_main_ad_network.h"
#include "services/ads/local_video_ad_network.h"

namespace nf {

struct LocalAdNetworksOptions {
  AdsMode mode = AdsMode::Fill;  // --ads
  // Window runs: the networks work on a worker thread on the wall clock. Headless runs:
  // they count frames on the main thread, so a run is always the same.
  bool workerThread = false;
  // Nobody watches (headless): ads close themselves once played out.
  bool automaticViewer = true;
  double frameSeconds = 1.0 / 60.0;  // the headless frame time [s, > 0]; unused with the worker thread
};

class LocalAdNetworks final : public AdNetworks {
 public:
  LocalAdNetworks(const LocalAdNetworksOptions& options, LocalAdSettings settings);
  // Reads "ads.localNetworks" from the configuration (see local_ad_settings.h).
  static Result<std::unique_ptr<LocalAdNetworks>> Create(const Json& config, const LocalAdNetworksOptions& options);
  // Stops the clock first: its work refers to the networks and the screen.
  ~LocalAdNetworks() override;

  MainAdNetwork& mainNetwork() override { return main_; }
  VideoAdNetwork& videoNetwork() override { return video_; }
  LocalMainAdNetwork& localMainNetwork() { return main_; }
  LocalVideoAdNetwork& localVideoNetwork() { return video_; }
  LocalAdScreen& screen() { return screen_; }

  // The world is paused while an ad covers the screen.
  void BeginFrame(World& world) override;
  // Counts the frame on the headless clock.
  void EndFrame(World& world) override;

 private:
  const LocalAdNetworksOptions options_;
  const LocalAdSettings settings_;
  std::unique_ptr<LocalAdClock> clock_;
  LocalAdScreen screen_;
  LocalMainAdNetwork main_;
  LocalVideoAdNetwork video_;
  World* world_ = nullptr;  // the world whose frames run this system; known from the first frame
};

}  // namespace nf

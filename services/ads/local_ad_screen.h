// LocalAdScreen: what the local networks put on the screen — the banner strip, and one
// full-screen ad at a time with its countdown and close or skip control. The renderer reads
// overlay() and banner(); the window's input calls Close() and Skip() for the person watching.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "services/ads/ads_mode.h"
#include "services/ads/local_ad_clock.h"
#include "services/ads/local_ad_settings.h"
#include "services/ads/main_ad_network.h"

namespace nf {

enum class AdKind { Interstitial, Video, RewardedVideo };

// The full-screen ad as the renderer draws it.
struct AdOverlay {
  AdKind kind = AdKind::Interstitial;
  double secondsLeft = 0;       // until the ad has played out [s, ≥ 0]
  bool closeAvailable = false;  // the close control shows: the ad has played out
  bool skipAvailable = false;   // the skip control shows: a rewarded video past its lead-in, still playing
};

// The banner strip as the renderer draws it.
struct BannerOverlay {
  AdPosition position = AdPosition::Top;
  AdSize size = AdSize::SmartBanner;
};

// How the network that showed an ad hears what became of it, on the clock's thread.
struct AdShowingHandlers {
  std::function<void()> playedOut;         // the ad reached its end (a rewarded video pays now)
  std::function<void(bool skipped)> left;  // the ad left the screen: skipped, or closed after playing out
};

class LocalAdScreen {
 public:
  // `automaticViewer`: nobody watches (headless), so an ad that has played out closes
  // itself. In the skip mode every rewarded video is skipped once its skip control shows.
  LocalAdScreen(LocalAdClock& clock, const LocalAdSettings& settings, AdsMode mode, bool automaticViewer);

  // Puts an ad on the screen and starts its countdown; false when another ad covers it.
  // The cover listener hears of it at once, on the caller's thread.
  bool Cover(AdKind kind, AdShowingHandlers handlers);
  void SetCoverListener(std::function<void()> listener) { coverListener_ = std::move(listener); }
  std::optional<AdOverlay> overlay() const;
  // The person's controls; each does nothing unless its control shows.
  void Close();
  void Skip();

  // The banner of `bannerId` shows (or, with nothing, leaves if it is the one showing).
  void SetBanner(uint64_t bannerId, std::optional<BannerOverlay> banner);
  std::optional<BannerOverlay> banner() const;

 private:
  struct Showing {
    uint64_t id;
    AdKind kind;
    double endsAt;  // on the clock
    bool skipAvailable;
    bool playedOut;
    AdShowingHandlers handlers;
  };
  void OnSkipAvailable(uint64_t id);
  void OnPlayedOut(uint64_t id);
  void Leave(uint64_t id, bool skipped);

  LocalAdClock& clock_;
  const LocalAdSettings& settings_;
  const AdsMode mode_;
  const bool automaticViewer_;
  mutable std::mutex mutex_;
  std::optional<Showing> showing_;
  uint64_t lastShowingId_ = 0;
  uint64_t bannerId_ = 0;
  std::optional<BannerOverlay> banner_;
  std::function<void()> coverListener_;
};

}  // namespace nf

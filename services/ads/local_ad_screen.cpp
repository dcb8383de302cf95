/*
 * Runs one full-screen ad at a time, driven by the clock. Cover stores the showing and schedules
 * its skip and end points; those steps, or a person's Close or Skip, lead to Leave, which empties
 * the slot and tells the network. The mutex guards the showing and the banner, and handlers are
 * called with it released, since they may come back into this class.
 */
#include "services/ads/local_ad_screen.h"

#include <algorithm>

namespace nf {

LocalAdScreen::LocalAdScreen(LocalAdClock& clock, const LocalAdSettings& settings, AdsMode mode, bool automaticViewer)
    : clock_(clock), settings_(settings), mode_(mode), automaticViewer_(automaticViewer) {}

bool LocalAdScreen::Cover(AdKind kind, AdShowingHandlers handlers) {
  const bool rewarded = kind == AdKind::RewardedVideo;
  const double length = rewarded ? settings_.rewardedSeconds : settings_.adSeconds;
  uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    if (showing_) return false;
    id = ++lastShowingId_;
    showing_ = Showing{id, kind, clock_.Now() + length, false, false, std::move(handlers)};
  }
  // By default a rewarded video offers its skip after 3 s and plays out at 15 s. If it is skipped
  // at 3 s, the end step still fires at 15 s, and the id keeps it from touching a later ad.
  if (rewarded) clock_.After(settings_.skipAfterSeconds, [this, id] { OnSkipAvailable(id); });
  clock_.After(length, [this, id] { OnPlayedOut(id); });
  if (coverListener_) coverListener_();
  return true;
}

std::optional<AdOverlay> LocalAdScreen::overlay() const {
  std::lock_guard lock(mutex_);
  if (!showing_) return std::nullopt;
  // The clock can pass endsAt before the ad leaves, so the countdown is held at 0.
  return AdOverlay{showing_->kind, std::max(0.0, showing_->endsAt - clock_.Now()), showing_->playedOut,
                   showing_->skipAvailable};
}

void LocalAdScreen::Close() {
  uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    if (!showing_ || !showing_->playedOut) return;
    id = showing_->id;
  }
  // Leaving goes through the clock so that the handler runs on the clock's thread; after a double
  // tap the second Leave no longer finds the id.
  clock_.After(0, [this, id] { Leave(id, false); });
}

void LocalAdScreen::Skip() {
  uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    if (!showing_ || !showing_->skipAvailable) return;
    id = showing_->id;
  }
  clock_.After(0, [this, id] { Leave(id, true); });
}

void LocalAdScreen::OnSkipAvailable(uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    if (!showing_ || showing_->id != id || showing_->playedOut) return;
    showing_->skipAvailable = true;
  }
  if (mode_ == AdsMode::Skip) Leave(id, true);
}

void LocalAdScreen::OnPlayedOut(uint64_t id) {
  std::function<void()> playedOut;
  {
    std::lock_guard lock(mutex_);
    if (!showing_ || showing_->id != id) return;
    showing_->playedOut = true;
    showing_->skipAvailable = false;
    playedOut = showing_->handlers.playedOut;
  }
  if (playedOut) playedOut();
  // The stand-in viewer taps close a moment later, as a person would.
  if (automaticViewer_) clock_.After(0, [this, id] { Leave(id, false); });
}

void LocalAdScreen::Leave(uint64_t id, bool skipped) {
  std::function<void(bool)> left;
  {
    std::lock_guard lock(mutex_);
    if (!showing_ || showing_->id != id) return;
    // A skip that arrives after the end counts as a close.
    skipped = skipped && !showing_->playedOut;
    // The slot is emptied before the handler runs, so the handler can already show another ad.
    left = std::move(showing_->handlers.left);
    showing_.reset();
  }
  if (left) left(skipped);
}

void LocalAdScreen::SetBanner(uint64_t bannerId, std::optional<BannerOverlay> banner) {
  std::lock_guard lock(mutex_);
  // The latest banner wins: once banner 2 has replaced banner 1, clearing 1 changes nothing, and
  // clearing 2 leaves the strip empty.
  if (banner) {
    bannerId_ = bannerId;
    banner_ = banner;
  } else if (bannerId_ == bannerId) {
    banner_.reset();
  }
}

std::optional<BannerOverlay> LocalAdScreen::banner() const {
  std::lock_guard lock(mutex_);
  return banner_;
}

}  // namespace nf

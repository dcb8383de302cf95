/*
 * Simulates a video-ads network on a local clock and screen. Initialize schedules a load for each
 * configured placement; when the clock runs that load the placement becomes ready; Show uses the
 * readiness up, covers the screen and, once the ad ends, schedules the next load. Callers and the
 * clock's work share the placement list, so the ready flags are read and written under mutex_.
 * Finish callbacks are called without that lock.
 */
#include "services/ads/local_video_ad_network.h"

#include <algorithm>
#include <cctype>

namespace nf {
namespace {

// One body for both Find overloads: the result comes out const for a const list. The pointer stays
// good because placements_ is filled in the constructor and not resized after.
template <class Placements>
auto* FindPlacement(Placements& placements, std::string_view placementId) {
  auto found =
      std::find_if(placements.begin(), placements.end(), [&](const auto& p) { return p.config.id == placementId; });
  return found == placements.end() ? nullptr : &*found;
}

}  // namespace

// Keeps the readiness seen when it was taken, while network_.Show checks again: content taken as
// showable still ends in Failed if another show used the placement up first.
class LocalVideoAdNetwork::LocalContent final : public PlacementContent {
 public:
  LocalContent(LocalVideoAdNetwork& network, std::string placementId, bool showable)
      : network_(network), placementId_(std::move(placementId)), showable_(showable) {}
  bool isShowableAd() const override { return showable_; }
  void Show() override { network_.Show(placementId_, {}); }
  void Show(std::function<void(ShowResult)> finished) override { network_.Show(placementId_, std::move(finished)); }

 private:
  LocalVideoAdNetwork& network_;
  const std::string placementId_;
  const bool showable_;  // the placement was ready when the content was taken
};

LocalVideoAdNetwork::LocalVideoAdNetwork(LocalAdClock& clock, LocalAdScreen& screen, const LocalAdSettings& settings,
                                         AdsMode mode)
    : clock_(clock), screen_(screen), settings_(settings), mode_(mode) {
  for (const LocalPlacement& placement : settings.placements) placements_.push_back({placement});
}

void LocalVideoAdNetwork::Initialize(const std::string& gameId, bool testMode) {
  std::vector<std::string> toLoad;
  {
    std::lock_guard lock(mutex_);
    if (initialised_) return;
    initialised_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    // all_of is true for an empty range, so emptiness is tested apart. "1234" passes, "12a4" does
    // not; the cast is needed because isdigit is undefined for negative char values.
    validGameId_ = !gameId.empty() && std::all_of(gameId.begin(), gameId.end(),
                                                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (!validGameId_) return;
    for (const Placement& placement : placements_) toLoad.push_back(placement.config.id);
  }
  for (const std::string& id : toLoad) Load(id);
}

bool LocalVideoAdNetwork::IsReady(std::string_view placementId) const {
  std::lock_guard lock(mutex_);
  const Placement* placement = Find(placementId);
  return placement && placement->ready;
}

std::unique_ptr<PlacementContent> LocalVideoAdNetwork::GetPlacementContent(std::string_view placementId) {
  return std::make_unique<LocalContent>(*this, std::string(placementId), IsReady(placementId));
}

std::string LocalVideoAdNetwork::gameId() const {
  std::lock_guard lock(mutex_);
  return gameId_;
}

bool LocalVideoAdNetwork::testMode() const {
  std::lock_guard lock(mutex_);
  return testMode_;
}

LocalVideoAdNetwork::Placement* LocalVideoAdNetwork::Find(std::string_view placementId) {
  return FindPlacement(placements_, placementId);
}

const LocalVideoAdNetwork::Placement* LocalVideoAdNetwork::Find(std::string_view placementId) const {
  return FindPlacement(placements_, placementId);
}

void LocalVideoAdNetwork::Load(const std::string& placementId) {
  if (mode_ == AdsMode::NoFill) return;
  double latency = mode_ == AdsMode::Slow ? settings_.slowLoadSeconds : settings_.loadSeconds;
  clock_.After(latency, [this, placementId] {
    std::lock_guard lock(mutex_);
    if (Placement* placement = Find(placementId)) placement->ready = true;
  });
}

void LocalVideoAdNetwork::Show(const std::string& placementId, std::function<void(ShowResult)> finished) {
  auto fail = [&] {
    // finished is copied into the work, which runs on the clock and not under mutex_.
    if (finished) clock_.After(0, [finished] { finished(ShowResult::Failed); });
  };
  AdKind kind = AdKind::Video;
  {
    std::lock_guard lock(mutex_);
    Placement* placement = Find(placementId);
    if (!placement || !placement->ready) return fail();
    // Claimed under the lock, before the screen is asked, so a second Show of the same placement
    // fails instead of showing it twice.
    placement->ready = false;
    if (placement->config.rewarded) kind = AdKind::RewardedVideo;
  }
  AdShowingHandlers handlers{{}, [this, placementId, finished](bool skipped) {
                               // The reload is scheduled before finished is told; ready stays
                               // false until its latency has passed.
                               Load(placementId);
                               if (finished) finished(skipped ? ShowResult::Skipped : ShowResult::Finished);
                             }};
  if (screen_.Cover(kind, std::move(handlers))) return;
  {
    std::lock_guard lock(mutex_);
    Find(placementId)->ready = true;  // another ad covers the screen: the placement stays ready
  }
  fail();
}

}  // namespace nf

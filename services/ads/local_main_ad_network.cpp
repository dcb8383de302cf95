/*
 * Simulates a network's banners, interstitials and rewarded video. PlanLoad settles a load's
 * latency and failure at the time of the call, and the outcome arrives later through the clock.
 * Showing takes the loaded ad, covers the screen and reports back through handlers and further
 * clock work. Each ad object keeps its state in a shared block that those closures also hold, so
 * it may be destroyed while work is pending; the destroyed flag then silences that work. Events
 * are raised on the clock's thread, with the state mutex released.
 */
#include "services/ads/local_main_ad_network.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace nf {
namespace {

// isdigit needs a value in the range of unsigned char, hence the cast. Empty text counts as all
// digits; IsValidId rules that case out by checking the length first.
bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A load goes from Idle to Loading to Loaded, or back to Idle when it fails. Showing an
// interstitial or rewarded video uses the load up and returns to Idle, while a banner stays
// Loaded.
enum class AdLoad { Idle, Loading, Loaded };

// The load state of one ad object and its events, shared with the work its loads and
// showings leave on the clock, so that work finds it even after the object is gone.
template <class Events>
struct AdState {
  // Guards load and destroyed, and a banner's shown.
  std::mutex mutex;
  Events events;
  AdLoad load = AdLoad::Idle;
  bool destroyed = false;  // raises nothing more
};

// A banner also knows whether it was asked to show and where it goes on the screen.
struct BannerState : AdState<AdViewEvents> {
  BannerState(LocalAdScreen& s, uint64_t i, BannerOverlay o) : screen(s), id(i), overlay(o) {}
  LocalAdScreen& screen;
  const uint64_t id;
  const BannerOverlay overlay;
  bool shown = false;
};

// Puts the banner on the screen while it is shown and loaded, takes it off otherwise.
void RefreshBanner(BannerState& state) {
  // The lock is held across SetBanner so that a hide on one thread and a finished load on another
  // cannot publish their results in the wrong order. SetBanner takes the screen's mutex, so code
  // holding that one must not call this.
  std::lock_guard lock(state.mutex);
  bool visible = !state.destroyed && state.shown && state.load == AdLoad::Loaded;
  state.screen.SetBanner(state.id, visible ? std::optional(state.overlay) : std::nullopt);
}

// Starts a load unless one is under way or done; the outcome arrives after the latency.
template <class State>
void StartLoad(const std::shared_ptr<State>& state, LocalAdClock& clock, LocalMainAdNetwork::LoadPlan plan,
               void (*onLoaded)(State&) = nullptr) {
  {
    std::lock_guard lock(state->mutex);
    if (state->destroyed || state->load != AdLoad::Idle) return;
    state->load = AdLoad::Loading;
  }
  // The closure shares ownership of the state and carries the planned failure, so calling
  // Initialize during the latency does not rescue this load.
  clock.After(plan.latencySeconds, [state, failure = std::move(plan.failure), onLoaded] {
    {
      std::lock_guard lock(state->mutex);
      if (state->destroyed) return;
      // A failure returns to Idle before its event is raised, so the handler can start a new load
      // at once.
      state->load = failure ? AdLoad::Idle : AdLoad::Loaded;
    }
    if (failure) {
      state->events.failedToLoad.Raise(*failure);
      return;
    }
    // The banner state is refreshed on the screen before the handlers hear of the load.
    if (onLoaded) onLoaded(*state);
    state->events.loaded.Raise();
  });
}

template <class State>
bool IsLoaded(State& state) {
  std::lock_guard lock(state.mutex);
  return !state.destroyed && state.load == AdLoad::Loaded;
}

// Takes the loaded ad for a showing: true once, then the object must load again.
template <class State>
bool TakeLoaded(State& state) {
  // Check and change happen under one lock, so two calls to Show cannot both use one load.
  std::lock_guard lock(state.mutex);
  if (state.destroyed || state.load != AdLoad::Loaded) return false;
  state.load = AdLoad::Idle;
  return true;
}

// Gives a taken ad back when the screen was covered by another one.
template <class State>
void PutBack(State& state) {
  std::lock_guard lock(state.mutex);
  state.load = AdLoad::Loaded;
}

template <class State>
bool IsDestroyed(State& state) {
  std::lock_guard lock(state.mutex);
  return state.destroyed;
}

template <class State>
void MarkDestroyed(State& state) {
  std::lock_guard lock(state.mutex);
  state.destroyed = true;
}

}  // namespace

// ---- banner ----

class LocalMainAdNetwork::LocalBanner final : public BannerView {
 public:
  LocalBanner(LocalMainAdNetwork& network, uint64_t id, std::string adUnitId, AdSize size, AdPosition position)
      : network_(network),
        adUnitId_(std::move(adUnitId)),
        state_(std::make_shared<BannerState>(network.screen_, id, BannerOverlay{position, size})) {}
  // Destroy reaches the screen through RefreshBanner, so the screen must outlive the banner.
  ~LocalBanner() override { Destroy(); }

  void LoadAd(const AdRequest&) override {
    // Nothing returns a banner to Idle after a success, so LoadAd on a loaded banner does nothing.
    StartLoad<BannerState>(state_, network_.clock_, network_.PlanLoad(adUnitId_), &RefreshBanner);
  }
  void Show() override { SetShown(true); }
  void Hide() override { SetShown(false); }
  void Destroy() override {
    // Marking comes first so that the refresh sees the banner as not visible and clears it from
    // the strip.
    MarkDestroyed(*state_);
    RefreshBanner(*state_);
  }
  AdViewEvents& events() override { return state_->events; }

 private:
  // A Show before the load is done is remembered, and the banner appears when the load completes.
  void SetShown(bool shown) {
    {
      std::lock_guard lock(state_->mutex);
      state_->shown = shown;
    }
    RefreshBanner(*state_);
  }

  LocalMainAdNetwork& network_;
  const std::string adUnitId_;
  std::shared_ptr<BannerState> state_;
};

// ---- interstitial ----

class LocalMainAdNetwork::LocalInterstitial final : public InterstitialAd {
 public:
  LocalInterstitial(LocalMainAdNetwork& network, std::string adUnitId)
      : network_(network), adUnitId_(std::move(adUnitId)) {}
  ~LocalInterstitial() override { Destroy(); }

  void LoadAd(const AdRequest&) override { StartLoad(state_, network_.clock_, network_.PlanLoad(adUnitId_)); }
  // The nf:: qualifier picks the template above; unqualified, the name would find this member.
  bool IsLoaded() const override { return nf::IsLoaded(*state_); }
  void Show() override {
    if (!TakeLoaded(*state_)) return;
    auto state = state_;
    AdShowingHandlers handlers{{}, [state](bool) {
                                 if (!IsDestroyed(*state)) state->events.closed.Raise();
                               }};
    if (!network_.screen_.Cover(AdKind::Interstitial, std::move(handlers))) {
      PutBack(*state_);  // another ad covers the screen: this one waits for a later showing
      return;
    }
    // The opened event goes through the clock so that it is not raised inside the caller's Show.
    network_.clock_.After(0, [state] {
      if (!IsDestroyed(*state)) state->events.opened.Raise();
    });
  }
  void Destroy() override { MarkDestroyed(*state_); }
  AdViewEvents& events() override { return state_->events; }

 private:
  LocalMainAdNetwork& network_;
  const std::string adUnitId_;
  std::shared_ptr<AdState<AdViewEvents>> state_ = std::make_shared<AdState<AdViewEvents>>();
};

// ---- rewarded video ----

class LocalMainAdNetwork::LocalRewardedVideo final : public RewardBasedVideoAd {
 public:
  explicit LocalRewardedVideo(LocalMainAdNetwork& network) : network_(network) {}
  ~LocalRewardedVideo() override { MarkDestroyed(*state_); }

  void LoadAd(const AdRequest&, const std::string& adUnitId) override {
    StartLoad(state_, network_.clock_, network_.PlanLoad(adUnitId));
  }
  bool IsLoaded() const override { return nf::IsLoaded(*state_); }
  void Show() override {
    if (!TakeLoaded(*state_)) return;
    auto state = state_;
    Reward reward{network_.settings_.rewardType, network_.settings_.rewardAmount};
    // The reward is paid when the video plays out, not when it closes. With the default settings a
    // skip at 3 s raises closed without rewarded, and a full run raises rewarded at 15 s and
    // closed after it.
    AdShowingHandlers handlers{[state, reward] {
                                 if (!IsDestroyed(*state)) state->events.rewarded.Raise(reward);
                               },
                               [state](bool) {
                                 if (!IsDestroyed(*state)) state->events.closed.Raise();
                               }};
    if (!network_.screen_.Cover(AdKind::RewardedVideo, std::move(handlers))) {
      PutBack(*state_);
      return;
    }
    network_.clock_.After(0, [state] {
      if (IsDestroyed(*state)) return;
      state->events.opened.Raise();
      state->events.started.Raise();
    });
  }
  RewardBasedVideoEvents& events() override { return state_->events; }

 private:
  LocalMainAdNetwork& network_;
  std::shared_ptr<AdState<RewardBasedVideoEvents>> state_ = std::make_shared<AdState<RewardBasedVideoEvents>>();
};

// ---- the network ----

bool LocalMainAdNetwork::IsValidId(std::string_view id, char separator) {
  constexpr size_t kPublisherDigits = 16;
  constexpr size_t kNumberDigits = 10;
  const size_t prefix = kIdPrefix.size();
  // The length test comes first because the later tests index into the text: 16 digits, the
  // separator and 10 digits make 27 characters after the prefix.
  if (id.size() != prefix + kPublisherDigits + 1 + kNumberDigits) return false;
  return id.substr(0, prefix) == kIdPrefix && AllDigits(id.substr(prefix, kPublisherDigits)) &&
         id[prefix + kPublisherDigits] == separator && AllDigits(id.substr(prefix + kPublisherDigits + 1));
}

LocalMainAdNetwork::LocalMainAdNetwork(LocalAdClock& clock, LocalAdScreen& screen, const LocalAdSettings& settings,
                                       AdsMode mode)
    : clock_(clock),
      screen_(screen),
      settings_(settings),
      mode_(mode),
      rewardedVideo_(std::make_unique<LocalRewardedVideo>(*this)) {}

LocalMainAdNetwork::~LocalMainAdNetwork() = default;

// The id is stored unchecked; a malformed one shows up as the failure of each later load.
void LocalMainAdNetwork::Initialize(const std::string& appId) {
  std::lock_guard lock(mutex_);
  appId_ = appId;
}

std::unique_ptr<BannerView> LocalMainAdNetwork::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                                 AdPosition position) {
  uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and are not reused, so the screen can tell a replaced banner from the one
    // showing.
    id = ++lastBannerId_;
  }
  return std::make_unique<LocalBanner>(*this, id, adUnitId, size, position);
}

std::unique_ptr<InterstitialAd> LocalMainAdNetwork::CreateInterstitial(const std::string& adUnitId) {
  return std::make_unique<LocalInterstitial>(*this, adUnitId);
}

RewardBasedVideoAd& LocalMainAdNetwork::RewardBasedVideo() { return *rewardedVideo_; }

LocalMainAdNetwork::LoadPlan LocalMainAdNetwork::PlanLoad(const std::string& adUnitId) const {
  LoadPlan plan{mode_ == AdsMode::Slow ? settings_.slowLoadSeconds : settings_.loadSeconds, std::nullopt};
  std::lock_guard lock(mutex_);
  // The first matching cause wins, so a bad id is reported as such even in the NoFill mode.
  // Failures also wait for the planned latency, by default 0.5 s, or 6 s in the Slow mode.
  if (!appId_) {
    plan.failure = "The network is not initialised: call Initialize with the application id first.";
  } else if (!IsValidId(*appId_, '~')) {
    plan.failure = "Invalid application id \"" + *appId_ + "\".";
  } else if (!IsValidId(adUnitId, '/')) {
    plan.failure = "Invalid ad unit id \"" + adUnitId + "\".";
  } else if (mode_ == AdsMode::NoFill) {
    plan.failure = settings_.noFillMessage;
  }
  return plan;
}

}  // namespace nf

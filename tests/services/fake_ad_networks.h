// A scripted pair of ad networks for the ad service's tests: every call the service
// makes is written to a journal, and the test decides what is loaded or ready and
// raises the networks' events (from any thread) itself.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/ads/ad_networks.h"

namespace nf::testing {

// The nested fakes keep no state of their own beyond an id or a flag; they write to the members
// here through a reference. This object must therefore stay in place and outlive every ad created
// from it.
class FakeAdNetworks final : public AdNetworks {
 public:
  // A banner or an interstitial as the service created it.
  struct Ad {
    std::string unitId;
    bool loaded = false;  // set by the test; an interstitial's Show clears it
    // Requests pile up in the order of the loads, so a test can look at each one. A load does not
    // set loaded.
    std::vector<AdRequest> requests;
    // The service subscribes here through events(), and the test raises the same events on this
    // object.
    AdViewEvents events;
  };
  // There is only one of these, since the network hands out a single rewarded video that is loaded
  // again and again.
  struct Rewarded {
    bool loaded = false;                                   // set by the test; Show clears it
    std::vector<std::pair<AdRequest, std::string>> loads;  // request and ad-unit id
    RewardBasedVideoEvents events;
  };

  std::vector<std::string> journal;                // "interstitial.Show", "video.Show video", …
  // Shared with the handle the service owns, so a test can still read an ad or raise its events
  // after the service has let the handle go.
  std::vector<std::shared_ptr<Ad>> banners;        // in creation order
  std::vector<std::shared_ptr<Ad>> interstitials;  // in creation order
  Rewarded rewarded;
  // std::less<> lets IsReady look up a string_view without building a string. An id that is not in
  // the map counts as not ready.
  std::map<std::string, bool, std::less<>> ready;                // video placements ready, by id
  // Show only stores the callback. The test calls it with the result it wants, when it wants.
  std::vector<std::function<void(ShowResult)>> finishCallbacks;  // of shows with a callback

  MainAdNetwork& mainNetwork() override { return main_; }
  VideoAdNetwork& videoNetwork() override { return video_; }

  size_t Count(std::string_view entry) const {
    size_t n = 0;
    // Only whole lines count: "rewarded.Load" does not match "rewarded.Load some-id". The
    // comparison adds 0 or 1.
    for (const std::string& line : journal) n += line == entry;
    return n;
  }

 private:
  class FakeBanner final : public BannerView {
   public:
    FakeBanner(FakeAdNetworks& fake, std::shared_ptr<Ad> ad) : fake_(fake), ad_(std::move(ad)) {}
    void LoadAd(const AdRequest& request) override {
      ad_->requests.push_back(request);
      fake_.journal.push_back("banner.Load");
    }
    void Show() override { fake_.journal.push_back("banner.Show"); }
    void Hide() override { fake_.journal.push_back("banner.Hide"); }
    void Destroy() override { fake_.journal.push_back("banner.Destroy"); }
    AdViewEvents& events() override { return ad_->events; }

   private:
    FakeAdNetworks& fake_;
    std::shared_ptr<Ad> ad_;
  };

  class FakeInterstitial final : public InterstitialAd {
   public:
    FakeInterstitial(FakeAdNetworks& fake, std::shared_ptr<Ad> ad) : fake_(fake), ad_(std::move(ad)) {}
    void LoadAd(const AdRequest& request) override {
      ad_->requests.push_back(request);
      fake_.journal.push_back("interstitial.Load");
    }
    bool IsLoaded() const override { return ad_->loaded; }
    void Show() override {
      fake_.journal.push_back("interstitial.Show");
      // A shown ad is used up, so the test must set loaded again before the next show. Show does
      // not look at the flag first, which means a show of an unloaded ad is in the journal too.
      ad_->loaded = false;
    }
    // Only the call is noted; the ad stays in the list of interstitials for the test to inspect.
    void Destroy() override { fake_.journal.push_back("interstitial.Destroy"); }
    AdViewEvents& events() override { return ad_->events; }

   private:
    FakeAdNetworks& fake_;
    std::shared_ptr<Ad> ad_;
  };

  class FakeRewarded final : public RewardBasedVideoAd {
   public:
    explicit FakeRewarded(FakeAdNetworks& fake) : fake_(fake) {}
    void LoadAd(const AdRequest& request, const std::string& adUnitId) override {
      fake_.rewarded.loads.emplace_back(request, adUnitId);
      fake_.journal.push_back("rewarded.Load " + adUnitId);
    }
    bool IsLoaded() const override { return fake_.rewarded.loaded; }
    void Show() override {
      fake_.journal.push_back("rewarded.Show");
      fake_.rewarded.loaded = false;
    }
    RewardBasedVideoEvents& events() override { return fake_.rewarded.events; }

   private:
    FakeAdNetworks& fake_;
  };

  class FakeMain final : public MainAdNetwork {
   public:
    explicit FakeMain(FakeAdNetworks& fake) : fake_(fake), rewarded_(fake) {}
    void Initialize(const std::string& appId) override { fake_.journal.push_back("main.Initialize " + appId); }
    // The size is ignored and does not reach the journal. Any position other than Top is written
    // as "bottom".
    std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize, AdPosition position) override {
      fake_.journal.push_back(std::string("banner.Create ") + adUnitId +
                              (position == AdPosition::Top ? " top" : " bottom"));
      // The list and the returned handle share one Ad, so what the test sets on banners.back() is
      // what the service sees.
      fake_.banners.push_back(std::make_shared<Ad>());
      fake_.banners.back()->unitId = adUnitId;
      return std::make_unique<FakeBanner>(fake_, fake_.banners.back());
    }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override {
      fake_.journal.push_back("interstitial.Create " + adUnitId);
      fake_.interstitials.push_back(std::make_shared<Ad>());
      fake_.interstitials.back()->unitId = adUnitId;
      return std::make_unique<FakeInterstitial>(fake_, fake_.interstitials.back());
    }
    // The same object on every call, so subscriptions and the loaded flag carry over from one
    // video to the next.
    RewardBasedVideoAd& RewardBasedVideo() override { return rewarded_; }

   private:
    FakeAdNetworks& fake_;
    FakeRewarded rewarded_;
  };

  class FakeContent final : public PlacementContent {
   public:
    // showable is fixed when the content is made. Changing ready afterwards affects the next
    // content, not this one.
    FakeContent(FakeAdNetworks& fake, std::string placementId, bool showable)
        : fake_(fake), placementId_(std::move(placementId)), showable_(showable) {}
    bool isShowableAd() const override { return showable_; }
    void Show() override {
      fake_.journal.push_back("video.Show " + placementId_);
      // The placement is used up by the show and stays unready until the test sets it again. An id
      // not yet in the map is added as false.
      fake_.ready[placementId_] = false;
    }
    void Show(std::function<void(ShowResult)> finished) override {
      fake_.journal.push_back("video.ShowWithCallback " + placementId_);
      fake_.ready[placementId_] = false;
      fake_.finishCallbacks.push_back(std::move(finished));
    }

   private:
    FakeAdNetworks& fake_;
    std::string placementId_;
    bool showable_;
  };

  class FakeVideo final : public VideoAdNetwork {
   public:
    explicit FakeVideo(FakeAdNetworks& fake) : fake_(fake) {}
    void Initialize(const std::string& gameId, bool testMode) override {
      fake_.journal.push_back("video.Initialize " + gameId + (testMode ? " test" : " live"));
    }
    bool IsReady(std::string_view placementId) const override {
      // find rather than operator[], which would add the id and can't be used in a const method.
      auto found = fake_.ready.find(placementId);
      return found != fake_.ready.end() && found->second;
    }
    // Content is returned for unknown or unready ids as well, never null; isShowableAd tells them
    // apart.
    std::unique_ptr<PlacementContent> GetPlacementContent(std::string_view placementId) override {
      return std::make_unique<FakeContent>(fake_, std::string(placementId), IsReady(placementId));
    }

   private:
    FakeAdNetworks& fake_;
  };

  // Declared last, so the journal and the lists exist before the networks are built and are
  // destroyed after them. The constructors only store the reference.
  FakeMain main_{*this};
  FakeVideo video_{*this};
};

}  // namespace nf::testing

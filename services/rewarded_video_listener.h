// What the ad service tells the scene controller that asked for a rewarded video. The mission
// and armory controllers implement the two listeners below; AdsManager finds the active scene's
// one by that type (the mission's when the mission is active, the armory's otherwise).
#pragma once

namespace nf {

class RewardedVideoListener {
 public:
  // No video of either network could be shown now. While the service waits for the
  // video network it says so every frame; a controller reacts once per request.
  virtual void VideoNotAvailable() = 0;
  // A rewarded video played to its end: pay the reward.
  virtual void GiveRewardedVideoReward() = 0;

 protected:
  ~RewardedVideoListener() = default;
};

// The mission controller: a skipped revive video fails the mission.
class MissionRewardedVideoListener : public RewardedVideoListener {
 public:
  virtual void ShowFailedPanel() = 0;

 protected:
  ~MissionRewardedVideoListener() = default;
};

// The armory controller: a skipped free-cash video asks the player to watch it through.
class ArmoryRewardedVideoListener : public RewardedVideoListener {
 public:
  virtual void WatchFullVideo() = 0;

 protected:
  ~ArmoryRewardedVideoListener() = default;
};

}  // namespace nf

#pragma once
// The mobile advertising service as the game uses it: readiness queries and the formats it
// shows. A front end installs one; with none installed ads may not be shown and nothing is
// ready. Every completion callback arrives on the main thread, once, after the ad has closed.

#include <functional>

namespace eng {

class AdService {
 public:
  virtual ~AdService() = default;

  /// Prepares the formats; `ready` runs once when the service can show ads.
  virtual void initialise(std::function<void()> ready) = 0;
  /// A banner at the bottom of the screen, adaptive size, for the rest of the run.
  virtual void showBanner() = 0;
  /// Shown when one is ready; otherwise nothing happens.
  virtual void showAppOpenAd() = 0;

  /// Whether ads may be shown at all.
  virtual bool mayShowAds() const = 0;
  virtual bool isInterstitialReady() const = 0;
  /// Shown when one is ready; otherwise nothing happens.
  virtual void showInterstitial() = 0;
  virtual bool isRewardedVideoReady() const = 0;
  /// `done(true)` when the player earned the reward.
  virtual void showRewardedVideo(std::function<void(bool)> done) = 0;
  virtual bool isRewardedInterstitialReady() const = 0;
  virtual void showRewardedInterstitial(std::function<void(bool)> done) = 0;
};

/// The current engine's ad service (platform_services.h), or null.
AdService* adService();

}  // namespace eng

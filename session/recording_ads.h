#pragma once
// Every ad the game asks for, recorded in order for the state dump, then passed on to the front
// end's ad service. A request is recorded whether or not an ad was ready; a shown full-screen
// ad's entry gets the frame it closed in, and a rewarded one its outcome.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ad_service.h"

class RecordingAds : public eng::AdService {
 public:
  struct Request {
    long frame;
    std::string format;   ///< "banner", "app-open", "interstitial", "rewarded-video",
                          ///< "rewarded-interstitial"
    bool ready;           ///< the format was ready when asked for, so its ad came on screen
                          ///< (a banner: ads may be shown, it comes once one has loaded)
    long closed = -1;     ///< full-screen ads shown: the frame they closed in; -1 until then
    std::string outcome;  ///< rewarded ads shown: "reward" or "decline" once closed; else empty
  };

  explicit RecordingAds(eng::AdService* network) : network_(network) {}

  const std::vector<Request>& requests() const { return *requests_; }

  void initialise(std::function<void()> ready) override;
  void showBanner(eng::BannerPosition position, eng::BannerSize size) override;
  bool isAppOpenAdReady() const override { return network_ && network_->isAppOpenAdReady(); }
  void showAppOpenAd(std::function<void()> closed) override;
  bool mayShowAds() const override { return network_ && network_->mayShowAds(); }
  bool isInterstitialReady() const override { return network_ && network_->isInterstitialReady(); }
  void showInterstitial(std::function<void()> closed) override;
  bool isRewardedVideoReady() const override {
    return network_ && network_->isRewardedVideoReady();
  }
  void showRewardedVideo(std::function<void(bool)> done) override;
  bool isRewardedInterstitialReady() const override {
    return network_ && network_->isRewardedInterstitialReady();
  }
  void showRewardedInterstitial(std::function<void(bool)> done) override;
  void subscribeAppState(std::function<void(eng::AppState)> listener) override;
  void runOnMainThread(std::function<void()> work) override;

 private:
  size_t record(std::string format, bool ready);
  /// `done`, after noting in request `index` that its ad closed (and how, when `rewarded`).
  std::function<void(bool)> noteClose(size_t index, bool rewarded, std::function<void(bool)> done);

  eng::AdService* network_;
  // Shared with the completions, which may arrive after the recorder is gone.
  std::shared_ptr<std::vector<Request>> requests_ = std::make_shared<std::vector<Request>>();
};

#pragma once
// Every ad the game asks for, recorded in order for the state dump, then passed on to the front
// end's ad service. A request is recorded whether or not an ad was ready; a rewarded ad's entry
// gets its outcome when the ad closes.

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
    bool ready;           ///< the format was ready when asked for
    std::string outcome;  ///< rewarded formats: "reward" or "decline" once closed; else empty
  };

  explicit RecordingAds(eng::AdService* network) : network_(network) {}

  const std::vector<Request>& requests() const { return *requests_; }

  void initialise(std::function<void()> ready) override;
  void showBanner() override;
  void showAppOpenAd() override;
  bool mayShowAds() const override { return network_ && network_->mayShowAds(); }
  bool isInterstitialReady() const override { return network_ && network_->isInterstitialReady(); }
  void showInterstitial() override;
  bool isRewardedVideoReady() const override {
    return network_ && network_->isRewardedVideoReady();
  }
  void showRewardedVideo(std::function<void(bool)> done) override;
  bool isRewardedInterstitialReady() const override {
    return network_ && network_->isRewardedInterstitialReady();
  }
  void showRewardedInterstitial(std::function<void(bool)> done) override;

 private:
  size_t record(std::string format, bool ready);
  /// `done`, after writing the outcome into request `index`.
  std::function<void(bool)> noteOutcome(size_t index, std::function<void(bool)> done);

  eng::AdService* network_;
  // Shared with the completions, which may arrive after the recorder is gone.
  std::shared_ptr<std::vector<Request>> requests_ = std::make_shared<std::vector<Request>>();
};

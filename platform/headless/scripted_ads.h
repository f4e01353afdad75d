#pragma once
// The ad service of the headless runner. Which formats are ready is set by a policy; how the
// next rewarded ad ends (reward earned or declined) is set by the script. An ad "closes" at the
// start of the next frame, when its completion runs. Every request is recorded for the dump.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ad_service.h"

namespace headless {

struct AdPolicy {
  bool mayShowAds = true;
  bool interstitial = true;
  bool rewardedVideo = true;
  bool rewardedInterstitial = true;

  /// "all" (every format ready), "none" (ads may be shown but none is ready), "off" (ads may not
  /// be shown), or a comma-separated list of the ready formats out of "interstitial", "video"
  /// and "rewarded-interstitial". Nothing, with `why`, for anything else.
  static std::optional<AdPolicy> parse(std::string_view text, std::string* why);
};

class ScriptedAds : public eng::AdService {
 public:
  struct Request {
    long frame;
    std::string format;   ///< "banner", "app-open", "interstitial", "rewarded-video",
                          ///< "rewarded-interstitial"
    std::string outcome;  ///< rewarded formats: "reward" or "decline"; else empty
  };

  explicit ScriptedAds(AdPolicy policy) : policy_(policy) {}

  /// How the next rewarded ad shown ends.
  void setNextOutcome(bool rewarded) { nextRewarded_ = rewarded; }
  const std::vector<Request>& requests() const { return requests_; }

  void initialise(std::function<void()> ready) override;
  void showBanner() override;
  void showAppOpenAd() override;
  bool mayShowAds() const override { return policy_.mayShowAds; }
  bool isInterstitialReady() const override { return policy_.mayShowAds && policy_.interstitial; }
  void showInterstitial() override;
  bool isRewardedVideoReady() const override { return policy_.mayShowAds && policy_.rewardedVideo; }
  void showRewardedVideo(std::function<void(bool)> done) override;
  bool isRewardedInterstitialReady() const override {
    return policy_.mayShowAds && policy_.rewardedInterstitial;
  }
  void showRewardedInterstitial(std::function<void(bool)> done) override;

 private:
  void record(std::string format, std::string outcome = {});
  void showRewarded(std::string format, std::function<void(bool)> done);
  /// Delivers `completion` at the start of the current engine's next frame.
  void closeNextFrame(std::function<void()> completion);

  AdPolicy policy_;
  bool nextRewarded_ = false;
  std::vector<Request> requests_;
  /// Completions due next frame; shared with the engine hook that delivers them, which may
  /// outlive this service or be outlived by it.
  std::shared_ptr<std::vector<std::function<void()>>> closing_;
};

}  // namespace headless

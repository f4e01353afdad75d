#include "platform/headless/scripted_ads.h"

#include <sstream>

#include "engine/engine.h"

namespace headless {

std::optional<AdPolicy> AdPolicy::parse(std::string_view text, std::string* why) {
  if (text == "all") return AdPolicy{};
  if (text == "off") return AdPolicy{false, false, false, false};
  AdPolicy p{true, false, false, false};
  if (text == "none") return p;
  std::istringstream in{std::string(text)};
  for (std::string format; std::getline(in, format, ',');) {
    if (format == "interstitial") {
      p.interstitial = true;
    } else if (format == "video") {
      p.rewardedVideo = true;
    } else if (format == "rewarded-interstitial") {
      p.rewardedInterstitial = true;
    } else {
      if (why)
        *why =
            "unknown ad policy \"" + std::string(text) +
            "\" (all, none, off, or ready formats out of interstitial,video,rewarded-interstitial)";
      return std::nullopt;
    }
  }
  return p;
}

void ScriptedAds::record(std::string format, std::string outcome) {
  const long frame = eng::Engine::exists() ? eng::Engine::current().time().frameCount : 0;
  requests_.push_back({frame, std::move(format), std::move(outcome)});
}

void ScriptedAds::closeNextFrame(std::function<void()> completion) {
  if (!closing_) {
    closing_ = std::make_shared<std::vector<std::function<void()>>>();
    eng::Engine::current().addHook(eng::FrameStage::UiEvents, [weak = std::weak_ptr(closing_)] {
      auto list = weak.lock();
      if (!list) return;
      auto due = std::move(*list);
      list->clear();
      for (auto& fn : due) fn();
    });
  }
  closing_->push_back(std::move(completion));
}

void ScriptedAds::initialise(std::function<void()> ready) {
  if (ready) closeNextFrame(std::move(ready));
}

void ScriptedAds::showBanner() { record("banner"); }

void ScriptedAds::showAppOpenAd() {
  if (policy_.mayShowAds) record("app-open");
}

void ScriptedAds::showInterstitial() {
  if (isInterstitialReady()) record("interstitial");
}

void ScriptedAds::showRewarded(std::string format, std::function<void(bool)> done) {
  const bool rewarded = nextRewarded_;
  nextRewarded_ = false;  // each scripted outcome is for one ad
  record(std::move(format), rewarded ? "reward" : "decline");
  if (done) closeNextFrame([done = std::move(done), rewarded] { done(rewarded); });
}

void ScriptedAds::showRewardedVideo(std::function<void(bool)> done) {
  if (isRewardedVideoReady()) showRewarded("rewarded-video", std::move(done));
}

void ScriptedAds::showRewardedInterstitial(std::function<void(bool)> done) {
  if (isRewardedInterstitialReady()) showRewarded("rewarded-interstitial", std::move(done));
}

}  // namespace headless

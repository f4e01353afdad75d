#include "session/recording_ads.h"

#include "engine/engine.h"

namespace {
long frameNow() { return eng::Engine::exists() ? eng::Engine::current().time().frameCount : 0; }
}  // namespace

size_t RecordingAds::record(std::string format, bool ready) {
  requests_->push_back({frameNow(), std::move(format), ready, {}});
  return requests_->size() - 1;
}

std::function<void(bool)> RecordingAds::noteOutcome(size_t index, std::function<void(bool)> done) {
  return [weak = std::weak_ptr(requests_), index, done = std::move(done)](bool rewarded) {
    if (auto list = weak.lock(); list && index < list->size())
      (*list)[index].outcome = rewarded ? "reward" : "decline";
    if (done) done(rewarded);
  };
}

void RecordingAds::initialise(std::function<void()> ready) {
  if (network_) network_->initialise(std::move(ready));
}

void RecordingAds::showBanner() {
  record("banner", network_ != nullptr);
  if (network_) network_->showBanner();
}

void RecordingAds::showAppOpenAd() {
  record("app-open", mayShowAds());
  if (network_) network_->showAppOpenAd();
}

void RecordingAds::showInterstitial() {
  record("interstitial", isInterstitialReady());
  if (network_) network_->showInterstitial();
}

void RecordingAds::showRewardedVideo(std::function<void(bool)> done) {
  const size_t i = record("rewarded-video", isRewardedVideoReady());
  if (network_) network_->showRewardedVideo(noteOutcome(i, std::move(done)));
}

void RecordingAds::showRewardedInterstitial(std::function<void(bool)> done) {
  const size_t i = record("rewarded-interstitial", isRewardedInterstitialReady());
  if (network_) network_->showRewardedInterstitial(noteOutcome(i, std::move(done)));
}

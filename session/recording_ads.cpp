/*
 * Notes each ad request in a shared list, then hands the call to the network if there is one. The
 * entry goes in first, with readiness read just before, so a completion that runs inside the
 * network's own call already finds it. Full-screen shows give the network a callback wrapped by
 * noteClose, which fills in that entry before the game's callback runs. Initialisation, app state
 * and main-thread work are forwarded unrecorded.
 */
#include "session/recording_ads.h"

#include "engine/engine.h"

namespace {
long frameNow() { return eng::Engine::exists() ? eng::Engine::current().time().frameCount : 0; }
}  // namespace

// Returns the entry's index, not a reference: a later push_back may move the entries, but as the
// list only grows the index stays good.
size_t RecordingAds::record(std::string format, bool ready) {
  requests_->push_back({frameNow(), std::move(format), ready, -1, {}});
  return requests_->size() - 1;
}

std::function<void(bool)> RecordingAds::noteClose(size_t index, bool rewarded,
                                                  std::function<void(bool)> done) {
  return [weak = std::weak_ptr(requests_), index, rewarded, done = std::move(done)](bool earned) {
    // An entry that was not ready keeps closed at -1 even if the network calls back; the game's
    // callback below runs either way, also when the list is gone.
    if (auto list = weak.lock(); list && index < list->size() && (*list)[index].ready) {
      (*list)[index].closed = frameNow();
      if (rewarded) (*list)[index].outcome = earned ? "reward" : "decline";
    }
    if (done) done(earned);
  };
}

void RecordingAds::initialise(std::function<void()> ready) {
  if (network_) network_->initialise(std::move(ready));
}

void RecordingAds::showBanner(eng::BannerPosition position, eng::BannerSize size) {
  record("banner", mayShowAds());
  if (network_) network_->showBanner(position, size);
}

void RecordingAds::showAppOpenAd(std::function<void()> closed) {
  const size_t i = record("app-open", isAppOpenAdReady());
  if (network_)
    network_->showAppOpenAd([note = noteClose(i, false, {}), closed = std::move(closed)] {
      note(false);
      if (closed) closed();
    });
}

void RecordingAds::showInterstitial(std::function<void()> closed) {
  const size_t i = record("interstitial", isInterstitialReady());
  if (network_)
    network_->showInterstitial([note = noteClose(i, false, {}), closed = std::move(closed)] {
      note(false);
      if (closed) closed();
    });
}

void RecordingAds::showRewardedVideo(std::function<void(bool)> done) {
  const size_t i = record("rewarded-video", isRewardedVideoReady());
  if (network_) network_->showRewardedVideo(noteClose(i, true, std::move(done)));
}

void RecordingAds::showRewardedInterstitial(std::function<void(bool)> done) {
  const size_t i = record("rewarded-interstitial", isRewardedInterstitialReady());
  if (network_) network_->showRewardedInterstitial(noteClose(i, true, std::move(done)));
}

void RecordingAds::subscribeAppState(std::function<void(eng::AppState)> listener) {
  if (network_) network_->subscribeAppState(std::move(listener));
}

void RecordingAds::runOnMainThread(std::function<void()> work) {
  if (network_) network_->runOnMainThread(std::move(work));
}

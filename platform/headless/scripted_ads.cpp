/*
 * Simulates an ad network whose deferred work is drained by step() once a frame. engine() joins
 * the current engine on first use and adds the hook that drives step(). A full-screen ad passes
 * from showFullScreen() through present() to close(), and showing_ bars a second one in between.
 * The completion waits in showingDone_ until the close, while a refused request has its answer
 * posted instead.
 */
#include "platform/headless/scripted_ads.h"

#include "engine/engine.h"
#include "engine/json_writer.h"

namespace headless {
namespace {

/// Kept in the engine's registry: tells the network when its engine goes.
struct JoinedNetwork {
  std::weak_ptr<ScriptedAds*> network;
  std::function<void()> left;
  // With the network gone, `left` would write through a dangling pointer, so it is called only
  // while the weak pointer is live.
  ~JoinedNetwork() {
    if (!network.expired() && left) left();
  }
};

}  // namespace

eng::Engine& ScriptedAds::engine() {
  if (engine_) return *engine_;
  engine_ = &eng::Engine::current();
  // Taken on joining, so step() reports only a change of focus made after this.
  foreground_ = engine_->hasFocus();
  JoinedNetwork& joined = engine_->registry().get<JoinedNetwork>();
  joined.network = self_;
  joined.left = [this] { engine_ = nullptr; };
  engine_->addHook(eng::FrameStage::UiEvents, [weak = std::weak_ptr(self_)] {
    if (auto self = weak.lock()) (*self)->step();
  });
  return *engine_;
}

double ScriptedAds::now() const { return engine_ ? engine_->time().realTime : 0; }

void ScriptedAds::step() {
  executor_.runQueued();
  // Loads end before the banner is tried, so a banner that becomes ready now comes up in this same
  // frame.
  inventory_.update(now());
  bringBannerUp();
  if (engine_->hasFocus() != foreground_) {
    foreground_ = engine_->hasFocus();
    // This blocks until the listeners return. The queue was drained above, so what they post runs
    // in the next step().
    notifier_.report(foreground_ ? eng::AppState::Foreground : eng::AppState::Background);
  }
  frame();
}

bool ScriptedAds::canShow(AdFormat format) const {
  return policy_.mayShowAds && !showing_ && inventory_.ready(format);
}

void ScriptedAds::initialise(std::function<void()> ready) {
  engine();
  // Posted, so `ready` runs from a later step() and not inside this call, with the inventory
  // already started.
  executor_.post([this, ready = std::move(ready)] {
    initialised_ = true;
    inventory_.start(now());
    if (ready) ready();
  });
}

void ScriptedAds::showBanner(eng::BannerPosition position, eng::BannerSize size) {
  if (!policy_.mayShowAds) return;
  bannerWanted_ = true;
  bannerPosition_ = position;
  bannerSize_ = size;
  bannerShown_ = false;  // a banner already up comes again where it is now asked for
  bringBannerUp();
}

void ScriptedAds::bringBannerUp() {
  if (bannerShown_ || !bannerWanted_ || !inventory_.ready(AdFormat::Banner)) return;
  bannerShown_ = true;
  presentBanner(bannerPosition_, bannerSize_);
}

void ScriptedAds::showFullScreen(AdFormat format, std::function<void(bool)> done) {
  engine();
  if (!canShow(format)) {
    // The caller still hears back once, as after an ad closed without a reward.
    if (done) executor_.post([done = std::move(done)] { done(false); });
    return;
  }
  inventory_.use(format, now());
  showing_ = format;
  showingDone_ = std::move(done);
  // Counted before present(), which reads showNumber(): the first ad makes shows_ 1 and its number
  // 0.
  ++shows_;
  present(format);
}

void ScriptedAds::present(AdFormat format) {
  // The short circuit leaves the scripted outcome untaken for other formats, so an interstitial
  // does not use up the answer meant for the next rewarded ad.
  const bool earned = isRewarded(format) && takeScriptedOutcome().value_or(false);
  executor_.post([this, show = showNumber(), earned] { close(show, earned); });
}

void ScriptedAds::close(int show, bool earned) {
  // A late close for show 0 is ignored here when show 1 is already up.
  if (!showing_ || show != showNumber()) return;
  const bool rewarded = isRewarded(*showing_);
  showing_.reset();
  // Both members are emptied before the completion runs, so it may open another ad without having
  // that ad's state wiped afterwards.
  if (auto done = std::exchange(showingDone_, {})) done(rewarded && earned);
}

void ScriptedAds::showAppOpenAd(std::function<void()> closed) {
  // An empty `closed` is passed on as an empty function; wrapped, it would look callable and throw
  // when called.
  showFullScreen(AdFormat::AppOpen, closed ? [closed = std::move(closed)](bool) { closed(); }
                                           : std::function<void(bool)>{});
}

void ScriptedAds::showInterstitial(std::function<void()> closed) {
  showFullScreen(AdFormat::Interstitial, closed ? [closed = std::move(closed)](bool) { closed(); }
                                                : std::function<void(bool)>{});
}

void ScriptedAds::showRewardedVideo(std::function<void(bool)> done) {
  showFullScreen(AdFormat::RewardedVideo, std::move(done));
}

void ScriptedAds::showRewardedInterstitial(std::function<void(bool)> done) {
  showFullScreen(AdFormat::RewardedInterstitial, std::move(done));
}

void ScriptedAds::subscribeAppState(std::function<void(eng::AppState)> listener) {
  engine();
  notifier_.subscribe(std::move(listener));
}

void ScriptedAds::writeState(eng::JsonWriter& w) const {
  w.beginObject();
  writeFields(w);
  w.endObject();
}

// Writes keys into the object writeState() has opened, so an override can add its own beside them.
void ScriptedAds::writeFields(eng::JsonWriter& w) const {
  w.key("mayShowAds").value(policy_.mayShowAds).key("initialised").value(initialised_);
  w.key("formats").beginObject();
  for (AdFormat f : kAdFormats)
    w.key(adFormatName(f)).value(AdInventory::slotName(inventory_.slot(f)));
  w.endObject();
  w.key("banner").value(bannerShown_ ? "shown" : bannerWanted_ ? "waiting" : "none");
  w.key("showing");
  if (showing_) {
    w.value(adFormatName(*showing_));
  } else {
    w.null();
  }
}

}  // namespace headless

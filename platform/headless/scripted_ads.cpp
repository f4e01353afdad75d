#include "platform/headless/scripted_ads.h"

#include "engine/engine.h"
#include "engine/json_writer.h"

namespace headless {

ScriptedAds::ScriptedAds(eng::Engine& engine, AdPolicy policy)
    : engine_(engine), policy_(policy), inventory_(policy) {
  hook_ = engine_.addHook(eng::FrameStage::UiEvents, [this] { frame(); });
}

ScriptedAds::~ScriptedAds() { engine_.removeHook(hook_); }

void ScriptedAds::frame() {
  executor_.runQueued();
  inventory_.update(engine_.time().realTime);
  bringBannerUp();
  if (engine_.hasFocus() != foreground_) {
    foreground_ = engine_.hasFocus();
    notifier_.report(foreground_ ? eng::AppState::Foreground : eng::AppState::Background);
  }
}

bool ScriptedAds::canShow(AdFormat format) const {
  return policy_.mayShowAds && !showing_ && inventory_.ready(format);
}

void ScriptedAds::record(AdFormat format, std::string result) {
  Request& r = requests_.emplace_back();
  r.frame = engine_.time().frameCount;
  r.format = adFormatName(format);
  r.result = std::move(result);
}

void ScriptedAds::initialise(std::function<void()> ready) {
  executor_.post([this, ready = std::move(ready)] {
    initialised_ = true;
    inventory_.start(engine_.time().realTime);
    if (ready) ready();
  });
}

void ScriptedAds::showBanner(eng::BannerPosition position, eng::BannerSize size) {
  if (!policy_.mayShowAds) {
    record(AdFormat::Banner, "ads off");
    return;
  }
  record(AdFormat::Banner, "waiting");
  bannerRequest_ = static_cast<int>(requests_.size()) - 1;
  bannerPosition_ = position;
  bannerSize_ = size;
  bannerShown_ = false;  // a banner already up comes again where it is now asked for
  bringBannerUp();
}

void ScriptedAds::bringBannerUp() {
  if (bannerShown_ || bannerRequest_ < 0 || !inventory_.ready(AdFormat::Banner)) return;
  bannerShown_ = true;
  Request& r = requests_[bannerRequest_];
  r.shownFrame = engine_.time().frameCount;
  if (r.shownFrame == r.frame) r.result = "shown";
  presentBanner(bannerPosition_, bannerSize_);
}

void ScriptedAds::showFullScreen(AdFormat format, std::function<void(bool)> done) {
  const char* refused = !policy_.mayShowAds         ? "ads off"
                        : showing_                  ? "busy"
                        : !inventory_.ready(format) ? "not ready"
                                                    : nullptr;
  if (refused) {
    record(format, refused);
    // The caller still hears back once, as after an ad closed without a reward.
    if (done) executor_.post([done = std::move(done)] { done(false); });
    return;
  }
  record(format, "shown");
  requests_.back().shownFrame = requests_.back().frame;
  inventory_.use(format, engine_.time().realTime);
  showing_ = format;
  showingRequest_ = static_cast<int>(requests_.size()) - 1;
  showingDone_ = std::move(done);
  ++shows_;
  present(format);
}

void ScriptedAds::present(AdFormat format) {
  const bool earned = isRewarded(format) && takeScriptedOutcome().value_or(false);
  executor_.post([this, show = showNumber(), earned] { close(show, earned); });
}

void ScriptedAds::close(int show, bool earned) {
  if (!showing_ || show != showNumber()) return;
  const bool rewarded = isRewarded(*showing_);
  Request& r = requests_[showingRequest_];
  r.closedFrame = engine_.time().frameCount;
  if (rewarded) r.outcome = earned ? "reward" : "decline";
  showing_.reset();
  showingRequest_ = -1;
  if (auto done = std::exchange(showingDone_, {})) done(rewarded && earned);
}

void ScriptedAds::showAppOpenAd(std::function<void()> closed) {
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
  notifier_.subscribe(std::move(listener));
}

void ScriptedAds::writeState(eng::JsonWriter& w) const {
  w.beginObject();
  writeFields(w);
  w.endObject();
}

void ScriptedAds::writeFields(eng::JsonWriter& w) const {
  w.key("mayShowAds").value(policy_.mayShowAds).key("initialised").value(initialised_);
  w.key("formats").beginObject();
  for (AdFormat f : kAdFormats)
    w.key(adFormatName(f)).value(AdInventory::slotName(inventory_.slot(f)));
  w.endObject();
  w.key("banner").value(bannerShown_ ? "shown" : bannerRequest_ >= 0 ? "waiting" : "none");
  w.key("showing");
  if (showing_) {
    w.value(adFormatName(*showing_));
  } else {
    w.null();
  }
}

}  // namespace headless

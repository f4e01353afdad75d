#pragma once
// The ad network of the headless runner, and the base of the window's simulated network. What is
// loaded comes from the policy (AdInventory); how the next rewarded ad ends (reward earned or
// declined) from the script. Headless, a full-screen ad closes on the next frame; a front end
// that shows ads overrides present() and closes each ad when the player does.
//
// The network joins the engine that first uses it (the session's: its AdManager initialises it
// while scene 0 loads). Once a frame, at the UI-events stage, it runs what was handed to the main
// thread, ends the loads that are due, and, when the engine's focus has changed, tells the
// app-state listeners on the notifier's thread: a lost focus is the background, a regained one
// the foreground. Either the network or its engine may go first. The session records what the
// game asks of it; the network's own state goes into the dump through writeState().

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/ad_service.h"
#include "platform/headless/ad_inventory.h"
#include "platform/headless/ad_policy.h"
#include "platform/headless/app_state_notifier.h"
#include "platform/headless/main_thread_executor.h"

namespace eng {
class Engine;
class JsonWriter;
}  // namespace eng

namespace headless {

class ScriptedAds : public eng::AdService {
 public:
  explicit ScriptedAds(AdPolicy policy) : policy_(policy), inventory_(policy) {}

  /// How the next rewarded ad shown ends.
  void setNextOutcome(bool rewarded) { scriptedOutcome_ = rewarded; }
  const AdInventory& inventory() const { return inventory_; }
  bool initialised() const { return initialised_; }
  /// The full-screen ad on screen.
  std::optional<AdFormat> showing() const { return showing_; }
  bool bannerShown() const { return bannerShown_; }
  /// Full-screen ads shown so far.
  int shows() const { return shows_; }

  /// The network's state for the dump, as one object: whether ads may be shown, initialised,
  /// each format's slot, the banner and the full-screen ad on screen.
  void writeState(eng::JsonWriter& w) const;

  void initialise(std::function<void()> ready) override;
  void showBanner(eng::BannerPosition position, eng::BannerSize size) override;
  bool isAppOpenAdReady() const override { return canShow(AdFormat::AppOpen); }
  void showAppOpenAd(std::function<void()> closed) override;
  bool mayShowAds() const override { return policy_.mayShowAds; }
  bool isInterstitialReady() const override { return canShow(AdFormat::Interstitial); }
  void showInterstitial(std::function<void()> closed) override;
  bool isRewardedVideoReady() const override { return canShow(AdFormat::RewardedVideo); }
  void showRewardedVideo(std::function<void(bool)> done) override;
  bool isRewardedInterstitialReady() const override {
    return canShow(AdFormat::RewardedInterstitial);
  }
  void showRewardedInterstitial(std::function<void(bool)> done) override;
  void subscribeAppState(std::function<void(eng::AppState)> listener) override;
  void runOnMainThread(std::function<void()> work) override { executor_.post(std::move(work)); }

 protected:
  /// `format`'s ad has come on screen; close() must follow once. Headless it closes on the next
  /// frame, a rewarded one as the script said (declined when it said nothing).
  virtual void present(AdFormat format);
  /// The banner has come on screen (headless: nothing to draw).
  virtual void presentBanner(eng::BannerPosition, eng::BannerSize) {}
  /// Once a frame, after the network's own work (see the file comment).
  virtual void frame() {}
  virtual void writeFields(eng::JsonWriter& w) const;
  /// Main thread: the full-screen ad of show number `show` closes, with the reward when `earned`
  /// (rewarded formats only). Runs its completion; a second close of the same show does nothing.
  void close(int show, bool earned);
  /// The number of the full-screen ad on screen (for close), counting from 0.
  int showNumber() const { return shows_ - 1; }
  /// The outcome the script set for the next rewarded ad, taken; nothing when none was set.
  std::optional<bool> takeScriptedOutcome() { return std::exchange(scriptedOutcome_, {}); }
  /// The engine the network has joined (joining the current one on first use).
  eng::Engine& engine();
  /// Real seconds of that engine.
  double now() const;

 private:
  bool canShow(AdFormat format) const;
  void step();
  /// Shows `format` when it can; `done` runs once either way (false when nothing was shown).
  void showFullScreen(AdFormat format, std::function<void(bool)> done);
  void bringBannerUp();

  AdPolicy policy_;
  AdInventory inventory_;
  MainThreadExecutor executor_;
  std::optional<bool> scriptedOutcome_;
  eng::Engine* engine_ = nullptr;
  /// Held by the engine's hook, which finds it gone once the network is.
  std::shared_ptr<ScriptedAds*> self_ = std::make_shared<ScriptedAds*>(this);
  bool initialised_ = false;
  bool foreground_ = true;
  std::optional<AdFormat> showing_;
  int shows_ = 0;
  std::function<void(bool)> showingDone_;
  bool bannerWanted_ = false;
  eng::BannerPosition bannerPosition_ = eng::BannerPosition::Bottom;
  eng::BannerSize bannerSize_ = eng::BannerSize::Adaptive;
  bool bannerShown_ = false;
  AppStateNotifier notifier_;  ///< last: its thread stops first
};

}  // namespace headless

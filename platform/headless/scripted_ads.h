#pragma once
// The ad service of the headless runner, and the base of the window's simulated network. What is
// loaded comes from the policy (AdInventory); how the next rewarded ad ends (reward earned or
// declined) from the script. Headless, a full-screen ad closes on the next frame; a front end
// that shows ads overrides present() and closes each ad when the player does.
//
// Once a frame (at the UI-events stage) the service runs what was handed to the main thread,
// ends the loads that are due, and, when the engine's focus has changed, tells the app-state
// listeners on the notifier's thread: a lost focus is the background, a regained one the
// foreground. Every request is recorded for the state dump.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
  /// One call of a show operation (readiness queries are not recorded).
  struct Request {
    long frame = 0;      ///< the frame the game asked in
    std::string format;  ///< adFormatName
    /// "shown"; "not ready" (nothing loaded, nothing shown); "busy" (another full-screen ad was
    /// on screen); "ads off" (ads may not be shown); the banner's "waiting" (shown once loaded).
    std::string result;
    long shownFrame = -1;   ///< the frame it came on screen; -1: not (yet)
    long closedFrame = -1;  ///< full-screen ads: the frame it closed; -1: not (yet)
    std::string outcome;    ///< rewarded ads once closed: "reward" or "decline"
  };

  ScriptedAds(eng::Engine& engine, AdPolicy policy);
  ~ScriptedAds() override;

  /// How the next rewarded ad shown ends.
  void setNextOutcome(bool rewarded) { scriptedOutcome_ = rewarded; }
  const std::vector<Request>& requests() const { return requests_; }
  const AdInventory& inventory() const { return inventory_; }
  bool initialised() const { return initialised_; }
  /// The full-screen ad on screen.
  std::optional<AdFormat> showing() const { return showing_; }
  bool bannerShown() const { return bannerShown_; }

  /// The service's state for the dump, as one object.
  void writeState(eng::JsonWriter& w) const;

  void initialise(std::function<void()> ready) override;
  void showBanner(eng::BannerPosition position, eng::BannerSize size) override;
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
  /// Main thread: the full-screen ad of show number `show` closes, with the reward when `earned`
  /// (rewarded formats only). Runs its completion; a second close of the same show does nothing.
  void close(int show, bool earned);
  /// The fields of writeState: whether ads may be shown, initialised, each format's slot, the
  /// banner and the full-screen ad on screen.
  virtual void writeFields(eng::JsonWriter& w) const;
  /// The number of the full-screen ad on screen (for close), counting from 0.
  int showNumber() const { return shows_ - 1; }
  /// The outcome the script set for the next rewarded ad, taken; nothing when none was set.
  std::optional<bool> takeScriptedOutcome() { return std::exchange(scriptedOutcome_, {}); }
  eng::Engine& engine() const { return engine_; }

 private:
  bool canShow(AdFormat format) const;
  void frame();
  void record(AdFormat format, std::string result);
  /// Shows `format` when it can; `done` runs once either way (false when nothing was shown).
  void showFullScreen(AdFormat format, std::function<void(bool)> done);
  void bringBannerUp();

  eng::Engine& engine_;
  AdPolicy policy_;
  AdInventory inventory_;
  MainThreadExecutor executor_;
  std::optional<bool> scriptedOutcome_;
  std::vector<Request> requests_;
  bool initialised_ = false;
  bool foreground_ = true;
  std::optional<AdFormat> showing_;
  int showingRequest_ = -1;  ///< index in requests_ of the ad on screen
  int shows_ = 0;
  std::function<void(bool)> showingDone_;
  int bannerRequest_ = -1;  ///< index in requests_ of the banner asked for; -1: none yet
  eng::BannerPosition bannerPosition_ = eng::BannerPosition::Bottom;
  eng::BannerSize bannerSize_ = eng::BannerSize::Adaptive;
  bool bannerShown_ = false;
  int hook_ = 0;
  AppStateNotifier notifier_;  ///< last: its thread stops first
};

}  // namespace headless

#pragma once
// The mobile advertising service as the game uses it: start-up, the banner, readiness queries,
// the full-screen formats, an app-state notifier and a main-thread executor. A front end hands
// one to the engine with its platform services; with none, ads may not be shown and nothing is
// ready.
//
// Threads: every call below is made on the main thread, except runOnMainThread, which any
// thread may call. The app-state notifier calls its listeners on a thread of its own; they
// hand whatever they do to runOnMainThread. Every other callback (the initialisation's and every
// completion) runs on the main thread, exactly once.

#include <functional>
#include <string_view>

#include "engine/math.h"
#include "engine/rect_transform.h"
#include "engine/safe_area.h"

namespace eng {

/// As the service reports it.
enum class AppState { Background = 0, Foreground = 1 };
std::string_view appStateName(AppState state);

enum class BannerPosition { Top, Bottom };
/// Standard: the fixed 320 x 50 banner; Adaptive: as wide as the screen, its height chosen by
/// the service for that width.
enum class BannerSize { Standard, Adaptive };

/// Pixels per point of the ads' drawings on a screen of `screen` pixels: a 360-point-wide phone,
/// or a 640-point-tall one on a screen wider than 9:16.
float adPointPixels(Vec2 screen);
/// Where the banner lies on a screen of `screen` pixels (origin bottom left) inside its safe area
/// `safe`: an adaptive one as wide as the safe area, its height a share of that width within
/// bounds, a standard one 320 x 50 points in the middle; standing on the safe area's bottom edge
/// or hanging from its top edge.
Rect bannerRect(Vec2 screen, BannerPosition position, BannerSize size, const SafeArea& safe = {});

class AdService {
 public:
  virtual ~AdService() = default;

  /// Prepares the formats; `ready` runs once when the service can show ads.
  virtual void initialise(std::function<void()> ready) = 0;
  /// A banner that stays for the rest of the run (shown once one has loaded).
  virtual void showBanner(BannerPosition position, BannerSize size) = 0;
  virtual bool isAppOpenAdReady() const = 0;
  /// Shown when one is ready, otherwise nothing is shown. `closed`, when given, runs once after
  /// the ad has closed, or on the next frame when none could be shown.
  virtual void showAppOpenAd(std::function<void()> closed = {}) = 0;

  /// Whether ads may be shown at all.
  virtual bool mayShowAds() const = 0;
  virtual bool isInterstitialReady() const = 0;
  /// As showAppOpenAd.
  virtual void showInterstitial(std::function<void()> closed = {}) = 0;
  virtual bool isRewardedVideoReady() const = 0;
  /// `done(true)` once after the ad has closed when the player earned the reward, else
  /// `done(false)`; also `done(false)` on the next frame when no video could be shown.
  virtual void showRewardedVideo(std::function<void(bool)> done) = 0;
  virtual bool isRewardedInterstitialReady() const = 0;
  /// As showRewardedVideo.
  virtual void showRewardedInterstitial(std::function<void(bool)> done) = 0;

  /// `listener` hears every change between background and foreground, for the service's life,
  /// on the notifier's thread.
  virtual void subscribeAppState(std::function<void(AppState)> listener) = 0;
  /// Runs `work` on the main thread during the next frame; callable from any thread.
  virtual void runOnMainThread(std::function<void()> work) = 0;
};

/// The current engine's ad service (platform_services.h), or null.
AdService* adService();

/// Where the banner the game shows (at the bottom, adaptive) lies on the current engine's screen:
/// bannerRect inside its safe area, or an empty band on the safe area's bottom edge when ads may
/// not be shown. The game keeps every control above it whether or not a banner has loaded yet.
Rect bannerBand();

}  // namespace eng

#pragma once
// The run's advertising. AdManager starts the ad service once, shows the bottom banner when the
// service is ready, and asks for an app-open ad every time the app comes back to the foreground
// (as often as it does: there is no limit). It sits on a node of the loading scene that survives
// every scene change, so it and its subscription to app-state changes last for the whole run.
//
// It also holds the game's interstitial moments: the storage tap paced by the level's ad timer,
// and "one now, if one is ready" for choosing a closet in the level selection and for collecting
// a level's reward without the ad. Nothing waits for an interstitial: the caller goes on at once.

#include "engine/ad_service.h"
#include "engine/component.h"

class AdManager : public eng::ComponentOf<AdManager> {
 public:
  static const eng::TypeInfo& Type();

  /// The ad service's start-up has finished: the banner, at the bottom, adaptive.
  void OnInitialized();
  /// On the service's notifier thread, so it touches nothing of the game there, not even
  /// `manager`: writes a development line and hands the change to the main thread, where a
  /// return to the foreground asks for an app-open ad while `manager` is alive.
  static void OnAppStateChanged(eng::Handle<AdManager> manager, eng::AppState state);

  /// Whole seconds the level's ad timer must have counted for a storage tap's interstitial.
  static constexpr int kStorageTapInterstitialSeconds = 111;
  /// When ads may be shown, an interstitial is ready and `timeSinceLastAd` has reached 111 s:
  /// shows it and starts the timer again at 0. True when it did (the tap is then taken).
  static bool ShowStorageTapInterstitial(int& timeSinceLastAd);
  /// An interstitial now when one is ready; otherwise nothing.
  static void ShowInterstitial();

 protected:
  void awake() override;
};

/*
 * Ties the engine's ad service to the game. The awake method registers two callbacks, one that
 * leads to the banner and one to app-open ads, while the interstitial functions are static and
 * need no instance. Each function that uses the service fetches it again and does nothing when
 * there is none.
 */
#include "services/ad_manager.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"

const eng::TypeInfo& AdManager::Type() {
  static const eng::TypeInfo type = eng::describe<AdManager>("AdManager");
  return type;
}

void AdManager::awake() {
  eng::Engine::current().scene().keepAcrossScenes(&node());
  eng::AdService* ads = eng::adService();
  if (!ads) return;
  // The callbacks may run after this component is gone, so they hold a handle that can be tested
  // instead of the raw pointer.
  const eng::Handle<AdManager> self(this);
  ads->initialise([self] {
    if (AdManager* manager = self.get()) manager->OnInitialized();
  });
  ads->subscribeAppState([self](eng::AppState state) { OnAppStateChanged(self, state); });
}

void AdManager::OnInitialized() {
  if (eng::AdService* ads = eng::adService())
    ads->showBanner(eng::BannerPosition::Bottom, eng::BannerSize::Adaptive);
}

void AdManager::OnAppStateChanged(eng::Handle<AdManager> manager, eng::AppState state) {
  eng::Log::dev("App State is " + std::string(eng::appStateName(state)));
  eng::AdService* ads = eng::adService();
  if (!ads) return;
  ads->runOnMainThread([manager, state] {
    eng::AdService* service = eng::adService();
    if (manager && service && state == eng::AppState::Foreground) service->showAppOpenAd();
  });
}

bool AdManager::ShowStorageTapInterstitial(int& timeSinceLastAd) {
  eng::AdService* ads = eng::adService();
  // A counter at 110 returns false and is left as it was; at 111, with an ad ready, it goes back
  // to 0.
  if (!ads || !ads->mayShowAds() || !ads->isInterstitialReady() ||
      timeSinceLastAd < kStorageTapInterstitialSeconds)
    return false;
  ads->showInterstitial();
  timeSinceLastAd = 0;
  return true;
}

void AdManager::ShowInterstitial() {
  if (eng::AdService* ads = eng::adService()) ads->showInterstitial();
}

/*
 * Tries the two rewarded formats in order and moves the handler into the one chosen; with neither
 * ready, the handler is dropped uncalled and only a toast appears.
 */
#include "services/rewarded_ad.h"

#include "engine/ad_service.h"
#include "feedback/toast.h"

void requestRewardedAd(std::function<void(bool isDone)> handler,
                       const std::function<void()>& prepare) {
  eng::AdService* ads = eng::adService();
  if (ads && ads->isRewardedVideoReady()) {
    if (prepare) prepare();
    ads->showRewardedVideo(std::move(handler));
  } else if (ads && ads->isRewardedInterstitialReady()) {
    if (prepare) prepare();
    ads->showRewardedInterstitial(std::move(handler));
  } else {
    Toast::Show("Ad not Available !", 2);
  }
}

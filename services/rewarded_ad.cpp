#include "services/rewarded_ad.h"

#include "engine/ad_service.h"
#include "feedback/toast.h"

void requestRewardedAd(std::function<void(bool isDone)> handler) {
  eng::AdService* ads = eng::adService();
  if (ads && ads->isRewardedVideoReady()) {
    ads->showRewardedVideo(std::move(handler));
  } else if (ads && ads->isRewardedInterstitialReady()) {
    ads->showRewardedInterstitial(std::move(handler));
  } else {
    Toast::Show("Ad not Available !", 2);
  }
}

#pragma once
// The rewarded-ad request every rewarded feature makes: a rewarded video when one is ready,
// else a rewarded interstitial, else the toast "Ad not Available !" for 2 s. `prepare`, when
// given, runs just before an ad is shown (never when none is); `handler` runs once when the ad
// closes, with true when the player earned the reward, and does not run when no ad was shown.
// The caller plays the click sound first where its feature has one.

#include <functional>

void requestRewardedAd(std::function<void(bool isDone)> handler,
                       const std::function<void()>& prepare = {});

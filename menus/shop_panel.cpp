/*
 * Asks for a rewarded ad and, when it reports success, starts the coin component's own animation
 * for 100 coins.
 */
#include "menus/shop_panel.h"

#include "menus/coins_manager.h"
#include "services/rewarded_ad.h"

namespace {
constexpr int kOfferCoins = 100;
}

const eng::TypeInfo& ShopPanel::Type() {
  static const eng::TypeInfo type =
      eng::describe<ShopPanel>("ShopPanel")
          .field("coinsManager", &ShopPanel::coinsManager)
          .op("WatchAdToGet100Coins", &ShopPanel::WatchAdToGet100Coins)
          .op("add100Coins", &ShopPanel::add100Coins);
  return type;
}

void ShopPanel::WatchAdToGet100Coins() {
  // The shop's offer button makes no click sound.
  requestRewardedAd([self = eng::Handle<ShopPanel>(this)](bool isDone) {
    // The panel may be destroyed while the ad plays; the handle then gives null and the result is
    // dropped.
    if (ShopPanel* shop = self.get()) shop->add100Coins(isDone);
  });
}

void ShopPanel::add100Coins(bool isDone) {
  if (!isDone) return;
  if (CoinsManager* coins = coinsManager.get())
    coins->startSequence(coins->CoinTextAnimation(kOfferCoins), "CoinTextAnimation");
}

#pragma once
// The shop panel's component: its one offer is 100 coins for watching a rewarded ad. The panel
// itself opens and closes through MainMenu (OpenShopPanel, CloseShopPanel).

#include "engine/component.h"

class CoinsManager;

class ShopPanel : public eng::ComponentOf<ShopPanel> {
 public:
  static const eng::TypeInfo& Type();

  eng::Handle<CoinsManager> coinsManager;  ///< the menu canvas' coin component

  /// The offer's button: a rewarded ad (video preferred), or the "Ad not Available !" toast.
  void WatchAdToGet100Coins();
  /// The ad's completion: with the reward earned, 100 coins are stored and counted up (no coin
  /// burst); otherwise nothing happens and the shop stays open.
  void add100Coins(bool isDone);
};

#pragma once
// Coin: the reward-offers panel, with a coin balance of its own ("coinsValue", 200 to start),
// apart from the player's coins of the shop. It pays for three free offers, each cooling down
// on a clock kept in a stored time (values/stored_time.h):
//   invite a friend                     30 coins, again after 1 hour ("InviteTime")
//   invite a friend on the social page  40 coins, again after 1 hour ("facebookInviteTime")
//   download a promoted app             50 coins, again after 6 hours ("downloadTime"); each
//                                       claim moves on to the next promoted app
// While an offer cools down its button takes no press, its overlay shows and its label counts
// the time left down (hh:mm:ss) while the panel is open; once the clock has run out the offer is
// ready again. A payment is stored at once, then five coins fly from the pressed button into the
// panel's counter, which shows the new balance when the last has set off.
//
// The component sits on a node of the menu canvas that stays active (so its clocks run while
// the panel is open); `shopPanel` is the panel, its child 0 the content box that pops in. While
// the panel is open it covers the game like the menu's own panels: GlobalValues::IsPanelActive
// is set, so the level takes no touches through it. At every scene load the flying coins are
// cleared away and `shopClosed` loses its subscribers.

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "values/stored_time.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

/// The reward-offers panel's "it has closed" event: any code may subscribe and leave again.
class ShopClosed {
 public:
  /// The returned id takes the subscription back.
  int subscribe(std::function<void()> fn);
  void leave(int id);
  void raise() const;
  void clear() { subscribers_.clear(); }
  bool empty() const { return subscribers_.empty(); }

 private:
  std::vector<std::pair<int, std::function<void()>>> subscribers_;
  int nextId_ = 1;
};

class Coin : public eng::ComponentOf<Coin> {
 public:
  static const eng::TypeInfo& Type();

  /// The component that started last.
  static inline eng::Handle<Coin> Instance;

  /// Raised when the panel hides, to whoever subscribed; emptied at every scene load.
  static inline ShopClosed shopClosed;

  /// The promoted app the download offer shows: 1, 2, 3 ...
  static int downloadOfferIdentifier();
  static void setDownloadOfferIdentifier(int identifier);
  /// The panel's own balance.
  static int coinsValue();

  static constexpr int kInviteCoins = 30, kFacebookInviteCoins = 40, kDownloadCoins = 50;

  // ---- set in the content ----------------------------------------------------------------------
  eng::Handle<eng::Text> coinText;
  eng::Handle<eng::Node> coin;            ///< the counter's coin icon
  eng::Handle<eng::Node> coinAnimParent;  ///< holds the flying coins; child 0 is their template
  eng::Handle<eng::Node> defaultCoinAnimStartpos;  ///< where the next flight starts
  eng::Handle<eng::Node> defaultCoinStartpos;      ///< where that returns after a payment
  eng::Handle<eng::Node> CoinEndPos;               ///< where the coins end
  eng::Handle<eng::Node> shopPanel;
  eng::Handle<eng::Button> inviteBtn, facebookInviteBtn, downloadBtn, claimBtn;
  eng::Handle<eng::Node> InvitedDisable, FaceBookDisable, DownloadDisable;
  eng::Handle<eng::Text> InviteText, FBText, DownloadText;
  eng::Handle<eng::Image> downloadAppIcon;

  // ---- the clocks: when each offer is ready again -----------------------------------------------
  StoredTimePoint inviteTime, FBTime, DownloadNExtTime;

  /// Opens the panel, or closes it when it is open.
  void ShowShopPanel();
  void HideShopPanel();
  void InviteReward();
  void facebookInviteReward();
  void claimReward();
  /// The download button: the promoted app's store page (or the app itself when installed),
  /// and the claim button comes up.
  void DownloadPromotedApp();
  /// Stores `amount` more and flies coins from `defaultCoinAnimStartpos` (or `startPos`, a
  /// world position); closes the panel after the flight when `closePanel`.
  void AddCoins(int amount, bool closePanel);
  void AddCoins(int amount, eng::Vec3 startPos, bool closePanel);
  /// Stores `amount` less (there is no lower limit) and counts the counter down to it.
  void DeductCoins(int amount);
  void ShowCoins();
  void HideCoins();
  /// Clears the flying coins away, as at a scene load.
  void HideCoinAnim();
  void PrivacyPolicy();
  void TermsOfuse();

  /// Whether each offer takes a press now, for the state dump.
  bool inviteReady() const;
  bool facebookInviteReady() const;
  bool downloadReady() const;

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  /// The look of the offers as their clocks say, at this moment.
  void showInvite();
  void showFacebookInvite();
  void showDownload();
  /// The promoted app's picture on the download offer, greyed while it cools down.
  void showPromotedApp(bool coolingDown);
  /// Moves the next flight's start to the pressed button.
  void startFrom(const eng::Button* button);
  void sendPromotionEvent(const char* suffix) const;
  eng::Sequence paymentAnimation(eng::Vec3 startPos, bool closePanel);
  eng::Sequence countDown(int shown, int amount);

  eng::SequenceHandle payment_;
  int sceneLoadedHook_ = 0;
  /// The offers that were cooling down when last shown, so they come back when their clock ends.
  bool inviteCooling_ = false, facebookCooling_ = false, downloadCooling_ = false;
};

#pragma once
// The player's coin balance and the coin counter of the menu canvas, on the node that also
// carries MainMenu. The balance is the stored "Coins"; only this class writes it, and every
// payment is stored before its animation starts, so closing the app mid-animation never loses
// coins: the counter's label is only a display that catches up.
//
// A payment shows as a burst of the coin sprites under `animatedCoins` (any number of them),
// which fly into `coinsIcon`, while the label counts up in ten steps. The sprites stay at the
// icon, shown, until `reset` puts them back hidden where they rest. Each sprite is a node
// without a RectTransform (so the canvas layout leaves its position to the tweens) holding its
// image.

#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {
class Text;
}

class CoinsManager : public eng::ComponentOf<CoinsManager> {
 public:
  static const eng::TypeInfo& Type();

  /// The stored balance (0 before the first payment).
  static int Coins();

  eng::Handle<eng::Text> coinsText;      ///< the counter's label
  eng::Handle<eng::Node> coinsIcon;      ///< flying coins end at its world position
  eng::Handle<eng::Node> animatedCoins;  ///< its children are the coin sprites
  /// The local position of each coin sprite when the component was created, in child order.
  std::vector<eng::Vec3> coinsPositions;

  /// Stores the new balance, and runs the burst and the count-up from this frame.
  void AddCoins(int rewardCoins);
  /// Stores the new balance at once, then after 1 s counts the label up to it in ten steps of
  /// 0.05 s of real time, each adding a tenth of the payment (rounded down); the tenth step
  /// writes the stored balance itself.
  eng::Sequence CoinTextAnimation(int rewardCoins);
  /// A payment of `cost` coins for one use of what `useKey` counts: the lower balance and the
  /// count one higher are stored at once, in one transaction, and the label counts down as a
  /// payment counts up. False, with nothing stored, when the balance is below `cost`.
  bool SpendCoins(int cost, std::string_view useKey);
  /// Puts every coin sprite back where it rests, hidden, at scale 1.35.
  void reset();

 protected:
  void awake() override;

 private:
  static void setCoins(int coins);
  eng::Sequence coinBurst();
  /// The label from `shown` to `stored` in ten steps, after 1 s.
  eng::Sequence countTo(int shown, int stored);
};

#pragma once
// Touch input and storage focus, the layer of the level controller above the baskets
// (level_rules.h): the per-frame input step (closet taps, swipes over the focused storage) and
// the camera moves between the closet view and a storage view. Input is off while the camera
// moves: detection is switched off before a switch and back on by an after-blend callback,
// unless the level has ended by then. What a tap on a storage does is the controller's
// (onStorageTapped).

#include "engine/math.h"
#include "game/basket_selection.h"

namespace eng {
class Node;
}
class Basket;
class Storage;

class TouchInput : public BasketSelection {
 public:
  bool isClosetOpen = false;
  bool detectingPlacement = false;
  eng::Vec2 storageInnerMin{0}, storageInnerMax{0};  ///< the swipe rectangle, screen pixels
  int layerMask = 512;  ///< ray casts into storages hit the unit cells' layer 9 only

  /// Focuses `currentStorage`: its grid becomes `Layers`, the camera moves to its view and the
  /// storage moves out; swipes are taken once the camera has arrived.
  void selectStorage();
  void StartDetectingPlacement();
  void OnClickBackBtn();
  void AllowClosetOpen();
  void makeClosetDetectable();

 protected:
  /// The input step: closet taps and swipes over the focused storage.
  void update() override;

 private:
  void tapCloset(eng::Vec2 pointer);
  /// The swipe step over the focused storage; false when the release step is to run.
  bool swipe(eng::Vec2 pointer);
  bool swipePlacing(eng::Vec2 pointer);
  bool swipeUndo(eng::Vec2 pointer);
  /// Why a swipe with the selected basket is refused; a press shakes the basket once per reason.
  enum class Refusal { none, wrongType, tooBig, tooShort };
  void refuse(Refusal why, Basket& basket);
  Refusal shownRefusal_ = Refusal::none;  ///< shown this press; none again once the finger lifts
  void showArrowHints(const Storage& storage, bool byColumns);
  eng::Node* hitCell(eng::Vec2 pointer) const;
};

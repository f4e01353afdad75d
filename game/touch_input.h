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
  /// A refused swipe: the selected basket's shake, or with none selected the refusal cue alone
  /// (its arrow hints are the caller's). Once a press, however long it is held.
  void refuse(Basket* basket);
  /// Whether the selected basket's next item still goes in anywhere in the focused storage.
  bool storageHasRoom(const Basket& basket) const;
  /// What the press under way has done: it refuses once, and a press that has put an item in
  /// refuses nothing for want of room (its swipe did its work). Cleared as the finger goes down
  /// and as it lifts.
  struct Press {
    bool refused = false;
    bool placed = false;
    bool roomSeen = false;  ///< the storage was found to have room; not looked for again
  };
  Press press_;
  void showArrowHints(const Storage& storage, bool byColumns);
  eng::Node* hitCell(eng::Vec2 pointer) const;
};

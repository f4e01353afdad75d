#pragma once
// A basket of identical items in the basket bar. Its node's child 0 holds the arrow hint and
// children 1 to `itemCount` are the items, so the top of the stack is child `itemCount`.
// Placing takes the top item out; undo puts an item back on top in the pose of the item most
// recently taken out (the items look alike, so the stack looks as before).
//
// Here: the data and the stack operations that placement and undo use. Still to come with
// basket selection and spawning: `itemPrefab`, `startTouch`, the controllers found at start,
// the item mesh, and the press / tap handling.

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "game/storage_enums.h"

namespace eng {
class Node;
}

class Basket : public eng::ComponentOf<Basket> {
 public:
  static const eng::TypeInfo& Type();

  /// Local pose of an item as it sat in the basket; Euler angles in degrees.
  struct GetOritentation {
    GetOritentation(eng::Vec3 position, eng::Vec3 eulerAngles, eng::Vec3 scale)
        : itemPosInBas(position), itemRotInBas(eulerAngles), itemScaleInBas(scale) {}
    eng::Vec3 itemPosInBas;
    eng::Vec3 itemRotInBas;
    eng::Vec3 itemScaleInBas;
  };

  StorageType itemType = StorageType::hang;  ///< the storage type its items go into
  eng::IVec3 itemSize{1};                    ///< cells per item: x columns, y layers, z rows
  int hangerHeight = 0;                      ///< rail height hanging items need
  int itemCount = 0;                         ///< items still in the basket
  /// Poses of the items taken out, most recent last.
  std::vector<GetOritentation> getOrientation;

  /// Takes the top item off the stack and records its pose; the caller re-parents it. Null,
  /// with nothing changed, when the basket holds no item.
  eng::Node* GetLastItemFromBasket();
  /// Puts `item` back on top, in the pose of the item taken out last. The caller stops the
  /// item's tweens first.
  void ReAddBasketItem(eng::Node& item);
};

/*
 * Takes items off a basket's stack and puts them back, last out first in, changing the count and
 * the recorded poses together.
 */
#include "game/basket.h"

#include "engine/node.h"

const eng::TypeInfo& Basket::Type() {
  static const eng::TypeInfo type = eng::describe<Basket>("Basket")
                                        .field("itemType", &Basket::itemType)
                                        .field("itemSize", &Basket::itemSize)
                                        .field("hangerHeight", &Basket::hangerHeight)
                                        .field("itemCount", &Basket::itemCount);
  return type;
}

eng::Node* Basket::GetLastItemFromBasket() {
  // Child 0 is the arrow hint, so an empty basket has nothing to give.
  eng::Node* item = itemCount > 0 ? node().child(itemCount) : nullptr;
  if (!item) return nullptr;
  // Read while the item is still the basket's child, so the pose is relative to the basket.
  getOrientation.emplace_back(item->localPosition(), item->localEulerAngles(), item->localScale());
  --itemCount;
  return item;
}

void Basket::ReAddBasketItem(eng::Node& item) {
  ++itemCount;
  item.setParent(&node());
  // Without a recorded pose the item is still counted and re-parented, but its transform is not
  // set here.
  if (getOrientation.empty()) return;
  const GetOritentation pose = getOrientation.back();
  getOrientation.pop_back();
  // The pose is applied after setParent because local values are relative to the new parent.
  item.setLocalScale(pose.itemScaleInBas);
  item.setLocalPosition(pose.itemPosInBas);
  item.setLocalEulerAngles(pose.itemRotInBas);
}

/*
 * Applies one edit to a whole list of baskets: either the arrow's placement, run by inspector
 * changes, or the adding of a model, run on request. The temp handles hold the nodes of the basket
 * being handled.
 */
#include "tools/set_basket_arrows.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/prefab.h"

const eng::TypeInfo& SetBasketArrows::Type() {
  static const eng::TypeInfo type =
      eng::describe<SetBasketArrows>("SetBasketArrows")
          .field("allBaskets", &SetBasketArrows::allBaskets)
          .field("newBasket", &SetBasketArrows::newBasket)
          .field("setArrow", &SetBasketArrows::setArrow)
          .field("arrowRotation", &SetBasketArrows::arrowRotation)
          .field("arrowPosition", &SetBasketArrows::arrowPosition)
          .op("OnValidate", &SetBasketArrows::OnValidate)
          .op("replaceBasketMesh", &SetBasketArrows::replaceBasketMesh);
  return type;
}

void SetBasketArrows::OnValidate() {
  if (!setArrow) return;
  for (size_t i = 0; i < allBaskets.size(); ++i) {
    // Logged before the basket is looked up, so an empty entry still shows its index.
    eng::Log::dev("setting basket arrow = " + std::to_string(i));
    tempBasket = allBaskets[i];
    // Each level is checked in turn: a missing basket, sticker or arrow skips this entry and the
    // rest go on.
    eng::Node* sticker = tempBasket ? tempBasket->child(0) : nullptr;
    tempArrow = sticker ? sticker->child(0) : nullptr;
    if (!tempArrow) continue;
    // Position and angles are relative to the sticker, so the same values suit every basket.
    tempArrow->setLocalPosition(arrowPosition);
    tempArrow->setLocalEulerAngles(arrowRotation);
    tempArrow->setActive(false);
  }
}

void SetBasketArrows::replaceBasketMesh() {
  // Without a model the baskets are left untouched.
  if (!newBasket) return;
  for (const auto& basket : allBaskets) {
    if (!basket) continue;
    tempBasket = basket;
    tempCreatedBasket = eng::Engine::current().instantiate(newBasket->root(), basket.get());
    tempCreatedBasket->setPosition({0, -0.023f, 0});
    tempCreatedBasket->setLocalScale({0.017f, 0.015f, 0.015f});
  }
}

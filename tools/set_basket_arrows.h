#pragma once
// Authoring, over the baskets of `allBaskets`: with `setArrow` set, an inspector change puts every
// basket's hint arrow (child 0 of its sticker, child 0) at `arrowPosition` and `arrowRotation`
// and hides it; `replaceBasketMesh()` puts a copy of the model `newBasket` into every basket.

#include <vector>

#include "engine/asset.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class Prefab;
}

class SetBasketArrows : public eng::ComponentOf<SetBasketArrows> {
 public:
  static const eng::TypeInfo& Type();

  std::vector<eng::Handle<eng::Node>> allBaskets;
  eng::AssetRef<eng::Prefab> newBasket;
  bool setArrow = false;
  eng::Handle<eng::Node> tempArrow, tempBasket, tempCreatedBasket;
  eng::Vec3 arrowRotation{0, 20, -90};
  eng::Vec3 arrowPosition{-0.05f, 0, 0};

  /// The editor's validation callback: places the arrows, when `setArrow`.
  void OnValidate();
  void replaceBasketMesh();
};

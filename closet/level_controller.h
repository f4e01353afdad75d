#pragma once
// What the closet's own parts ask of the scene's level controller, the component on the main
// camera's node that runs the level (the game scene's and the tutorial scene's each have one).
// A basket finds it there at start and hands it every tap, so the basket need not know which
// scene it is in.

#include "engine/component.h"

class Basket;

class LevelController : public eng::Component {
 public:
  /// A tap on `basket` in the basket bar; the controller decides whether it is taken.
  virtual void SelectBasket(Basket* basket) = 0;
};
